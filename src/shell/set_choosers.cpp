#include "shell/set_choosers.h"

#include <QAbstractItemView>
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

std::filesystem::path ChosenFolder(QFileDialog& chooser) {
    UseOwnLook(chooser);
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    return Chosen(chooser);
}

// A folder just made and named is what the user means to choose; left
// alone, the name field stays empty and the folder around it is chosen.
void TakeNamedFolder(QFileDialog& chooser) {
    for (const char* name : {"listView", "treeView"}) {
        auto* view = chooser.findChild<QAbstractItemView*>(name);
        if (!view) continue;
        QObject::connect(view->itemDelegate(), &QAbstractItemDelegate::closeEditor, &chooser,
                         [&chooser, view] {
                             const QString folder = view->currentIndex().data().toString();
                             if (!folder.isEmpty()) chooser.selectFile(folder);
                         });
    }
}

} // namespace

std::filesystem::path ChooseSetFolderToOpen(QWidget* parent, const std::filesystem::path& start) {
    QFileDialog chooser(parent, "Open...", Native(start));
    chooser.setOption(QFileDialog::ReadOnly);
    return ChosenFolder(chooser);
}

// Its "Create New Folder" button makes the folder and lets the user type
// its name in place.
std::filesystem::path ChooseExportFolder(QWidget* parent, const std::filesystem::path& start) {
    QFileDialog chooser(parent, "Export into directory", Native(start));
    chooser.setObjectName("ExportFolderDlg");
    TakeNamedFolder(chooser);
    return ChosenFolder(chooser);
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

std::filesystem::path ChooseLegacyTemplate(QWidget* parent, const std::filesystem::path& start) {
    QFileDialog chooser(parent, "Seq", Native(start), "Sequence (*)");
    UseOwnLook(chooser);
    chooser.setFileMode(QFileDialog::ExistingFile);
    return Chosen(chooser);
}
