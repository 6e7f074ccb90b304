/*
 * Builds the Qt cable set dialog and forwards each button to a TCableEditor, which holds the cable
 * set and the library rules. After each command the two tables are refilled from the editor, so
 * table rows map one to one onto the editor's used segments and available rows. View mode hides
 * the editing buttons and disables both groups. OK saves through PrepareSave, the file chooser
 * given at construction and SaveTo, and it closes the dialog only when the file was written.
 */
#include "cable_frm.h"

#include "cable/cable_files.h"
#include "common/ui/help.h"
#include "create_modify_seg_frm.h"
#include "dialog_button.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kCableHelpTopic = 300;
// The column order must match the order in which Fill reads the TSegmentRow fields.
const QStringList kColumns = {"Name", "First", "Last", "Spacing", "Rev"};

QTableWidget* SegmentList(const char* name) {
    auto* list = new QTableWidget(0, static_cast<int>(kColumns.size()));
    list->setObjectName(name);
    list->setHorizontalHeaderLabels(kColumns);
    list->verticalHeader()->hide();
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are read-only; segments are changed only through the segment editor dialog.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setShowGrid(true);
    // The name column takes the spare width, and the other columns fit their text.
    list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < kColumns.size(); ++column)
        list->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    return list;
}

void Fill(QTableWidget* list, const TSegment* first, const TSegment* last) {
    // The row count is set before the items, so each setItem lands in an existing row and rows
    // left over from a longer list are dropped.
    list->setRowCount(static_cast<int>(last - first));
    for (int row = 0; first != last; ++first, ++row) {
        const TSegmentRow texts = RowOf(*first);
        int column = 0;
        for (const std::string* text :
             {&texts.Name, &texts.First, &texts.Last, &texts.Spacing, &texts.Rev})
            list->setItem(row, column++, new QTableWidgetItem(QString::fromStdString(*text)));
    }
    // A refreshed list has no row chosen, so the next command asks for one.
    list->setCurrentItem(nullptr);
    list->clearSelection();
}

QWidget* Labelled(const QString& caption, QWidget* control) {
    auto* label = new QLabel(caption);
    label->setBuddy(control);
    return label;
}

} // namespace

// An empty string means the choice was cancelled; otherwise the first selected path is returned,
// with "cbl" added by the dialog when no suffix was typed.
QString ChooseCableFile(QWidget* parent, const QString& proposed) {
    QFileDialog chooser(parent);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setNameFilter("Cable set (*.cbl)");
    chooser.setDefaultSuffix("cbl");
    chooser.selectFile(proposed);
    return chooser.exec() == QDialog::Accepted ? chooser.selectedFiles().value(0) : QString();
}

TCableFrm::TCableFrm(TCableFrmMode mode, std::filesystem::path cableFolder, const TCable& cable,
                     TMessages& messages, QWidget* parent, TCableFileChooser chooser)
    : QDialog(parent), mode_(mode), cableFolder_(cableFolder), messages_(messages),
      chooser_(std::move(chooser)), editor_(cableFolder, cable, messages) {
    setObjectName("CableFrm");
    setWindowTitle("Cable set");
    resize(760, 420);
    // The controls must exist before ApplyMode and FillLists touch them, and the library is read
    // before the lists are first filled.
    BuildControls();
    ApplyMode();
    editor_.Refresh();
    FillLists();
    cableEdt_->setText(QString::fromStdString(editor_.Cable().Name()));
}

void TCableFrm::BuildControls() {
    auto* lists = new QHBoxLayout;
    lists->addWidget(BuildCableGroup(), 1);
    lists->addLayout(BuildIncludeColumn());
    lists->addWidget(BuildSegmentGroup(), 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(BuildButtonRow());
    // Only this chain is set: name, used list, Include, Exclude, available list.
    setTabOrder(cableEdt_, cableSegLst_);
    setTabOrder(cableSegLst_, includeBtn_);
    setTabOrder(includeBtn_, excludeBtn_);
    setTabOrder(excludeBtn_, segmentStG_);
}

QGroupBox* TCableFrm::BuildCableGroup() {
    cableGroup_ = new QGroupBox(" Cable set ");
    cableGroup_->setObjectName("GroupBox1");
    cableEdt_ = new QLineEdit;
    cableEdt_->setObjectName("CableEdt");
    cableEdt_->setMaxLength(40);
    cableSegLst_ = SegmentList("CableSegLst");
    auto* layout = new QVBoxLayout(cableGroup_);
    layout->addWidget(Labelled("Cable set name :", cableEdt_));
    layout->addWidget(cableEdt_);
    layout->addWidget(Labelled("List of segments used :", cableSegLst_));
    layout->addWidget(cableSegLst_, 1);
    return cableGroup_;
}

QLayout* TCableFrm::BuildIncludeColumn() {
    includeBtn_ = DialogButton("Include", "IncludeBtn", "Include selected segment");
    excludeBtn_ = DialogButton("Exclude", "ExcludeBtn", "Exclude selected segment");
    connect(includeBtn_, &QPushButton::clicked, this, &TCableFrm::IncludeBtnClick);
    connect(excludeBtn_, &QPushButton::clicked, this, &TCableFrm::ExcludeBtnClick);
    auto* column = new QVBoxLayout;
    column->addStretch();
    column->addWidget(includeBtn_);
    column->addWidget(excludeBtn_);
    column->addStretch();
    return column;
}

QGroupBox* TCableFrm::BuildSegmentGroup() {
    segmentGroup_ = new QGroupBox("Available Segments");
    segmentGroup_->setObjectName("GroupBox2");
    segmentStG_ = SegmentList("SegmentStG");
    addEditSegBtn_ = DialogButton("Create / Modify", "AddEditSegBtn", "Add or Edit a segment");
    deleteSegBtn_ = DialogButton("Delete", "DeleteSegBtn", "Delete the selected segment");
    connect(addEditSegBtn_, &QPushButton::clicked, this, &TCableFrm::AddEditSegBtnClick);
    connect(deleteSegBtn_, &QPushButton::clicked, this, &TCableFrm::DeleteSegBtnClick);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addEditSegBtn_);
    buttons->addWidget(deleteSegBtn_);
    buttons->addStretch();
    // The notice stays hidden until FillLists finds the library unreadable.
    libraryProblemLbl_ = new QLabel(
        "Segments.org could not be read: segments cannot be created, changed or deleted.");
    libraryProblemLbl_->setObjectName("LibraryProblemLbl");
    libraryProblemLbl_->setWordWrap(true);
    libraryProblemLbl_->hide();
    auto* layout = new QVBoxLayout(segmentGroup_);
    layout->addWidget(segmentStG_, 1);
    layout->addWidget(libraryProblemLbl_);
    layout->addLayout(buttons);
    return segmentGroup_;
}

QLayout* TCableFrm::BuildButtonRow() {
    okBtn_ = DialogButton("OK", "OkBtn");
    cancelBtn_ = DialogButton("Cancel", "CancelBtn");
    closeBtn_ = DialogButton("Close", "CloseBtn");
    auto* helpBtn = DialogButton("Help", "BitBtn1");
    connect(okBtn_, &QPushButton::clicked, this, &TCableFrm::OkBtnClick);
    // Cancel and Close both reject; only OK accepts, and only after a successful save.
    connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
    connect(closeBtn_, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpBtn, &QPushButton::clicked, this, [this] { ShowHelpTopic(this, kCableHelpTopic); });
    // The help key clicks the Help button, so both reach the topic the same way.
    AddHelpKey(this, [helpBtn] { helpBtn->click(); });
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : {okBtn_, cancelBtn_, closeBtn_, helpBtn})
        row->addWidget(button);
    return row;
}

// Viewing a sequence's cable set changes nothing: what could change it is
// hidden or disabled, the include buttons with it.
void TCableFrm::ApplyMode() {
    // In view mode FillLists may still enable the create and delete buttons, but they stay hidden
    // and inside the disabled group.
    const bool view = mode_ == TCableFrmMode::View;
    okBtn_->setVisible(!view);
    cancelBtn_->setVisible(!view);
    closeBtn_->setVisible(view);
    addEditSegBtn_->setVisible(!view);
    deleteSegBtn_->setVisible(!view);
    for (QWidget* control :
         std::initializer_list<QWidget*>{cableGroup_, segmentGroup_, includeBtn_, excludeBtn_})
        control->setEnabled(!view);
}

void TCableFrm::FillLists() {
    const TCable& cable = editor_.Cable();
    // Only the packed used slots are listed, so row i is Segments[i], the index Exclude expects.
    Fill(cableSegLst_, cable.Segments, cable.Segments + cable.UsedSegmentCount());
    const std::vector<TSegment>& available = editor_.Available();
    Fill(segmentStG_, available.data(), available.data() + available.size());
    const bool editable = editor_.CanEditLibrary();
    // Library edits are blocked while the library cannot be read, and Exclude still works since it
    // changes only the cable set.
    addEditSegBtn_->setEnabled(editable);
    deleteSegBtn_->setEnabled(editable);
    libraryProblemLbl_->setVisible(!editable);
}

int TCableFrm::SelectedRow(const QTableWidget* list) const {
    // With single selection there is at most one row; -1 when there is none, which the editor
    // answers with "Item not Selected" or by doing nothing.
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TCableFrm::IncludeBtnClick() {
    editor_.Include(SelectedRow(segmentStG_));
    FillLists();
}

void TCableFrm::ExcludeBtnClick() {
    editor_.Exclude(SelectedRow(cableSegLst_));
    FillLists();
}

void TCableFrm::AddEditSegBtnClick() {
    const int row = SelectedRow(segmentStG_);
    // The same row goes to SegmentToEdit and ApplyEdit, so Modify replaces the row that was
    // opened.
    TCreateModifySegFrm segmentFrm(editor_.SegmentToEdit(row), messages_, this);
    segmentFrm.exec();
    // The edit is passed on whatever the dialog's result; ApplyEdit itself ignores Cancel.
    editor_.ApplyEdit(segmentFrm.Segment(), segmentFrm.Result(), row);
    FillLists();
}

void TCableFrm::DeleteSegBtnClick() {
    editor_.DeleteAvailable(SelectedRow(segmentStG_));
    FillLists();
}

void TCableFrm::OkBtnClick() {
    switch (editor_.PrepareSave(cableEdt_->text().toStdString())) {
    case TCableSaveStep::KeepOpen:
        // The name was refused and already reported, so the window stays open.
        return;
    case TCableSaveStep::CloseWithoutSaving:
        // A set with no used segments is dropped without asking for a file.
        reject();
        return;
    case TCableSaveStep::ChooseFile:
        break;
    }
    // The proposed file is the cable folder joined with the stored name, with no extension of its
    // own.
    const QString proposed = QString::fromStdString((cableFolder_ / Cable().Name()).string());
    const QString file = chooser_(this, proposed);
    // An empty answer means the choice was cancelled, and a failed write has already been reported
    // by SaveTo; either way the dialog stays open.
    if (!file.isEmpty() && editor_.SaveTo(file.toStdString())) accept();
}
