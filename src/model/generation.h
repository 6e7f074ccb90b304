#pragma once

#include "expected_signal.h"
#include "sequence.h"

#include <string>

// What generation draws on while it works: the pseudo-section chart of the
// creation window is one. AddPoint gets what the chart frame's AddPoint takes.
class TQuadripoleSink {
public:
    virtual ~TQuadripoleSink() = default;
    virtual void ClearChart() = 0;
    virtual int CurrentView() const = 0;
    // The ground the signal view judges the readings on.
    virtual const TSiteModel& Site() const = 0;
    virtual void AddPoint(int seriesNo, int colourCode, float x, float y, const std::string& label,
                          bool invertDepthAxis) = 0;
};

// Empty when the sequence can be generated: a above 0.001, FirstElectrode a
// node of a used segment, NbElectrode at least 4, length 0 with at least one
// level. Otherwise a sentence saying what is missing.
std::string GenerationProblem(const TSequence& s);

// How many lengths generation walks: the leading ones with a dipole length
// and at least one level.
int LengthsInUse(const TSequence& s);

// Gives every node of the cable set its place on the line: NbElectrode nodes
// from FirstElectrode on become active at equal steps a from the first
// electrode's X, the others are skipped with interpolated positions.
void LayOutElectrodes(TSequence& s);

// Lays the electrodes out and fills the quadripole table for the array type,
// lengths and levels. In continuation mode (roll-along, move-along) drops what
// RollLimitX says a previous sequence measured. True when the walk reached the
// end of the line, false when the table became full. A sequence with a
// GenerationProblem gets an empty table.
bool GenerateQuadripoles(TSequence& s, bool continuation, TQuadripoleSink* sink = nullptr);

// The walk alone, on a line whose active electrodes, MaxX and LineY are
// already set: appends the readings from FirstElectrode's X on in +X. A grid
// walks each of its lines and columns this way.
bool WalkLine(TSequence& s);
