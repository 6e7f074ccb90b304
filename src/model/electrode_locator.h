#pragma once

#include <cstdint>
#include <vector>

#include "sequence.h"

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

private:
    struct Entry {
        float X;
        int16_t Slot;
    };

    const TSequence& sequence_;
    std::vector<Entry> byX_; // active electrodes the scan can reach, sorted by X
    int lowest_;
    int highest_;
};
