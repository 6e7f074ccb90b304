#pragma once

#include <filesystem>

class QWidget;

// The choosers of the set commands and the exports. Each returns an empty path when the
// user cancels.

// An existing folder for "Open...": no new folder can be made from it.
std::filesystem::path ChooseSetFolderToOpen(QWidget* parent, const std::filesystem::path& start);

// A new folder for "Save as...", its name typed by the user. The folder is
// not made here: an existing name comes back as chosen, so that the caller
// can say why it is refused.
std::filesystem::path ChooseNewSetFolder(QWidget* parent, const std::filesystem::path& start);

// A sequence file to add to the set.
std::filesystem::path ChooseSequenceFileToImport(QWidget* parent,
                                                 const std::filesystem::path& start);

// The folder an export writes into: an existing one, or a new one made with
// the chooser's new-folder button.
std::filesystem::path ChooseExportFolder(QWidget* parent, const std::filesystem::path& start);

// An existing legacy sequence file, whose header serves as template of the
// legacy export and which is overwritten.
std::filesystem::path ChooseLegacyTemplate(QWidget* parent, const std::filesystem::path& start);
