#include "electrode_locator.h"

#include <algorithm>

TElectrodeLocator::TElectrodeLocator(const TSequence& s)
    : sequence_(s), lowest_(std::max(0, s.Cable.LowestNode())),
      highest_(std::min(kMaxElectrodeNumber, s.Cable.HighestNode())) {
    for (int slot = 0; slot <= highest_; ++slot)
        if (s.Electrodes[slot].Kind == ekActive)
            byX_.push_back({s.Electrodes[slot].X, static_cast<int16_t>(slot)});
    std::stable_sort(byX_.begin(), byX_.end(),
                     [](const Entry& a, const Entry& b) { return a.X < b.X; });
}

bool TElectrodeLocator::Find(float x, float y, int& hint) const {
    if (x > sequence_.MaxX || y > sequence_.LineY) return false;
    const int start = hint == -1 ? lowest_ : hint;
    // Scan order: slots start..highest, then lowest..start-1. Rank each
    // candidate by its place in that order and keep the first.
    auto rank = [&](int slot) -> int {
        if (slot >= start) return slot - start;
        if (slot >= lowest_) return kElectrodeSlots + slot;
        return -1;
    };
    // A window wider than the match distance; the exact test decides.
    auto first = std::lower_bound(byX_.begin(), byX_.end(), double(x) - 0.02,
                                  [](const Entry& e, double v) { return e.X < v; });
    int best = -1;
    int bestRank = 0;
    for (auto it = first; it != byX_.end() && it->X <= double(x) + 0.02; ++it) {
        if (!sequence_.Electrodes[it->Slot].IsActiveAt(x, y)) continue;
        int r = rank(it->Slot);
        if (r >= 0 && (best < 0 || r < bestRank)) {
            best = it->Slot;
            bestRank = r;
        }
    }
    if (best < 0) return false;
    hint = sequence_.Electrodes[best].Number;
    return true;
}
