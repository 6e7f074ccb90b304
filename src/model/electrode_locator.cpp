#include "electrode_locator.h"

#include <algorithm>
#include <cmath>

TElectrodeLocator::TElectrodeLocator(const TSequence& s)
    : sequence_(s), lowest_(std::max(0, s.Cable.LowestNode())),
      highest_(std::min(kMaxElectrodeNumber, s.Cable.HighestNode())) {
    // An electrode without a position (NaN X, in a damaged record) matches no
    // point and would break the ordering, so it is left out.
    for (int slot = 0; slot <= highest_; ++slot)
        if (s.Electrodes[slot].Kind == ekActive && !std::isnan(s.Electrodes[slot].X))
            byX_.push_back({s.Electrodes[slot].X, static_cast<int16_t>(slot)});
    std::stable_sort(byX_.begin(), byX_.end(),
                     [](const Entry& a, const Entry& b) { return a.X < b.X; });
    entryOfSlot_.assign(kElectrodeSlots, -1);
    for (size_t i = 0; i < byX_.size(); ++i)
        entryOfSlot_[byX_[i].Slot] = static_cast<int32_t>(i);
}

size_t TElectrodeLocator::LowerBound(double value, int hint) const {
    auto below = [&](size_t i) { return double(byX_[i].X) < value; };
    const size_t size = byX_.size();
    size_t low = 0, high = size; // answer in [low, high]
    if (hint >= 0 && hint < kElectrodeSlots && entryOfSlot_[hint] >= 0) {
        const size_t from = static_cast<size_t>(entryOfSlot_[hint]);
        size_t step = 1;
        if (below(from)) {
            low = from + 1;
            while (low + step - 1 < size && below(low + step - 1)) {
                low += step;
                step *= 2;
            }
            high = std::min(size, low + step - 1);
        } else {
            high = from;
            while (high >= step && !below(high - step)) {
                high -= step;
                step *= 2;
            }
            low = high >= step ? high - step + 1 : 0;
        }
    }
    auto first = std::partition_point(byX_.begin() + low, byX_.begin() + high,
                                      [&](const Entry& e) { return double(e.X) < value; });
    return static_cast<size_t>(first - byX_.begin());
}

bool TElectrodeLocator::IsBeyondLine(float x) const {
    return byX_.empty() || double(x) - double(byX_.back().X) >= kElectrodeReach;
}

bool TElectrodeLocator::Find(float x, float y, int& hint) const {
    if (sequence_.IsOffLine(x, y)) return false;
    const int start = hint == -1 ? lowest_ : hint;
    // Scan order: slots start..highest, then lowest..start-1. Rank each
    // candidate by its place in that order and keep the first.
    auto rank = [&](int slot) -> int {
        if (slot >= start) return slot - start;
        if (slot >= lowest_) return kElectrodeSlots + slot;
        return -1;
    };
    // A window wider than the match distance; the exact test decides.
    int best = -1;
    int bestRank = 0;
    for (size_t i = LowerBound(double(x) - 0.02, hint); i < byX_.size(); ++i) {
        const Entry& entry = byX_[i];
        if (double(entry.X) > double(x) + 0.02) break;
        if (!sequence_.Electrodes[entry.Slot].IsActiveAt(x, y)) continue;
        const int r = rank(entry.Slot);
        if (r >= 0 && (best < 0 || r < bestRank)) {
            best = entry.Slot;
            bestRank = r;
        }
    }
    if (best < 0) return false;
    hint = sequence_.Electrodes[best].Number;
    return true;
}
