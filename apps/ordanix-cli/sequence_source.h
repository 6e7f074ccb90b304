#pragma once

#include "cli_messages.h"
#include "files/sequence_set.h"

#include <filesystem>
#include <string>
#include <vector>

// Loads what a command reads its sequences from: a set folder, or one
// sequence file of any kind the set can import. Throws TAlreadyShown when
// the core reported the problem, TUsageError otherwise.
TSequenceSet LoadSequences(const std::filesystem::path& path, TCliMessages& messages);

// The sequences named, in the order named (all of the set's, in set order,
// when no name is given); throws TUsageError for a name the set does not hold.
std::vector<const TSequence*> ChooseSequences(const TSequenceSet& set,
                                              const std::vector<std::string>& names);
