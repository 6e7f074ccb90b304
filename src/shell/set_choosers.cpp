#include "shell/set_choosers.h"

#include <QFileDialog>

namespace {

// The unified data files are read by the same import, so they are offered too.
const char* const kSequenceFileFilters = "Ordanix sequence (*.sqx);;Text sequence (*.txt);;"
                                         "Ordanix V1 (*.seq);;Unified data (*.ohm *.shm)";

QString Native(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Qt's own chooser on every desktop: the platform's may not let a folder be
// named that does not exist yet.
void UseOwnLook(QFileDialog& chooser) {
    chooser.setOption(QFileDialog::DontUseNativeDialog);
}

std::filesystem::path Chosen(QFileDialog& chooser) {
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return {};
    return chooser.selectedFiles().front().toStdString();
}

} // namespace

std::filesystem::path ChooseSetFolderToOpen(QWidget* parent, const std::filesystem::path& start) {
    QFileDialog chooser(parent, "Open...", Native(start));
    UseOwnLook(chooser);
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    chooser.setOption(QFileDialog::ReadOnly);
    return Chosen(chooser);
}

// A save chooser listing only folders: its name field takes a new name, and
// Save on an existing folder's name opens that folder, as a user browsing
// expects.
std::filesystem::path ChooseNewSetFolder(QWidget* parent, const std::filesystem::path& start) {
    QFileDialog chooser(parent, "Save as...", Native(start));
    UseOwnLook(chooser);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.setOption(QFileDialog::DontConfirmOverwrite);
    chooser.setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    chooser.setNameFilter("Directories (*)");
    chooser.setOption(QFileDialog::HideNameFilterDetails);
    chooser.setLabelText(QFileDialog::FileName, "New directory:");
    chooser.setLabelText(QFileDialog::Accept, "Create");
    return Chosen(chooser);
}

std::filesystem::path ChooseSequenceFileToImport(QWidget* parent,
                                                 const std::filesystem::path& start) {
    QFileDialog chooser(parent, "Open", Native(start), kSequenceFileFilters);
    UseOwnLook(chooser);
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setDefaultSuffix("sqx");
    return Chosen(chooser);
}
