#pragma once

#include "grid.h"
#include "sequence.h"

#include <string>

// The readings of a grid, of three kinds: along every line (what the line
// generation makes on that line alone), across the lines (the line generation
// on every column with the line spacing as a) and, for dipole-dipole, between
// lines (a current dipole on one line, a potential dipole on a line up to R
// lines further on).
struct TGridReadings {
    bool Across = true;   // off by default below 4 lines: see DefaultGridReadings
    int BetweenLines = 1; // R: 0 switches between-line readings off
    double MaxK = 0;      // |K| above which a between-line reading is left out; 0 = default
};

// The defaults for a grid of this many lines.
TGridReadings DefaultGridReadings(int lines);

// 720 pi a: the |K| of in-line dipole-dipole at level 8.
double DefaultMaxK(const TSequence& s);

struct TGridCounts {
    int Along = 0;
    int Across = 0;
    int Between = 0;
    int LeftOut = 0;      // between-line readings above Max |K|
    int BetweenLines = 0; // R of the between-line readings counted
    int Total() const { return Along + Across + Between; }
};

struct TGridOutcome {
    std::string Problem; // empty on success; the sequence is then unchanged
    TGridCounts Counts;
};

// The limit of |K| the readings use: theirs, or the default.
double MaxKOf(const TSequence& s, const TGridReadings& readings);

// "444 readings along the lines, 24 across them, 1041 between lines", and how
// many between-line readings Max |K| left out and why.
std::string GridCountsText(const TGridCounts& counts, double maxK);

// Lays the grid out and fills the quadripole table: the lines in turn, then
// the columns, then the between-line readings grouped by current dipole. More
// than the table holds is refused with the count it would make.
TGridOutcome GenerateGrid(TSequence& s, const TGridShape& shape, const TGridReadings& readings);

enum class TGridReadingKind { Along, Across, Between };

// Along when the reading's real electrodes share one Y, across when they
// share one X, between otherwise.
TGridReadingKind GridReadingKind(const TSequence& s, const TQuadripole& q);

// The kinds of readings a grid's table holds, and what its settings were as
// far as the table tells (Max |K| is not stored: 0, the default, comes back
// unless another value kept other readings, and then the roundest value that
// keeps the same readings).
// LeftOut counts the pairs up to the farthest pair of lines a kept reading
// spans: a table does not tell of lines farther apart whose readings were
// all left out.
TGridCounts CountGridReadings(const TSequence& s);
TGridReadings GridReadingsOf(const TSequence& s);
