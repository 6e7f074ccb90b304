#pragma once

#include "model/sequence.h"

// Index of the first quadripole in use that measures the potential on the
// remote electrode (M or N is 0), -1 when none does. Pole-pole sequences
// always do; a pole-dipole sequence does only as a reciprocal, and then its
// array code no longer says which side the remote electrode is on.
int FirstRemotePotential(const TSequence& s);
