#include "rest_order.h"

#include "common/display_text.h"
#include "fields.h"
#include "segmentation.h"

#include <climits>
#include <deque>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

// Electrodes as small numbers, one per distinct text (electrodes are
// identified by their text).
class TElectrodeIds {
public:
    int Id(const std::string& text) {
        return ids_.try_emplace(text, static_cast<int>(ids_.size())).first->second;
    }
    int Count() const { return static_cast<int>(ids_.size()); }

private:
    std::unordered_map<std::string, int> ids_;
};

struct TInjection {
    TInjectionSpan Span;
    // The numbered current electrodes; the remote one never polarises.
    std::vector<int> Currents;
    // M and N of each line taken from the input.
    std::vector<std::pair<int, int>> Readings;
};

struct TInjections {
    std::vector<TInjection> List;
    int Electrodes = 0;
};

// Every line of an injection has its A and B: the chaining rule asks it.
TInjections Describe(const std::vector<TOptimizedLine>& lines, int channelCount) {
    TElectrodeIds ids;
    TInjections injections;
    for (const TInjectionSpan span : CutInjections(lines, channelCount)) {
        TInjection injection{span, {}, {}};
        const TQuad& first = lines[span.Begin].Quad;
        for (const std::string* current : {&first.A, &first.B})
            if (IsElectrodeNumber(*current)) injection.Currents.push_back(ids.Id(*current));
        for (std::size_t i = span.Begin; i < span.End; ++i)
            if (!lines[i].Dummy)
                injection.Readings.emplace_back(ids.Id(lines[i].Quad.M), ids.Id(lines[i].Quad.N));
        injections.List.push_back(std::move(injection));
    }
    injections.Electrodes = ids.Count();
    return injections;
}

// The electrodes that carried current in the last `rest` injections placed.
class TRestWindow {
public:
    TRestWindow(int electrodes, int rest)
        : uses_(static_cast<std::size_t>(electrodes), 0), rest_(static_cast<std::size_t>(rest)) {}

    void Push(const TInjection& injection) {
        placed_.push_back(&injection);
        Count(injection, 1);
        if (placed_.size() > rest_) {
            Count(*placed_.front(), -1);
            placed_.pop_front();
        }
    }

    int Breaks(const TInjection& injection) const {
        int breaks = 0;
        for (const auto& [m, n] : injection.Readings)
            if (uses_[static_cast<std::size_t>(m)] > 0 || uses_[static_cast<std::size_t>(n)] > 0)
                ++breaks;
        return breaks;
    }

private:
    void Count(const TInjection& injection, int step) {
        for (const int current : injection.Currents)
            uses_[static_cast<std::size_t>(current)] += step;
    }

    std::vector<int> uses_;
    std::deque<const TInjection*> placed_;
    std::size_t rest_;
};

using TOrder = std::vector<std::size_t>;

// Injections weighed at most per step, so that a sequence where nearly every
// injection breaks the rest (few electrodes, a long rest) still takes
// linear time.
constexpr std::size_t kScanLimit = 1000;

TOrder GroupingOrder(const TInjections& injections) {
    TOrder order(injections.List.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    return order;
}

int CountBreaks(const TInjections& injections, const TOrder& order, int rest) {
    TRestWindow window(injections.Electrodes, rest);
    int breaks = 0;
    for (const std::size_t i : order) {
        breaks += window.Breaks(injections.List[i]);
        window.Push(injections.List[i]);
    }
    return breaks;
}

// Greedy: each step takes the first injection left (in the grouping's
// order) with the fewest readings on a resting electrode, never one that
// would run into the injection before it. Sparing the injections next in
// line breaks ties: it helps some layouts and hinders others, so both
// orders are tried.
class TRestOrdering {
public:
    TRestOrdering(const std::vector<TOptimizedLine>& lines, const TInjections& injections,
                  int channelCount, int rest, bool spareNextInLine)
        : lines_(lines), injections_(injections), channelCount_(channelCount), rest_(rest),
          spareNextInLine_(spareNextInLine), window_(injections.Electrodes, rest),
          ahead_(static_cast<std::size_t>(injections.Electrodes), 0) {}

    std::optional<TOrder> Order() {
        TOrder left = GroupingOrder(injections_);
        while (!left.empty()) {
            const auto best = Best(left);
            if (best == left.end()) {
                // Everything left runs into the last one placed: put the
                // first of them further back, where it joins nothing.
                if (!InsertEarlier(left.front())) return std::nullopt;
                left.erase(left.begin());
                continue;
            }
            Place(*best);
            left.erase(best);
        }
        return order_;
    }

private:
    bool Joins(std::size_t first, std::size_t second) const {
        const TQuad& next = lines_[injections_.List[second].Span.Begin].Quad;
        return WouldJoin(lines_, injections_.List[first].Span, next, channelCount_);
    }

    // Fewest breaks first; among equals, when sparing, the one whose current
    // electrodes the next injections in line measure on least, so that one
    // taken from far ahead does not push those aside in turn.
    TOrder::iterator Best(TOrder& left) {
        CountAhead(left, 1);
        auto best = left.end();
        std::pair<int, int> fewest{INT_MAX, INT_MAX};
        // Past the first injection that breaks nothing, only the next few
        // are weighed for sparing; when every one breaks something, the
        // first kScanLimit stand for all. Either way a step stays short.
        std::size_t weighed = 0, scanned = 0;
        for (auto it = left.begin(); it != left.end(); ++it) {
            if (fewest.first == 0 && ++weighed > std::size_t(rest_)) break;
            if (scanned == kScanLimit) break;
            if (!order_.empty() && Joins(order_.back(), *it)) continue;
            ++scanned;
            const TInjection& injection = injections_.List[*it];
            const std::pair<int, int> cost{window_.Breaks(injection), Hindrance(injection)};
            if (cost < fewest) {
                best = it;
                fewest = cost;
                if (cost == std::pair{0, 0}) break;
            }
        }
        CountAhead(left, -1);
        return best;
    }

    // Potential electrodes of the `rest` injections first in line.
    void CountAhead(const TOrder& left, int step) {
        if (!spareNextInLine_) return;
        const std::size_t count = std::min(left.size(), std::size_t(rest_));
        for (std::size_t i = 0; i < count; ++i)
            for (const auto& [m, n] : injections_.List[left[i]].Readings) {
                ahead_[static_cast<std::size_t>(m)] += step;
                ahead_[static_cast<std::size_t>(n)] += step;
            }
    }

    int Hindrance(const TInjection& injection) const {
        if (!spareNextInLine_) return 0;
        int readings = 0;
        for (const int current : injection.Currents)
            readings += ahead_[static_cast<std::size_t>(current)];
        return readings;
    }

    void Place(std::size_t injection) {
        order_.push_back(injection);
        window_.Push(injections_.List[injection]);
    }

    // The latest place before the last injection where it joins neither
    // neighbour; the window is then rebuilt from the injections now last.
    bool InsertEarlier(std::size_t injection) {
        for (std::size_t at = order_.size() - 1;; --at) {
            const bool afterOk = at == 0 || !Joins(order_[at - 1], injection);
            if (afterOk && !Joins(injection, order_[at])) {
                order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(at), injection);
                RebuildWindow();
                return true;
            }
            if (at == 0) return false;
        }
    }

    void RebuildWindow() {
        window_ = TRestWindow(injections_.Electrodes, rest_);
        const std::size_t from = order_.size() - std::min(order_.size(), std::size_t(rest_));
        for (std::size_t i = from; i < order_.size(); ++i)
            window_.Push(injections_.List[order_[i]]);
    }

    const std::vector<TOptimizedLine>& lines_;
    const TInjections& injections_;
    int channelCount_;
    int rest_;
    bool spareNextInLine_;
    TRestWindow window_;
    std::vector<int> ahead_;
    TOrder order_;
};

std::vector<TOptimizedLine> LinesInOrder(const std::vector<TOptimizedLine>& lines,
                                         const TInjections& injections, const TOrder& order) {
    std::vector<TOptimizedLine> ordered;
    ordered.reserve(lines.size());
    for (const std::size_t i : order) {
        const TInjectionSpan span = injections.List[i].Span;
        ordered.insert(ordered.end(), lines.begin() + static_cast<std::ptrdiff_t>(span.Begin),
                       lines.begin() + static_cast<std::ptrdiff_t>(span.End));
    }
    return ordered;
}

} // namespace

TRestCounts OrderForRest(std::vector<TOptimizedLine>& lines, int channelCount, int rest) {
    const TInjections injections = Describe(lines, channelCount);
    TOrder best = GroupingOrder(injections);
    const int before = CountBreaks(injections, best, rest);
    TRestCounts counts{rest, before, before};
    for (const bool spare : {false, true}) {
        if (counts.After == 0) break;
        const std::optional<TOrder> order =
            TRestOrdering(lines, injections, channelCount, rest, spare).Order();
        if (!order) continue;
        if (const int after = CountBreaks(injections, *order, rest); after < counts.After) {
            best = *order;
            counts.After = after;
        }
    }
    if (counts.After < before) lines = LinesInOrder(lines, injections, best);
    return counts;
}

int CountRestBreaks(const std::vector<TOptimizedLine>& lines, int channelCount, int rest) {
    const TInjections injections = Describe(lines, channelCount);
    return CountBreaks(injections, GroupingOrder(injections), rest);
}

void ApplyRestAfterCurrent(TOptimizerState& state, const TOptimizerOptions& options) {
    if (options.RestAfterCurrent <= 0) {
        state.OptimizedRestLbl = "off";
        return;
    }
    state.RestCounts =
        OrderForRest(state.OptimizedLines, state.ChannelCount, options.RestAfterCurrent);
    state.OptimizedRestLbl = RestLabel(*state.RestCounts);
}

std::string RestLabel(const TRestCounts& counts) {
    return CountOf(counts.After, "reading") + " (" + std::to_string(counts.Before) + " before)";
}

std::string RestHeadLine(const TRestCounts& counts) {
    return "Rest after current " + std::to_string(counts.Rest) + ": " +
           CountOf(counts.After, "reading") +
           " on an electrode that carried current within the last " +
           CountOf(counts.Rest, "injection") + " (" + std::to_string(counts.Before) + " before)";
}
