/*
 * Gathers how commands read and write sequences. LoadSequences opens a set folder or imports one
 * file, and ChooseSequences picks from the result by name. OpenOrStartSet and SaveSetFolder open a
 * target folder and write it back. Problems the core has already reported become TAlreadyShown;
 * problems with the arguments become TUsageError, raised before anything is written.
 */
#include "sequence_source.h"

#include "cli_args.h"

TSequenceSet LoadSequences(const std::filesystem::path& path, TCliMessages& messages) {
    TSequenceSet set;
    std::error_code error;
    messages.SetSubject(path.string());
    // The error_code overloads do not throw: a path that cannot be examined counts as not a folder
    // and falls through to the existence check.
    if (std::filesystem::is_directory(path, error)) {
        if (!OpenSet(set, path, messages)) throw TAlreadyShown();
        // An empty folder opens without error, so it is refused here to keep the returned set
        // non-empty.
        if (set.Count() == 0)
            throw TUsageError(path.string() +
                              ": holds no sequence (a set folder holds one .sqx image per "
                              "sequence)");
        return set;
    }
    if (!std::filesystem::exists(path, error))
        throw TUsageError(path.string() + ": no such file or folder");
    if (!ImportSequenceFile(set, path, messages)) throw TAlreadyShown();
    // An import can succeed yet add nothing, so an empty result is taken as a file of no known
    // kind.
    if (set.Count() == 0)
        throw TUsageError(path.string() +
                          ": not a sequence file (.sqx, .txt, .seq, .ohm, .shm) or a set folder");
    return set;
}

std::vector<const TSequence*> ChooseSequences(const TSequenceSet& set,
                                              const std::vector<std::string>& names) {
    std::vector<const TSequence*> chosen;
    // Only one of the two loops runs. A name given twice is chosen twice.
    if (names.empty())
        for (int i = 0; i < set.Count(); ++i)
            chosen.push_back(&set.At(i));
    for (const std::string& name : names) {
        const int index = set.IndexOf(name);
        if (index < 0) throw TUsageError("--sequence " + name + ": no sequence of that name");
        chosen.push_back(&set.At(index));
    }
    return chosen;
}

namespace {

// Something other than a folder where one is to be written is a bad
// argument, found before anything is written.
void CheckFolderPlace(const std::string& option, const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error))
        FailOption(option, folder.string(), "is a file; give a folder (made when missing)");
}

} // namespace

void MakeTargetFolder(const std::string& option, const std::filesystem::path& folder) {
    CheckFolderPlace(option, folder);
    std::error_code error;
    // create_directories returns false both when the folder already exists and when creating it
    // fails; only the error code tells the two apart.
    if (!std::filesystem::create_directories(folder, error) && error)
        throw TWriteFailed("cannot create the folder " + folder.string() + ": " + error.message());
}

TSequenceSet OpenOrStartSet(const std::string& option, const std::string& folder,
                            TCliMessages& messages) {
    TSequenceSet set;
    std::error_code error;
    messages.SetSubject(folder);
    // A path that is not a folder starts a new set. A file in its place is refused now rather than
    // when saving.
    if (!std::filesystem::is_directory(folder, error)) {
        CheckFolderPlace(option, folder);
        set.Directory = folder;
        return set;
    }
    if (!OpenSet(set, folder, messages)) throw TAlreadyShown();
    return set;
}

bool SaveSetFolder(TSequenceSet& set, const std::string& option, const std::string& folder,
                   TCliMessages& messages) {
    // The folder made is set.Directory; folder only names the subject of the save's messages.
    MakeTargetFolder(option, set.Directory);
    messages.SetSubject(folder);
    return SaveSet(set, messages).IsOk();
}
