#pragma once

// Sequences laid on the ground for the chart's tests: a grid as the grid
// generation makes it, and a sequence as a 3D file imports it (electrodes
// anywhere, no array).

#include "model/grid_generation.h"
#include "model/line_fixture.h"
#include "support/grid_sequence.h"

#include <gtest/gtest.h>
#include <memory>

namespace plan_fixtures {

struct TGridSetup {
    int lines = 4;
    int nodes = 6;
    float lineSpacing = 2.0f;
    TGridLayout layout = TGridLayout::Parallel;
    uint32_t levels = 0b11;
    int between = 1;
};

// Nodes 1 m apart, dipole-dipole with a = 1 m, every between-line reading kept.
inline std::unique_ptr<TSequence> MakeGrid(const TGridSetup& setup) {
    grid_fixture::TGridSetup grid;
    grid.shape = {setup.lines, setup.nodes, setup.lineSpacing, setup.layout};
    grid.levels = setup.levels;
    grid.readings = {true, setup.between, 1e9};
    return grid_fixture::MakeGrid("G1", grid);
}

inline void Place(TSequence& s, int n, float x, float y, int16_t kind = ekActive) {
    s.Electrodes[n] = {kind, static_cast<int16_t>(n), x, y, 0.0f};
}

inline void Add(TSequence& s, int a, int b, int m, int n, int level = 1) {
    s.Quadripoles[s.NbQuadripole++] = {static_cast<int16_t>(a),
                                       static_cast<int16_t>(b),
                                       static_cast<int16_t>(m),
                                       static_cast<int16_t>(n),
                                       0,
                                       static_cast<int8_t>(level),
                                       -1};
}

// Seven electrodes off any grid: 1 to 3 along Y = 5, 4, 5 and 7 along
// X = 2, 6 skipped, each row a few millimetres off straight. Readings: on
// Y = 5 with the remote as N (index 0), on X = 2 with the remote as A (1),
// across everything (2) and with electrodes on both rows (3).
inline std::unique_ptr<TSequence> MakeImported() {
    auto s = std::make_unique<TSequence>();
    s->SetTitle("Field3D");
    s->ArrayType = atNone;
    Place(*s, 1, 0.0f, 5.0f);
    Place(*s, 2, 1.5f, 5.004f);
    Place(*s, 3, 4.0f, 5.0f);
    Place(*s, 4, 2.0f, 8.0f);
    Place(*s, 5, 2.003f, 11.0f);
    Place(*s, 6, 7.0f, 1.0f, ekSkipped);
    Place(*s, 7, 2.0f, 14.0f);
    Add(*s, 1, 2, 3, 0);
    Add(*s, 0, 4, 5, 7);
    Add(*s, 1, 6, 4, 5, 2);
    Add(*s, 1, 2, 4, 5, 3);
    return s;
}

} // namespace plan_fixtures
