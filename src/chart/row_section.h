#pragma once

#include "model/sequence.h"
#include "plan_geometry.h"

#include <memory>

// The readings of one line or column of a sequence laid on the ground, as a
// line sequence of their own that the pseudo-section draws as it draws any
// line: a column is turned so that the distance along it is X, and its
// lengths become those of its node spacing, so that its pseudo-depths are
// those of a line laid at that spacing.
std::unique_ptr<TSequence> RowSection(const TSequence& s, TRowKind kind, const TRow& row);
