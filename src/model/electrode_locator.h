#pragma once

#include "sequence.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Answers TSequence::FindElectrodeAt for a line that no longer changes, in
// logarithmic time instead of a scan of the cable's node range. Generation
// searches several times per quadripole and its hint often lies past the
// electrode sought, where the scan would wrap round the whole line.
//
// The answer is the same electrode the scan would give, also when several
// active electrodes lie within reach of the point: the one met first from the
// hint on.
class TElectrodeLocator {
public:
    explicit TElectrodeLocator(const TSequence& s);

    bool Find(float x, float y, int& hint) const;

    // True when no electrode can be found at x or anywhere beyond it.
    bool IsBeyondLine(float x) const;

private:
    struct Entry {
        float X;
        int16_t Slot;
    };

    // First entry with X >= value, galloping out from the hint's entry:
    // consecutive searches along a line land a few electrodes apart.
    size_t LowerBound(double value, int hint) const;

    const TSequence& sequence_;
    std::vector<Entry> byX_;           // active electrodes the scan can reach, sorted by X
    std::vector<int32_t> entryOfSlot_; // index into byX_, -1 for other slots
    int lowest_;
    int highest_;
};
