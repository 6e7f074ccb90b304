/*
 * Reorders quadripole lines into chains that share one current injection. GroupDipoles moves the
 * lines into a TLineIndex and opens each chain with the index's first line. Scan then keeps
 * appending a line of the same group whose M or N equals the chain end's N, turning the line when
 * its N matches. This continues until ChannelCount lines are placed or nothing fits. When dummies
 * are allowed, a group line that does not chain is reached through an inserted bridging
 * quadripole. On cancellation, the unplaced lines return to QuadLines.
 */
#include "grouping.h"
#include "line_index.h"
#include "quad_format.h"

#include <algorithm>
#include <optional>

namespace {

struct TRun {
    TOptimizerState& State;
    TLineIndex Index;
    bool AllowDummies;
};

// The chain end's potential electrodes are kept as electrode numbers of the
// index, the text being in the last optimized line.
struct TInjection {
    // Key is the injection group the chain draws from, M and N are the potential electrodes of the
    // chain end, and Remaining counts the channels left.
    int Key = 0;
    int M = 0, N = 0;
    std::vector<int> UsedElectrodes;
    int Remaining = 0;

    bool Uses(int electrode) const {
        return std::ranges::find(UsedElectrodes, electrode) != UsedElectrodes.end();
    }
    bool UsesEither(const TIndexedLine& line) const { return Uses(line.M) || Uses(line.N); }
};

enum class TScanStep { Restart, End };

void Append(TRun& run, TInjection& injection, const TQuad& quad) {
    run.State.OptimizedLines.push_back({quad, false});
    injection.M = run.Index.Electrode(quad.M);
    injection.N = run.Index.Electrode(quad.N);
    // Only M is recorded as used, because the end's N is the electrode the next line must start
    // from.
    injection.UsedElectrodes.push_back(injection.M);
}

TInjection OpenInjection(TRun& run) {
    const std::size_t first = run.Index.First();
    TInjection injection;
    injection.Key = run.Index.Line(first).Injection;
    Append(run, injection, FormatSortedInjection(run.Index.Line(first).Fields));
    run.Index.Remove(first);
    // The opening line takes one channel.
    injection.Remaining = run.State.ChannelCount - 1;
    return injection;
}

void TurnFirstLine(TRun& run, TInjection& injection) {
    TQuad& first = run.State.OptimizedLines.back().Quad;
    // Swaps the chain's only line so that its M becomes the end the next line attaches to, and
    // restarts the used list from the new M.
    std::swap(first.M, first.N);
    std::swap(injection.M, injection.N);
    injection.UsedElectrodes = {injection.M};
}

TScanStep Place(TRun& run, TInjection& injection, std::size_t line, bool swap) {
    Append(run, injection, FormatChainedQuad(run.Index.Line(line).Fields, swap));
    run.Index.Remove(line);
    --injection.Remaining;
    return injection.Remaining == 0 ? TScanStep::End : TScanStep::Restart;
}

TScanStep InsertDummy(TRun& run, TInjection& injection, std::size_t candidate) {
    const TQuad target = FormatSortedQuad(run.Index.Line(candidate).Fields);
    // If either electrode of the target is already in the chain, the chain ends here.
    if (injection.UsesEither(run.Index.Line(candidate))) return TScanStep::End;
    const TQuad end = run.State.OptimizedLines.back().Quad;
    // The dummy keeps the current pair and runs from the chain end's N to the target's M, so the
    // chain stays continuous. The dummy and the target together take two channels.
    run.State.OptimizedLines.push_back({{end.A, end.B, end.N, target.M}, true});
    Append(run, injection, target);
    run.Index.Remove(candidate);
    // Scan calls this only with more than one channel left, so Remaining ends at zero or above.
    injection.Remaining -= 2;
    return injection.Remaining == 0 ? TScanStep::End : TScanStep::Restart;
}

// Walks the injection's own lines in file order: the other lines can
// neither continue the chain nor become the dummy's target.
TScanStep Scan(TRun& run, TInjection& injection) {
    std::optional<std::size_t> candidate;
    for (const std::size_t n : run.Index.Group(injection.Key)) {
        const TIndexedLine& line = run.Index.Line(n);
        // While only the opening line is placed, a line that touches its M is chained by turning
        // the opening line first.
        if (injection.Remaining == run.State.ChannelCount - 1 &&
            (line.M == injection.M || line.N == injection.M))
            TurnFirstLine(run, injection);
        if (line.M == injection.N) {
            if (!injection.UsesEither(line)) return Place(run, injection, n, false);
        } else if (line.N == injection.N) {
            if (!injection.UsesEither(line)) return Place(run, injection, n, true);
        } else if (run.AllowDummies && !candidate) {
            candidate = n;
        }
    }
    if (candidate && injection.Remaining > 1) return InsertDummy(run, injection, *candidate);
    return TScanStep::End;
}

} // namespace

bool GroupDipoles(TOptimizerState& state, const TOptimizerOptions& options, TOptimizerUi& ui) {
    // QuadLines is moved into the index and is refilled only when the grouping stops early.
    TRun run{state, TLineIndex(std::move(state.QuadLines)), options.AllowDummies};
    while (run.Index.Remaining() > 0) {
        // A false from StartInjection stops the grouping: the unplaced lines go back to QuadLines
        // and false is returned.
        if (!StartInjection(state.GaugeMax, run.Index.Remaining(), ui)) {
            state.QuadLines = run.Index.RemainingLines();
            return false;
        }
        TInjection injection = OpenInjection(run);
        // Each Restart rescans the group from its start, because the chain end has changed.
        while (Scan(run, injection) == TScanStep::Restart) {
        }
    }
    return true;
}
