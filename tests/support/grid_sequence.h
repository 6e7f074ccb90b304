#pragma once

// A grid sequence as the sequence dialog and the grid generation leave it:
// a cable set of one segment of nodes 1 m apart chosen into a record, laid
// out as a grid and given its readings along, across and between the lines.

#include "common/fixed_text.h"
#include "model/grid.h"
#include "model/grid_generation.h"
#include "model/line_fixture.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace grid_fixture {

struct TGridSetup {
    TGridShape shape{3, 5, 2.5f, TGridLayout::Snake};
    int arrayType = atDipoleDipole;
    uint32_t levels = 0b111;
    int firstElectrode = 1;
    TGridReadings readings{true, 1, 0};
};

inline std::unique_ptr<TSequence> MakeGrid(const std::string& name, const TGridSetup& setup = {}) {
    line_fixture::TLineSpec line;
    const int nodes = setup.shape.Lines * setup.shape.NodesPerLine;
    line.segments = {{setup.firstElectrode, setup.firstElectrode + nodes - 1, 1.0f}};
    line.arrayType = setup.arrayType;
    line.spacing = {1.0f, 0.0f, 0.0f};
    line.levels = {setup.levels, 0u, 0u};
    line.firstElectrode = setup.firstElectrode;
    auto s = line_fixture::MakeLine(line);
    SetFixedText(s->Name, name);
    const TGridOutcome outcome = GenerateGrid(*s, setup.shape, setup.readings);
    if (!outcome.Problem.empty()) throw std::logic_error("grid fixture: " + outcome.Problem);
    return s;
}

} // namespace grid_fixture
