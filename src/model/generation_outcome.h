#pragma once

#include "sequence.h"

#include <string>

// Why a generation left the sequence without a quadripole, as a sentence
// that the command line and the sequence dialog both show: what the model
// refused to generate from, or that no quadripole fits on the line. Empty
// when the sequence has quadripoles.
std::string NoQuadripoleReason(const TSequence& generated);
