#pragma once

#include "model/grid_generation.h"
#include "model/levels.h"
#include "model/sequence.h"
#include "support/segments.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

// The usual 3D cable set: four cables of 24 nodes, 2 m apart, numbered
// 1 to 96.
inline TCable FourCables() {
    TCable cable("Four24");
    const char* names[] = {"C1", "C2", "C3", "C4"};
    for (int i = 0; i < 4; ++i)
        cable.Append(MakeSegment(names[i], 1 + 24 * i, 24 * (i + 1), 2));
    return cable;
}

// The record as the sequence dialog leaves it before Create: the cable set,
// the array with a = 2 and levels 1 to `levels`, the grid's counts.
inline std::unique_ptr<TSequence> GridParameters(const TGridShape& shape,
                                                 int arrayType = atDipoleDipole, int levels = 4) {
    auto s = std::make_unique<TSequence>();
    s->ChooseCableSet(FourCables());
    s->ArrayType = arrayType;
    s->Spacing[0] = 2;
    s->LevelMask[0] = LevelRange(1, levels);
    s->GridLineX = shape.Lines;
    s->GridLineY = shape.NodesPerLine;
    s->SetTitle("Grid");
    return s;
}

// A grid made by the core, as Create makes it.
inline std::unique_ptr<TSequence> MadeGrid(const TGridShape& shape,
                                           const TGridReadings& readings = {},
                                           int arrayType = atDipoleDipole, int levels = 4) {
    auto s = GridParameters(shape, arrayType, levels);
    const TGridOutcome outcome = GenerateGrid(*s, shape, readings);
    EXPECT_EQ(outcome.Problem, "");
    return s;
}
