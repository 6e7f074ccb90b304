#pragma once

#include "model/generation.h"
#include "model/grid_generation.h"
#include "model/levels.h"

#include <memory>

// A cable set of `nodes` nodes 1 m apart, dipole-dipole at a = 1 m.
inline std::unique_ptr<TSequence> BenchCable(int nodes, uint32_t levels) {
    TCable cable("Bench");
    TSegment segment;
    segment.SetName("Line" + std::to_string(nodes));
    segment.FirstNode = 1;
    segment.LastNode = static_cast<int16_t>(nodes);
    segment.NodeSpacing = 1;
    cable.Append(segment);
    auto s = std::make_unique<TSequence>();
    s->ChooseCableSet(cable);
    s->ArrayType = atDipoleDipole;
    s->Spacing[0] = 1;
    s->LevelMask[0] = levels;
    return s;
}

// The worst case of one sequence: a 600-node line at a = 1, dipole-dipole
// over all 32 levels, which fills the 16000-entry quadripole table once
// generated.
inline std::unique_ptr<TSequence> FullTableLine() {
    return BenchCable(600, LevelRange(1, 32));
}

// The worst case of a grid: 12 lines of 45 nodes 2 m apart, dipole-dipole at
// levels 1 to 8 along, across and up to 2 lines apart, which fills the
// 16000-entry table with readings of all three kinds.
inline std::unique_ptr<TSequence> FullTableGrid() {
    auto s = BenchCable(12 * 45, LevelRange(1, 8));
    TGridReadings readings = DefaultGridReadings(12);
    readings.BetweenLines = 2;
    GenerateGrid(*s, {12, 45, 2.0f, TGridLayout::Parallel}, readings);
    return s;
}
