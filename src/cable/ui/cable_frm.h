#pragma once

#include "cable/cable_editor.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <filesystem>
#include <functional>

enum class TCableFrmMode { New, Modify, View };

// Asks where to save the cable set: proposed is the file the chooser starts
// with; an empty answer means the user cancelled. Tests put a script here.
using TCableFileChooser = std::function<QString(QWidget* parent, const QString& proposed)>;

// The save chooser: "Cable set|*.cbl", ".cbl" added, asks before
// overwriting.
QString ChooseCableFile(QWidget* parent, const QString& proposed);

// The window in which a cable set is composed from library segments and
// saved. New starts from an empty set, Modify from a set read by the caller,
// View shows the cable set of a sequence without letting it change.
class TCableFrm : public QDialog {
public:
    TCableFrm(TCableFrmMode mode, std::filesystem::path cableFolder, const TCable& cable,
              TMessages& messages, QWidget* parent = nullptr,
              TCableFileChooser chooser = ChooseCableFile);

    const TCable& Cable() const { return editor_.Cable(); }

    void IncludeBtnClick();
    void ExcludeBtnClick();
    void AddEditSegBtnClick();
    void DeleteSegBtnClick();
    void OkBtnClick();

private:
    void BuildControls();
    QGroupBox* BuildCableGroup();
    QGroupBox* BuildSegmentGroup();
    QLayout* BuildIncludeColumn();
    QLayout* BuildButtonRow();
    void ApplyMode();
    void FillLists();
    int SelectedRow(const QTableWidget* list) const;

    TCableFrmMode mode_;
    std::filesystem::path cableFolder_;
    TMessages& messages_;
    TCableFileChooser chooser_;
    TCableEditor editor_;
    QLineEdit* cableEdt_ = nullptr;
    QTableWidget* cableSegLst_ = nullptr;
    QTableWidget* segmentStG_ = nullptr;
    QGroupBox* cableGroup_ = nullptr;
    QGroupBox* segmentGroup_ = nullptr;
    QPushButton* includeBtn_ = nullptr;
    QPushButton* excludeBtn_ = nullptr;
    QPushButton* okBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    QPushButton* closeBtn_ = nullptr;
    QPushButton* addEditSegBtn_ = nullptr;
    QPushButton* deleteSegBtn_ = nullptr;
    QLabel* libraryProblemLbl_ = nullptr;
};
