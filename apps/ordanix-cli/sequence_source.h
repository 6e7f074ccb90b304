#pragma once

#include "cli_messages.h"
#include "files/sequence_set.h"

#include <filesystem>
#include <string>
#include <vector>

// Loads what a command reads its sequences from: a set folder, or one
// sequence file of any kind the set can import; never an empty set. Throws
// TAlreadyShown when the core reported the problem, TUsageError otherwise.
TSequenceSet LoadSequences(const std::filesystem::path& path, TCliMessages& messages);

// The sequences named, in the order named (all of the set's, in set order,
// when no name is given); throws TUsageError for a name the set does not hold.
std::vector<const TSequence*> ChooseSequences(const TSequenceSet& set,
                                              const std::vector<std::string>& names);

// Makes the folder a command writes into (given with option) when missing.
// Throws TUsageError when something else is in its place, TWriteFailed
// when it cannot be made.
void MakeTargetFolder(const std::string& option, const std::filesystem::path& folder);

// The set of sequences in folder (given with option), or an empty set to be
// saved there when the folder does not exist yet. Throws TAlreadyShown when
// it cannot be read, TUsageError when a file is in its place.
TSequenceSet OpenOrStartSet(const std::string& option, const std::string& folder,
                            TCliMessages& messages);

// Saves the set into its folder, made when missing; false when it could not
// be written (told). Throws as MakeTargetFolder.
bool SaveSetFolder(TSequenceSet& set, const std::string& option, const std::string& folder,
                   TCliMessages& messages);
