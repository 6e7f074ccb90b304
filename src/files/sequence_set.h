#pragma once

#include "common/file_status.h"
#include "common/messages.h"
#include "model/sequence.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kCommentFileName = "Comment.Txt";
inline constexpr const char* kPleaseCreateNewDirectory = "Please create new directory";
inline constexpr const char* kDirectoryError = "Directory Error";

// The sequences the user works on: ordered records with unique names
// (letter case ignored), a free-text comment, the folder the set was opened
// from or saved to (empty for a new set) and whether it changed since.
class TSequenceSet {
public:
    int Count() const { return static_cast<int>(sequences_.size()); }
    TSequence& At(int index) { return *sequences_.at(index); }
    const TSequence& At(int index) const { return *sequences_.at(index); }
    std::vector<std::string> Names() const;
    // Index of the sequence with this name, letter case ignored; -1 if none.
    int IndexOf(std::string_view name) const;

    // Appends the record under the name, made unique by appending "~" while
    // it clashes; false (the record is dropped) when a clash is met with a
    // name of 32 characters or more. Sets the modified flag.
    bool Add(std::unique_ptr<TSequence> s, std::string name);
    // The name Add would store, or none when Add would drop the record.
    std::optional<std::string> UniqueName(std::string name) const;
    void Remove(int index);
    void Clear();

    std::vector<std::string> Comment;
    std::filesystem::path Directory;
    bool Modified = false;

private:
    friend TFileStatus OpenSet(TSequenceSet&, const std::filesystem::path&, TMessages&);
    bool Append(std::unique_ptr<TSequence> s, std::string name);

    std::vector<std::unique_ptr<TSequence>> sequences_;
};

// Replaces the set with the folder's comment and sequence files (in name
// order). A file that cannot be read, or a name that cannot be made unique,
// stops the opening with the records read so far kept. The modified flag is
// left as it was.
TFileStatus OpenSet(TSequenceSet& set, const std::filesystem::path& folder, TMessages& messages);

// Writes the set into its own folder. Every file is first written in full
// beside its target; only then do they replace the old files, and only then
// are the old sequence files that no longer belong removed, so a failed
// write leaves the previous set on disk as it was.
TFileStatus SaveSet(TSequenceSet& set, TMessages& messages);

enum class TSaveAsOutcome { Saved, ChooseAgain, Failed };
// Creates the new folder and saves the set there. ChooseAgain after telling
// "Please create new directory" (the folder exists) or showing "Directory
// Error" (it cannot be made): the caller offers the chooser again.
TSaveAsOutcome SaveSetAs(TSequenceSet& set, const std::filesystem::path& folder,
                         TMessages& messages);

// Adds one sequence file to the set, its reader chosen by the extension
// (.sqx image, .txt text sequence, .seq legacy file, .ohm/.shm unified data);
// another extension does nothing. Problems are shown and returned.
TFileStatus ImportSequenceFile(TSequenceSet& set, const std::filesystem::path& file,
                               TMessages& messages);

// The file name each sequence of the set is saved under: the name with its
// extension replaced by ".sqx", kept distinct from the others (letter case
// ignored) by "~" so that no sequence overwrites another.
std::vector<std::string> SetFileNames(const TSequenceSet& set);
