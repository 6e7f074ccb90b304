// The Export menu of the main window. The exports themselves, their
// messages and their files are the core's.
#include "shell/export_frm.h"
#include "shell/main_frm.h"

namespace fs = std::filesystem;

TExportDesk TMainFrm::ExportDesk(TSequenceChooser& chooser, TExportProgress& progress) {
    return {chooser,
            [this](const fs::path& start) { return services_.ChooseExportFolder(this, start); },
            *messages_, progress};
}

// Each export starts in the data folder, where the program keeps its files.
void TMainFrm::RunExport(TExportFormat format) {
    TExportFrm selection(this);
    const std::unique_ptr<TExportProgress> progress = services_.MakeExportProgress(this);
    const std::string separator(1, static_cast<char>(settings_.TabSeparateur));
    ExportSequences(set_, format, separator, folders_.Data, ExportDesk(selection, *progress));
}

void TMainFrm::Dexlan1Click() {
    RunExport(TExportFormat::Dexlan);
}

void TMainFrm::Spreadsheet1Click() {
    RunExport(TExportFormat::Spreadsheet);
}

void TMainFrm::UnifiedData1Click() {
    RunExport(TExportFormat::UnifiedData);
}

// Nothing to write into a template when the set is empty.
void TMainFrm::Seq1Click() {
    if (set_.Count() == 0) return;
    const fs::path legacyFile = services_.ChooseLegacyTemplate(this, sequenceFolder_);
    if (legacyFile.empty()) return;
    TExportFrm selection(this);
    const std::unique_ptr<TExportProgress> progress = services_.MakeExportProgress(this);
    ExportIntoLegacyFile(set_, legacyFile, ExportDesk(selection, *progress));
}
