/*
 * Draws a sequence into any quadripole sink. The cable view adds each listed electrode that
 * belongs to a cable segment; every other view passes each quadripole to DrawReading. The chart is
 * cleared first. The first exception ends the loop and tells one error message, and the points
 * already added stay in place.
 */
#include "draw_sequence.h"

#include "chart_texts.h"
#include "model/reading_point.h"

#include <algorithm>
#include <exception>

namespace {

constexpr int kNotUsedColour = 5;

void DrawElectrode(const TSequence& s, int n, const TSegment& segment, TQuadripoleSink& chart) {
    const TElectrode& e = s.Electrodes[n];
    const std::string label = std::to_string(n) + " / " + segment.Name();
    // Active electrodes go in series 1, coloured by their segment's index modulo 4 so that four
    // colours cycle along the cable; the rest go in series 2 in kNotUsedColour.
    if (e.Kind == ekActive)
        chart.AddPoint(1, s.Cable.SegmentIndexOf(n) % 4, e.X, e.Y, label, false);
    else
        chart.AddPoint(2, kNotUsedColour, e.X, e.Y, label, false);
}

void DrawCable(const TSequence& s, TQuadripoleSink& chart, TMessages& messages) {
    for (int n = 1; n <= kMaxElectrodeNumber; ++n) {
        const TSegment* segment = s.Cable.SegmentOf(n);
        if (!s.Electrodes[n].IsListed() || segment == nullptr) continue;
        try {
            DrawElectrode(s, n, *segment, chart);
        } catch (const std::exception&) {
            messages.Tell(ElectrodeError(n));
            return;
        }
    }
}

} // namespace

std::string QuadripoleError(int index) {
    return "Error on Quadripole " + std::to_string(index);
}

std::string ElectrodeError(int number) {
    return "Error on Electrode " + std::to_string(number);
}

void DrawSequence(const TSequence& s, TQuadripoleSink& chart, TMessages& messages) {
    chart.ClearChart();
    if (chart.CurrentView() == kCableView) {
        DrawCable(s, chart, messages);
        return;
    }
    // The loop is capped at the table size even if NbQuadripole claims more.
    const int count = std::min(s.NbQuadripole, kMaxQuadripoles);
    for (int i = 0; i < count; ++i) {
        try {
            DrawReading(s, s.Quadripoles[i], chart);
        } catch (const std::exception&) {
            messages.Tell(QuadripoleError(i));
            return;
        }
    }
}
