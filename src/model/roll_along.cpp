/*
 * Chooses where a roll-along resumes from the deep ends of a previous sequence, and slides a line
 * along X onto a chosen electrode.
 */
#include "roll_along.h"

int RollAlongStart(const TSequence& previous) {
    // A length that never produced a full-depth column does not hold the
    // roll-along back.
    float deepEnd[kLengths];
    for (int i = 0; i < kLengths; ++i)
        deepEnd[i] = (i > 0 && previous.DeepEndX[i] == 0) ? previous.MaxX : previous.DeepEndX[i];
    // The length with the smallest deep end wins, and ties go to the lower index. The lookup below
    // uses the recorded DeepEndX and DeepEndY of that length, not the substituted value.
    int chosen = 2;
    if (deepEnd[0] <= deepEnd[1] && deepEnd[0] <= deepEnd[2])
        chosen = 0;
    else if (deepEnd[1] <= deepEnd[2])
        chosen = 1;
    int hint = -1;
    if (!previous.FindElectrodeAt(previous.DeepEndX[chosen], previous.DeepEndY[chosen], hint))
        return -1;
    return hint;
}

void ShiftLineTo(TSequence& s, int n, float x) {
    if (n < 0 || n > kMaxElectrodeNumber) return;
    // The shift is measured from electrode n's current X, so n lands on x and every listed
    // electrode keeps its distance to it.
    const float shift = x - s.Electrodes[n].X;
    for (int slot = 1; slot <= kMaxElectrodeNumber; ++slot)
        if (s.Electrodes[slot].IsListed()) s.Electrodes[slot].X += shift;
}
