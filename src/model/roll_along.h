#pragma once

#include "sequence.h"

// The electrode of a previous sequence where a roll-along continues: where the
// shortest of its lengths stopped having full-depth columns. -1 when there is
// none (a sequence never laid out, such as an imported one).
int RollAlongStart(const TSequence& previous);

// Moves the whole line along X so that electrode n lies at x; only active and
// skipped electrodes move.
void ShiftLineTo(TSequence& s, int n, float x);
