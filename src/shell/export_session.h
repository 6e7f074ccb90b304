#pragma once

#include "comm/sequence_selection.h"
#include "common/messages.h"
#include "files/sequence_set.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

enum class TExportFormat { Spreadsheet, Dexlan, UnifiedData };

// Stands for the progress window of an export.
class TExportProgress {
public:
    virtual ~TExportProgress() = default;
    // Before file `index` (from 0) of the `count` files of one sequence;
    // false when the user stopped the export.
    virtual bool Writing(const std::string& file, int index, int count) = 0;
    // After the sequence's last file, or when the export stops.
    virtual void Finished() = 0;
};

// What an export borrows from the person at the desk.
struct TExportDesk {
    TSequenceChooser& Chooser;
    // The target folder, offered starting in start; empty when the user cancels.
    std::function<std::filesystem::path(const std::filesystem::path& start)> ChooseFolder;
    TMessages& Messages;
    TExportProgress& Progress;
};

inline constexpr const char* kExportCaption = "Export";

// Offers the set's sequences one at a time; each one chosen is written, in
// the given format, into a folder chosen for it (made when missing; the
// chooser starts in the folder of the previous pass, the first time in
// startFolder). Files are named as in a set folder (DistinctFileStems).
// Cancelling the selection or the chooser ends the export; so do a stop in
// the progress window and a file that cannot be written, saying which files
// this export has written.
void ExportSequences(const TSequenceSet& set, TExportFormat format, std::string_view separator,
                     const std::filesystem::path& startFolder, const TExportDesk& desk);

// Writes the sequences chosen one at a time into the legacy file, whose
// header serves as template: the first replaces its contents, the others
// are appended. A sequence that cannot go into the file with those already
// there (one electrode number at two places, as in a roll-along series) is
// refused, leaving the file as it was, and the selection is offered again,
// after a refused first sequence too. A file that cannot serve as template ends the
// export before any sequence is offered.
void ExportIntoLegacyFile(const TSequenceSet& set, const std::filesystem::path& legacyFile,
                          const TExportDesk& desk);
