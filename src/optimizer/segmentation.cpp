/*
 * Cuts a sequence of optimized lines into injections by the chaining rule. A line joins the one
 * before it when it keeps A and B, takes the previous N as its M, repeats no numbered M already in
 * the injection, and a channel is still free. Walk makes the single pass and hands each finished
 * span and its terminal row to a callback, which CutInjections and SegmentInjections fill
 * differently. WouldJoin replays one span to ask the same question about a line placed after it,
 * and FormatGain prints the lines-per-injection ratio.
 */
#include "segmentation.h"

#include "fields.h"

#include <algorithm>
#include <cstdint>

namespace {

struct TOpenInjection {
    std::string Row;
    std::vector<std::string> MElectrodes;
    // Starts at channelCount - 1 and each join takes one, so an injection holds at most
    // channelCount lines.
    int Remaining = 0;
    int Lines = 0;
};

struct TWalk {
    int Injections = 0;
    // Starts at 1 because an injection of a single line never reaches Join.
    int Largest = 1;
};

TOpenInjection Open(const TQuad& quad, int channelCount) {
    return {quad.A + '\t' + quad.B + '\t' + quad.M + '\t' + quad.N, {quad.M}, channelCount - 1, 1};
}

// Remote electrodes may come back on several terminals of one injection.
bool UsedAsNumberedM(const TOpenInjection& open, const std::string& electrode) {
    return std::ranges::any_of(open.MElectrodes, [&electrode](const std::string& m) {
        return m == electrode && IsElectrodeNumber(m);
    });
}

bool Joins(const TOpenInjection& open, const TQuad& previous, const TQuad& line) {
    // A and B are compared as texts and in their order, so a swapped current pair starts a new
    // injection.
    return open.Remaining > 0 && line.A == previous.A && line.B == previous.B &&
           line.M == previous.N && !UsedAsNumberedM(open, line.N) && !UsedAsNumberedM(open, line.M);
}

void Join(TOpenInjection& open, TWalk& walk, const TQuad& line) {
    open.Row += '\t' + line.N;
    open.MElectrodes.push_back(line.M);
    --open.Remaining;
    walk.Largest = std::max(walk.Largest, ++open.Lines);
}

// The chaining rule's one walk: `close` gets each injection's lines
// [begin, end) and its terminal row, in order.
template <typename TClose>
TWalk Walk(const std::vector<TOptimizedLine>& lines, int channelCount, TClose close) {
    TWalk walk;
    // lines must hold at least one line; CutInjections checks this before calling.
    TOpenInjection open = Open(lines.front().Quad, channelCount);
    std::size_t begin = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (Joins(open, lines[i - 1].Quad, lines[i].Quad)) {
            Join(open, walk, lines[i].Quad);
        } else {
            ++walk.Injections;
            close(TInjectionSpan{begin, i}, open.Row);
            open = Open(lines[i].Quad, channelCount);
            begin = i;
        }
    }
    ++walk.Injections;
    close(TInjectionSpan{begin, lines.size()}, open.Row);
    return walk;
}

std::string WithSeparator(std::int64_t digits, int decimals, const std::string& separator) {
    std::string text = std::to_string(digits);
    // Zero or negative decimals become trailing zeros: 45 with -1 gives "450".
    if (decimals <= 0) return text + std::string(static_cast<std::size_t>(-decimals), '0');
    if (text.size() <= static_cast<std::size_t>(decimals))
        text.insert(0, static_cast<std::size_t>(decimals) - text.size() + 1, '0');
    std::string fraction = text.substr(text.size() - static_cast<std::size_t>(decimals));
    text.resize(text.size() - static_cast<std::size_t>(decimals));
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return fraction.empty() ? text : text + separator + fraction;
}

} // namespace

std::string FormatGain(int lines, int injections, const std::string& decimalSeparator) {
    // Scale lines / injections into [10, 100) and round there, in integers,
    // so that halves such as 2.25 round up exactly.
    std::int64_t numerator = lines;
    std::int64_t denominator = injections;
    int decimals = 0;
    while (numerator < 10 * denominator) {
        numerator *= 10;
        ++decimals;
    }
    while (numerator >= 100 * denominator) {
        denominator *= 10;
        --decimals;
    }
    // Rounds half up in integers: 9 / 4 scales to 90 / 4 with one decimal, and (180 + 4) / 8 gives
    // 23, printed "2.3".
    std::int64_t digits = (2 * numerator + denominator) / (2 * denominator);
    // Rounding can reach 100, as 996 / 100 does from 9960 / 100 with one decimal; it then becomes
    // 10 with one decimal fewer, printed "10".
    if (digits == 100) {
        digits = 10;
        --decimals;
    }
    return WithSeparator(digits, decimals, decimalSeparator);
}

std::vector<TInjectionSpan> CutInjections(const std::vector<TOptimizedLine>& lines,
                                          int channelCount) {
    std::vector<TInjectionSpan> spans;
    if (lines.empty()) return spans;
    Walk(lines, channelCount,
         [&spans](TInjectionSpan span, const std::string&) { spans.push_back(span); });
    return spans;
}

bool WouldJoin(const std::vector<TOptimizedLine>& lines, TInjectionSpan injection,
               const TQuad& next, int channelCount) {
    const TQuad& last = lines[injection.End - 1].Quad;
    if (next.A != last.A || next.B != last.B || next.M != last.N) return false;
    TWalk ignored;
    TOpenInjection open = Open(lines[injection.Begin].Quad, channelCount);
    // Replays the span's joins without checking them, which rebuilds Remaining and the M
    // electrodes as the walk left them; the span must have been cut by this same rule.
    for (std::size_t i = injection.Begin + 1; i < injection.End; ++i)
        Join(open, ignored, lines[i].Quad);
    return Joins(open, last, next);
}

void SegmentInjections(TOptimizerState& state, const TOptimizerOptions& options, TOptimizerUi& ui) {
    ui.SetCaption("Braidor - Building statistics...");
    ui.Pump();
    int rows = 0;
    const TWalk walk = Walk(state.OptimizedLines, state.ChannelCount,
                            [&state, &rows](TInjectionSpan, const std::string& row) {
                                state.LineRows.push_back(std::to_string(++rows) + '\t' + row);
                            });
    state.OptimizedInjectionCount = walk.Injections;
    state.OptimizedStepCountLbl = std::to_string(walk.Injections);
    state.OptimizedQuadMaxLbl = std::to_string(state.OptimizedLines.size());
    state.OptimizedChanUsedLbl = std::to_string(walk.Largest);
    // The gain divides the original line count, not the optimized count with its dummies, by the
    // injections.
    state.OptimizedQuadByStepRatioLbl =
        FormatGain(state.OriginalQuadCount, walk.Injections, options.DecimalSeparator);
}
