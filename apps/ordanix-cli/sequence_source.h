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

// The set of sequences in folder, or an empty set to be saved there when the
// folder does not exist yet. Throws TAlreadyShown when it cannot be read.
TSequenceSet OpenOrStartSet(const std::string& folder, TCliMessages& messages);

// Saves the set into its folder, made when missing; false when it could not
// be written (told). Throws TUsageError when the folder cannot be made.
bool SaveSetFolder(TSequenceSet& set, const std::string& folder, TCliMessages& messages);
