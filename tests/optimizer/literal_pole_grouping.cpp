/*
 * Groups the lines of a pole-measure sequence into injections by rescans from the top, alternating
 * two phases. The first remaining line opens an injection. In the first phase, a line of the same
 * injection is taken only if its M or N meets the chain end's N. In the second phase, any line of
 * the injection is taken, preceded by a dummy. GroupPolesLiterally resets ChannelCount through
 * PoleChannelCount before grouping, then stores and shows the wiring message for that count.
 */
#include "literal_grouping.h"
#include "optimizer/fields.h"
#include "optimizer/grouping.h"
#include "optimizer/quad_format.h"

namespace {

struct TInjection {
    TQuad ChainEnd;
    int Remaining = 0;
    // Flips after every taken line, so chained takes and dummy-led takes alternate.
    bool SecondPhase = false;
};

void OpenInjection(TOptimizerState& state, TInjection& injection) {
    // The opening line is formatted with the flag true and leaves the injection in its first
    // phase.
    injection.ChainEnd = FormatPoleQuad(SplitFields(state.QuadLines.front()), true);
    state.OptimizedLines.push_back({injection.ChainEnd, false});
    state.QuadLines.erase(state.QuadLines.begin());
    injection.Remaining = state.ChannelCount - 1;
    injection.SecondPhase = false;
}

bool Takes(const TInjection& injection, const TQuad& c) {
    if (!SameInjection(c, injection.ChainEnd)) return false;
    // In the second phase SameInjection alone decides whether a line is taken.
    return injection.SecondPhase || c.M == injection.ChainEnd.N || c.N == injection.ChainEnd.N;
}

// In the second phase a dummy leads from the remote electrode back to the
// numbered one, so that the remote electrode comes round every third terminal.
void Take(TOptimizerState& state, TInjection& injection, std::size_t m,
          const std::vector<std::string>& fields, const TQuad& c) {
    if (injection.SecondPhase) {
        const TQuad& end = injection.ChainEnd;
        state.OptimizedLines.push_back({{end.A, end.B, end.N, c.N}, true});
        // The dummy and its line cost one count each, so a second-phase take uses two.
        --injection.Remaining;
    }
    injection.ChainEnd = FormatPoleQuad(fields, injection.SecondPhase);
    state.OptimizedLines.push_back({injection.ChainEnd, false});
    state.QuadLines.erase(state.QuadLines.begin() + static_cast<std::ptrdiff_t>(m));
    --injection.Remaining;
    injection.SecondPhase = !injection.SecondPhase;
}

void FillInjection(TOptimizerState& state, TInjection& injection) {
    std::size_t m = 0;
    while (m < state.QuadLines.size()) {
        const std::vector<std::string> fields = SplitFields(state.QuadLines[m]);
        const TQuad c = FormatPoleQuad(fields, false);
        if (!Takes(injection, c)) {
            ++m;
            continue;
        }
        Take(state, injection, m, fields, c);
        // Restarting at 0 after each take means the first match from the top always wins.
        if (injection.Remaining == 0) return;
        m = 0;
    }
}

} // namespace

bool GroupPolesLiterally(TOptimizerState& state, const TOptimizerOptions& options,
                         TOptimizerUi& ui) {
    // ChannelCount is replaced before any injection opens, so Remaining and the wiring message
    // both use the pole count.
    state.ChannelCount = PoleChannelCount(state.ChannelCount, options.AllowDummies);
    while (!state.QuadLines.empty()) {
        if (!StartInjection(state.GaugeMax, state.QuadLines.size(), ui)) return false;
        TInjection injection;
        OpenInjection(state, injection);
        FillInjection(state, injection);
    }
    state.WiringMessage = WiringMessage(state.ChannelCount);
    ui.Messages().Tell(*state.WiringMessage);
    return true;
}

bool GroupInjectionsLiterally(TOptimizerState& state, const TOptimizerOptions& options,
                              TOptimizerUi& ui) {
    // Only a pole-only measurement uses the pole grouping. Mixed or dipole-only measurements go to
    // the dipole grouping.
    if (state.MeasurePole && !state.MeasureDipole) return GroupPolesLiterally(state, options, ui);
    return GroupDipolesLiterally(state, options, ui);
}
