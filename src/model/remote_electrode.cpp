/*
 * Scans the quadripoles in use and returns the first one with a remote potential electrode. The
 * count is clamped to the table, so an out-of-range NbQuadripole cannot read past it.
 */
#include "model/remote_electrode.h"

#include <algorithm>

int FirstRemotePotential(const TSequence& s) {
    const int count = std::clamp(s.NbQuadripole, 0, kMaxQuadripoles);
    for (int i = 0; i < count; ++i)
        if (s.Quadripoles[i].M == 0 || s.Quadripoles[i].N == 0) return i;
    return -1;
}
