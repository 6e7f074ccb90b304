#include "shell/export_session.h"

#include "common/file_io.h"
#include "files/exports.h"
#include "files/file_names.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The core's folder messages do not say which folder they are about.
class TFolderMessages : public TMessages {
public:
    TFolderMessages(TMessages& messages, const fs::path& folder)
        : messages_(messages), folder_(folder.string()) {}

    void Tell(const std::string& text) override { messages_.Tell(Named(text)); }
    void ErrorBox(const std::string& text, const std::string& caption) override {
        messages_.ErrorBox(Named(text), caption);
    }
    TMessageButton Ask(const std::string& text, const std::string& caption,
                       const std::vector<TMessageButton>& buttons, TMessageButton defaultButton,
                       TMessageIcon icon) override {
        return messages_.Ask(Named(text), caption, buttons, defaultButton, icon);
    }

private:
    std::string Named(const std::string& text) const { return text + "\n\n" + folder_; }

    TMessages& messages_;
    std::string folder_;
};

// Offered again until a usable folder is given; false when the user cancels.
bool ChooseTarget(fs::path& target, const TExportDesk& desk) {
    for (;;) {
        const fs::path chosen = desk.ChooseFolder(target);
        if (chosen.empty()) return false;
        TFolderMessages messages(desk.Messages, chosen);
        if (PrepareExportDirectory(chosen, messages)) {
            target = chosen;
            return true;
        }
    }
}

std::vector<TExportFile> FilesOf(TExportFormat format, const TSequence& s, std::string_view stem,
                                 std::string_view separator) {
    switch (format) {
    case TExportFormat::Spreadsheet:
        return SpreadsheetFiles(s, stem, separator);
    case TExportFormat::Dexlan:
        return DexlanFiles(s, stem);
    case TExportFormat::UnifiedData:
        return UnifiedDataFiles(s, stem);
    }
    return {};
}

// One export command: what it has written, for the messages that end it early.
class TExportRun {
public:
    explicit TExportRun(const TExportDesk& desk) : desk_(desk) {}

    // False when the export must end: stopped, or a file could not be written.
    bool Write(const std::vector<TExportFile>& files, const fs::path& folder) {
        const int count = static_cast<int>(files.size());
        for (int i = 0; i < count; ++i) {
            if (!desk_.Progress.Writing(files[i].Name, i, count)) {
                desk_.Progress.Finished();
                desk_.Messages.Tell("Export stopped.\n\n" + Written());
                return false;
            }
            const fs::path path = folder / files[i].Name;
            if (TFileStatus status = files[i].Write(path); !status) {
                desk_.Progress.Finished();
                desk_.Messages.ErrorBox(status.Error() + "\n\n" + Written(), kExportCaption);
                return false;
            }
            if (std::find(written_.begin(), written_.end(), path) == written_.end())
                written_.push_back(path);
        }
        desk_.Progress.Finished();
        return true;
    }

private:
    std::string Written() const {
        if (written_.empty()) return "No file was written.";
        std::string text = "Written:";
        for (const fs::path& path : written_)
            text += "\n" + path.string();
        return text;
    }

    const TExportDesk& desk_;
    std::vector<fs::path> written_;
};

// Why the legacy file refused the sequence; when it was refused only next
// to the sequences already in the file, the user is told it fits a file of
// its own.
std::string LegacyRefusal(const TFileStatus& status, const TSequence& s, bool firstInFile,
                          const fs::path& legacyFile) {
    std::vector<std::byte> image;
    if (firstInFile || !LegacyExportImage({&s}, legacyFile, image)) return status.Error();
    return status.Error() + "\n\nThe file keeps the sequences exported into it before. " +
           s.Title() +
           " fits a legacy file of its own: copy the template and export it into the copy.";
}

// What is wrong with the template itself is said before any sequence is
// chosen: an empty sequence fits any file that can serve as one.
TFileStatus CheckLegacyTemplate(const fs::path& legacyFile) {
    const auto empty = std::make_unique<TSequence>();
    std::vector<std::byte> image;
    return LegacyExportImage({empty.get()}, legacyFile, image);
}

} // namespace

void ExportSequences(const TSequenceSet& set, TExportFormat format, std::string_view separator,
                     const fs::path& startFolder, const TExportDesk& desk) {
    TSequenceSelection selection(set.Names());
    const std::vector<std::string> stems = DistinctFileStems(set.Names());
    TExportRun run(desk);
    fs::path target = startFolder;
    while (!selection.Empty() && desk.Chooser.Show(selection, true)) {
        if (!ChooseTarget(target, desk)) return;
        const int index = set.IndexOf(selection.SelectedSequenceName());
        if (index < 0) return;
        if (!run.Write(FilesOf(format, set.At(index), stems[index], separator), target)) return;
    }
}

// Each pass builds the file from its template with every sequence taken so
// far, so that a refused one is known before anything is written.
void ExportIntoLegacyFile(const TSequenceSet& set, const fs::path& legacyFile,
                          const TExportDesk& desk) {
    if (TFileStatus status = CheckLegacyTemplate(legacyFile); !status) {
        desk.Messages.ErrorBox(status.Error(), kExportCaption);
        return;
    }
    TSequenceSelection selection(set.Names());
    TExportRun run(desk);
    std::vector<const TSequence*> taken;
    const std::string fileName = legacyFile.filename().string();
    while (!selection.Empty() && desk.Chooser.Show(selection, true)) {
        const int index = set.IndexOf(selection.SelectedSequenceName());
        if (index < 0) return;
        const TSequence& s = set.At(index);
        taken.push_back(&s);
        std::vector<std::byte> image;
        if (TFileStatus status = LegacyExportImage(taken, legacyFile, image); !status) {
            taken.pop_back();
            desk.Messages.ErrorBox(LegacyRefusal(status, s, taken.empty(), legacyFile),
                                   kExportCaption);
            continue;
        }
        const TExportFile file{
            fileName, [&image](const fs::path& path) { return WriteFileAtomically(path, image); }};
        if (!run.Write({file}, legacyFile.parent_path())) return;
    }
}
