#pragma once

// Reciprocal sequences: every quadripole A, B, M, N measured again as
// M, N, A, B. By reciprocity the two readings are equal over any ground, so
// their difference estimates the error of each reading.

#include "model/sequence.h"

#include <memory>
#include <string>
#include <string_view>

inline constexpr const char* kReciprocalSuffix = "_R";

// NAME_R, the base shortened so that the whole fits the 31-character title.
std::string ReciprocalName(std::string_view name);

// The current and potential dipoles swapped; length, level and the reserved
// word kept.
TQuadripole ReciprocalOf(const TQuadripole& q);

// The whole record (cable set, settings, lengths, levels, electrodes) with
// every quadripole in use swapped, in the same order, named NAME_R.
std::unique_ptr<TSequence> MakeReciprocal(const TSequence& s);

// Swaps every quadripole in use in place; the name is left as it is.
void SwapDipoles(TSequence& s);

// Appends the reciprocal of every quadripole after the normal ones. Empty
// when done; otherwise why not (the table would overflow), and the record is
// unchanged.
std::string AppendReciprocals(TSequence& s);

// Why NAME_R cannot join a set that already holds it: appending "~" would
// pass the 31-character title.
std::string NoNameLeftFor(const std::string& name);

// What the user must know about a reciprocal just made, empty when nothing:
// a pole-dipole reciprocal measures the potential on the remote electrode,
// which a multi-channel instrument cannot be told.
std::string ReciprocalNote(const TSequence& reciprocal);
