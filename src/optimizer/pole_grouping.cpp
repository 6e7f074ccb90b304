/*
 * Groups lines into chained injections. GroupPoles moves QuadLines into a TLineIndex and, one
 * injection after another, opens a chain with the index's first line, then takes lines with the
 * same Injection key while terminals remain. Taken lines alternate between two phases, and a dummy
 * goes before each second-phase line. If StartInjection declines, the lines not yet taken go back
 * to QuadLines and false is returned.
 */
#include "grouping.h"
#include "line_index.h"
#include "quad_format.h"

namespace {

struct TInjection {
    int Key = 0;
    TQuad ChainEnd;
    int N = 0; // the chain end's N as an electrode number of the index
    // Terminals still free in this injection; each line or dummy taken after the first uses one.
    int Remaining = 0;
    bool SecondPhase = false;
};

void Append(TOptimizerState& state, TLineIndex& index, TInjection& injection, const TQuad& quad) {
    state.OptimizedLines.push_back({quad, false});
    injection.ChainEnd = quad;
    injection.N = index.Electrode(quad.N);
}

TInjection OpenInjection(TOptimizerState& state, TLineIndex& index) {
    const std::size_t first = index.First();
    TInjection injection;
    injection.Key = index.Line(first).Injection;
    Append(state, index, injection, FormatPoleQuad(index.Line(first).Fields, true));
    index.Remove(first);
    injection.Remaining = state.ChannelCount - 1;
    return injection;
}

// In the second phase a dummy leads from the remote electrode back to the
// numbered one, so that the remote electrode comes round every third terminal.
void Take(TOptimizerState& state, TLineIndex& index, TInjection& injection, std::size_t line) {
    const std::vector<std::string>& fields = index.Line(line).Fields;
    if (injection.SecondPhase) {
        const TQuad& end = injection.ChainEnd;
        state.OptimizedLines.push_back(
            {{end.A, end.B, end.N, FormatPoleQuad(fields, false).N}, true});
        // The dummy takes a terminal of its own before the line does.
        --injection.Remaining;
    }
    Append(state, index, injection, FormatPoleQuad(fields, injection.SecondPhase));
    index.Remove(line);
    --injection.Remaining;
    injection.SecondPhase = !injection.SecondPhase;
}

// The first line of the injection, in file order, that the phase accepts.
bool TakeNext(TOptimizerState& state, TLineIndex& index, TInjection& injection) {
    for (const std::size_t n : index.Group(injection.Key)) {
        const TIndexedLine& line = index.Line(n);
        // The first phase takes only a line that has the chain end's electrode as M or N; the
        // second phase takes any line of the group.
        if (injection.SecondPhase || line.M == injection.N || line.N == injection.N) {
            Take(state, index, injection, n);
            return true;
        }
    }
    return false;
}

} // namespace

int PoleChannelCount(int channels, bool allowDummies) {
    if (!allowDummies) return 2;
    // Example: 9 channels with dummies give 8; without dummies the count is always 2.
    if (channels == 9 || channels == 6 || channels == 3) return channels - 1;
    return channels;
}

std::string WiringMessage(int channelCount) {
    if (channelCount < 3) return "Reliez la borne 2 à l'infini";
    if (channelCount <= 5) return "Reliez les bornes 2 et 5 à l'infini";
    if (channelCount <= 8) return "Reliez les bornes 2, 5 et 8 à l'infini";
    return "Reliez les bornes 2, 5, 8 et 11 à l'infini";
}

bool GroupPoles(TOptimizerState& state, const TOptimizerOptions& options, TOptimizerUi& ui) {
    state.ChannelCount = PoleChannelCount(state.ChannelCount, options.AllowDummies);
    TLineIndex index(std::move(state.QuadLines));
    while (index.Remaining() > 0) {
        if (!StartInjection(state.GaugeMax, index.Remaining(), ui)) {
            state.QuadLines = index.RemainingLines();
            return false;
        }
        TInjection injection = OpenInjection(state, index);
        // Ends when the terminals run out or no line suits the phase; the outer loop then opens a
        // new injection.
        while (injection.Remaining > 0 && TakeNext(state, index, injection)) {
        }
    }
    // The message names the terminals for the channel count now in force, not for the count that
    // was asked for.
    state.WiringMessage = WiringMessage(state.ChannelCount);
    ui.Messages().Tell(*state.WiringMessage);
    return true;
}
