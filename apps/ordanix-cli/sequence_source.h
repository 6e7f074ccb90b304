#pragma once

#include "common/messages.h"
#include "files/sequence_set.h"

#include <filesystem>
#include <string>
#include <vector>

// Loads what a command reads its sequences from: a set folder, or one
// sequence file of any kind the set can import. Throws TUsageError naming
// the path when it cannot be read (the problem itself is shown first).
TSequenceSet LoadSequences(const std::filesystem::path& path, TMessages& messages);

// The sequences named (all of them when no name is given), in set order;
// throws TUsageError for a name the set does not hold.
std::vector<const TSequence*> ChooseSequences(const TSequenceSet& set,
                                              const std::vector<std::string>& names);
