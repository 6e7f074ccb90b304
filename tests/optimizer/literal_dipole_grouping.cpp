/*
 * Groups the lines of a dipole sequence into injections by plain rescans from the top.
 * GroupDipolesLiterally opens each injection with the first remaining line. FillInjection then
 * hands each remaining line to Examine, which moves a line that SameInjection pairs with the chain
 * end, and whose M or N meets the chain end's N, into OptimizedLines, after which the scan
 * restarts. TInjection carries the chain end, the electrodes placed and the count left, and every
 * helper shares it. A line of the injection that cannot chain may still be reached through a dummy
 * once the scan reaches the last line.
 */
#include "literal_grouping.h"
#include "optimizer/fields.h"
#include "optimizer/grouping.h"
#include "optimizer/quad_format.h"

#include <algorithm>
#include <optional>

namespace {

// Remaining counts down from ChannelCount as lines go in. UsedElectrodes holds the M of each
// placed line. DummyCandidate is the index of the first line of the injection that could not
// chain.
struct TInjection {
    TQuad ChainEnd;
    std::vector<std::string> UsedElectrodes;
    int Remaining = 0;
    std::optional<std::size_t> DummyCandidate;

    bool Uses(const std::string& electrode) const {
        return std::ranges::find(UsedElectrodes, electrode) != UsedElectrodes.end();
    }
    bool UsesEither(const TQuad& quad) const { return Uses(quad.M) || Uses(quad.N); }
};

enum class TScanStep { Next, Restart, End };

// Only M is recorded because the chain end's N must stay free: the next line starts its M there.
void Append(TOptimizerState& state, TInjection& injection, const TQuad& quad) {
    state.OptimizedLines.push_back({quad, false});
    injection.ChainEnd = quad;
    injection.UsedElectrodes.push_back(quad.M);
}

// Precondition: QuadLines is not empty. The opening line takes one count, so a ChannelCount of 4
// leaves Remaining at 3 for three more lines.
TInjection OpenInjection(TOptimizerState& state) {
    TInjection injection;
    Append(state, injection, FormatSortedInjection(SplitFields(state.QuadLines.front())));
    state.QuadLines.erase(state.QuadLines.begin());
    injection.Remaining = state.ChannelCount - 1;
    return injection;
}

// The first line may still face either way: turn it so that its M is
// where the chain goes on from.
void TurnFirstLine(TOptimizerState& state, TInjection& injection) {
    TQuad& first = state.OptimizedLines.back().Quad;
    std::swap(first.M, first.N);
    injection.ChainEnd = first;
    injection.UsedElectrodes = {first.M};
}

// The dummy candidate is dropped because the chain end moved, so it may now chain directly. End
// comes once the count is spent.
TScanStep Place(TOptimizerState& state, TInjection& injection, std::size_t n, const TQuad& quad) {
    Append(state, injection, quad);
    state.QuadLines.erase(state.QuadLines.begin() + static_cast<std::ptrdiff_t>(n));
    injection.DummyCandidate.reset();
    --injection.Remaining;
    return injection.Remaining == 0 ? TScanStep::End : TScanStep::Restart;
}

// A dummy bridges from the chain end to the first line of the injection
// that the chain could not reach; it costs two channels.
TScanStep InsertDummy(TOptimizerState& state, TInjection& injection) {
    // The stored index is still valid here, since every erase made through an open injection also
    // resets DummyCandidate.
    const std::size_t candidate = *injection.DummyCandidate;
    const TQuad target = FormatSortedQuad(SplitFields(state.QuadLines[candidate]));
    // A target whose M or N is already in the chain ends the injection instead of being bridged.
    if (injection.UsesEither(target)) return TScanStep::End;
    const TQuad& end = injection.ChainEnd;
    // The dummy keeps the chain end's A and B and measures from its N to the target's M, so the
    // target chains on after it.
    state.OptimizedLines.push_back({{end.A, end.B, end.N, target.M}, true});
    Append(state, injection, target);
    state.QuadLines.erase(state.QuadLines.begin() + static_cast<std::ptrdiff_t>(candidate));
    injection.DummyCandidate.reset();
    // The dummy and the target take two counts. Examine calls this only when Remaining is above 1,
    // so the count cannot drop below zero.
    injection.Remaining -= 2;
    return injection.Remaining == 0 ? TScanStep::End : TScanStep::Restart;
}

TScanStep Examine(TOptimizerState& state, TInjection& injection, std::size_t n, bool allowDummies) {
    const std::vector<std::string> fields = SplitFields(state.QuadLines[n]);
    const TQuad c = FormatSortedInjection(fields);
    if (SameInjection(c, injection.ChainEnd)) {
        // While only the opening line is placed, a line that touches its M is reached by turning
        // the opening line. The turn stays even if the line is then refused.
        if (injection.Remaining == state.ChannelCount - 1 &&
            (c.M == injection.ChainEnd.M || c.N == injection.ChainEnd.M))
            TurnFirstLine(state, injection);
        if (c.M == injection.ChainEnd.N) {
            if (!injection.UsesEither(c))
                return Place(state, injection, n, FormatChainedQuad(fields, false));
        } else if (c.N == injection.ChainEnd.N) {
            if (!injection.UsesEither(c))
                return Place(state, injection, n, FormatChainedQuad(fields, true));
        } else if (allowDummies && !injection.DummyCandidate) {
            injection.DummyCandidate = n;
        }
    }
    // The bridge is tried only when the scan reaches the last line, so every remaining line has
    // first been tried for a direct chain in this pass.
    if (injection.DummyCandidate && n + 1 == state.QuadLines.size() && injection.Remaining > 1)
        return InsertDummy(state, injection);
    return TScanStep::Next;
}

// Each placement restarts from the first remaining line: the first match
// from the top wins.
void FillInjection(TOptimizerState& state, TInjection& injection, bool allowDummies) {
    // The scan ends at End, or when it passes the last line with nothing placed, which leaves the
    // injection short of its count.
    std::size_t n = 0;
    while (n < state.QuadLines.size()) {
        switch (Examine(state, injection, n, allowDummies)) {
        case TScanStep::Next:
            ++n;
            break;
        case TScanStep::Restart:
            n = 0;
            break;
        case TScanStep::End:
            return;
        }
    }
}

} // namespace

// Each round removes at least the opening line, so the loop ends. False means StartInjection
// refused, and lines are left unplaced.
bool GroupDipolesLiterally(TOptimizerState& state, const TOptimizerOptions& options,
                           TOptimizerUi& ui) {
    while (!state.QuadLines.empty()) {
        if (!StartInjection(state.GaugeMax, state.QuadLines.size(), ui)) return false;
        TInjection injection = OpenInjection(state);
        FillInjection(state, injection, options.AllowDummies);
    }
    return true;
}
