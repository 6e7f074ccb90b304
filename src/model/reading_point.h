#pragma once

#include "expected_signal.h"
#include "generation.h"
#include "sequence.h"

#include <optional>
#include <string>

// The chart's view that draws each reading at its expected signal on the
// site, on a log scale. The depth views are TDepthView's (geometry.h).
inline constexpr int kSignalView = 4;

// Where a view of the chart draws a reading.
struct TReadingPoint {
    int SeriesNo;   // the levels of one length differ by pointer shape
    int ColourCode; // the dipole length
    float X;        // the plot position along the line
    float Y;        // a depth, |K|, or in the signal view log10 of the signal in mV
    std::string Label;
    bool DepthDown; // depths and |K| grow down the page; signals grow up it
};

// None in the signal view for a reading whose terms cancel: no signal has
// a place on a log scale.
std::optional<TReadingPoint> ReadingPoint(const TSequence& s, const TQuadripole& q, int view,
                                          const TSiteModel& site);

// Adds the reading to the chart for the chart's view and site, or nothing
// when the view has no place for it. Throws what the chart throws.
void DrawReading(const TSequence& s, const TQuadripole& q, TQuadripoleSink& chart);
