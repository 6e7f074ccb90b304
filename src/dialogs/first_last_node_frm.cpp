/*
 * Builds the electrodes-used dialog and moves texts between its controls and a TElectrodesUsed
 * model that holds every value and rule. The constructor lays out the groups and shows or hides
 * them from the model's answers. FormShow then fills the sequence list and the numbers, and only
 * after that are the change handlers connected. Editing the first electrode or picking a sequence
 * asks the model, and ShowFirstElectrode copies every answer back into the controls. OK pushes the
 * remaining texts into the model and accepts only when the model returns no refusal text.
 */
#include "first_last_node_frm.h"

#include "common/messages.h"
#include "common/ui/help.h"
#include "common/ui/qt_text.h"
#include "files/sequence_set.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The number a spin box shows is typed in its own edit; that edit carries
// the edit's name so that the pair reads like the up-down and its buddy.
QSpinBox* NewUpDown(const char* upDownName, const char* editName, bool wraps) {
    auto* upDown = new QSpinBox;
    upDown->setObjectName(upDownName);
    upDown->findChild<QLineEdit*>()->setObjectName(editName);
    upDown->setWrapping(wraps);
    // Each keystroke would otherwise be clamped and skipped past gaps
    // before the number is complete.
    upDown->setKeyboardTracking(false);
    return upDown;
}

QLineEdit* NewEdit(const char* name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    return edit;
}

// Signals are blocked because setRange may clamp the current value, and valueChanged would then
// reach FirstElectrodeTxtChange, which calls ShowFirstElectrode and lands back here.
void SetRange(QSpinBox* upDown, TSpinRange range) {
    const QSignalBlocker quiet(upDown);
    upDown->setRange(range.Min, range.Max);
}

// QString::toInt gives 0 for a text that is not a whole number, and setValue then clamps that 0
// into the range already set.
void SetNumber(QSpinBox* upDown, const std::string& text) {
    const QSignalBlocker quiet(upDown);
    upDown->setValue(Text(text).toInt());
}

} // namespace

TFirstLastNodeFrm::TFirstLastNodeFrm(TSequence& workingCopy, TElectrodesUsedMode mode,
                                     const TSequenceSet& set, TMessages& messages, QWidget* parent)
    : QDialog(parent), model_(workingCopy, mode), set_(set), messages_(messages) {
    setObjectName("FirstLastNodeFrm");
    setWindowTitle("Electrodes used");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildElectrodesUsed());
    layout->addWidget(BuildFirstElectrodeCoordinates());
    layout->addWidget(BuildSetOfSequences());
    layout->addStretch();
    layout->addLayout(BuildButtons());
    // A fixed-size constraint makes the dialog shrink to what is visible, so a hidden group leaves
    // no gap.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    firstElectrodeGB_->setVisible(model_.CoordinatesShown());
    gridNoteLbl_->setText(Text(model_.GridNote()));
    // The note row shows only when the model gives a note text.
    gridNoteLbl_->setVisible(!gridNoteLbl_->text().isEmpty());
    numberElectrodeUD_->setEnabled(model_.NumberElectrodeEnabled());
    setOfSequenceGB_->setVisible(model_.SetOfSequenceShown());
    // Only a roll-along shares electrodes with the sequence it continues.
    overlappingLbl_->setVisible(mode == emRollAlong);
    // A continuation starts from the sequence it follows.
    if (model_.SetOfSequenceShown()) sequenceListBox_->setFocus();

    // This runs before the connects: the first addItem into the empty combo box makes item 0
    // current and emits currentIndexChanged, which would otherwise run SequenceListBoxChange(0)
    // while the list is still being filled.
    FormShow();
    connect(firstElectrodeUD_, &QSpinBox::valueChanged, this,
            &TFirstLastNodeFrm::FirstElectrodeTxtChange);
    connect(sequenceListBox_, &QComboBox::currentIndexChanged, this,
            &TFirstLastNodeFrm::SequenceListBoxChange);
}

// SequenceListBoxChange reads a list index as an index into set_, so the list must hold the
// model's names in the set's order.
void TFirstLastNodeFrm::FormShow() {
    model_.FormShow(set_.Names());
    for (const std::string& name : model_.SequenceNames())
        sequenceListBox_->addItem(Text(name));
    // No sequence is shown as chosen at first, matching continuedIndex_ of -1.
    sequenceListBox_->setCurrentIndex(-1);
    // The range goes in before the number, so the number is not clamped by the old range.
    SetRange(numberElectrodeUD_, model_.NumberElectrodeRange());
    SetNumber(numberElectrodeUD_, model_.NumberElectrodeText());
    ShowFirstElectrode();
}

QWidget* TFirstLastNodeFrm::BuildElectrodesUsed() {
    auto* box = new QGroupBox("electrodes used ");
    box->setObjectName("GroupBox1");
    firstElectrodeUD_ = NewUpDown("FirstElectrodeUD", "FirstElectrodeTxt", true);
    numberElectrodeUD_ = NewUpDown("NumberElectrodeUD", "NumberElectrodeTxt", false);
    overlappingLbl_ = new QLabel;
    overlappingLbl_->setObjectName("OverlappingLbl");
    gridNoteLbl_ = new QLabel;
    gridNoteLbl_->setObjectName("GridNoteLbl");
    gridNoteLbl_->setWordWrap(true);

    auto* form = new QFormLayout(box);
    form->addRow("# First electrode :", firstElectrodeUD_);
    form->addRow("Number of electrodes : ", numberElectrodeUD_);
    form->addRow(overlappingLbl_);
    form->addRow(gridNoteLbl_);
    return box;
}

QWidget* TFirstLastNodeFrm::BuildFirstElectrodeCoordinates() {
    firstElectrodeGB_ = new QGroupBox("First electrode coordinate");
    firstElectrodeGB_->setObjectName("FirstElectrodeGB");
    editX_ = NewEdit("EditX");
    editY_ = NewEdit("EditY");
    editZ_ = NewEdit("EditZ");

    auto* form = new QFormLayout(firstElectrodeGB_);
    form->addRow("X :", editX_);
    form->addRow("Y :", editY_);
    form->addRow("Z:", editZ_);
    return firstElectrodeGB_;
}

QWidget* TFirstLastNodeFrm::BuildSetOfSequences() {
    setOfSequenceGB_ = new QGroupBox("Set of sequences");
    setOfSequenceGB_->setObjectName("SetOfSequenceGB");
    sequenceListBox_ = new QComboBox;
    sequenceListBox_->setObjectName("SequenceListBox");
    sequenceListBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    edit1_ = NewEdit("Edit1");

    auto* form = new QFormLayout(setOfSequenceGB_);
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    form->addRow("Roll along on sequence :", sequenceListBox_);
    form->addRow("First electrode coordinate used :", edit1_);
    return setOfSequenceGB_;
}

QLayout* TFirstLastNodeFrm::BuildButtons() {
    okBtn_ = new QPushButton("OK");
    okBtn_->setObjectName("OkBtn");
    // As the default button, OK is what Enter presses.
    okBtn_->setDefault(true);
    auto* cancelBtn = new QPushButton("Cancel");
    cancelBtn->setObjectName("CancelBtn");
    auto* helpBtn = new QPushButton("Help");
    helpBtn->setObjectName("HelpBtn");
    connect(okBtn_, &QPushButton::clicked, this, &TFirstLastNodeFrm::OkBtnClick);
    // Cancel closes without going through OkBtnClick, so the model is never asked to accept.
    connect(cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpBtn, &QPushButton::clicked, this, &TFirstLastNodeFrm::HelpBtnClick);
    // The help key goes through the Help button, so both reach HelpBtnClick.
    AddHelpKey(this, [helpBtn] { helpBtn->click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okBtn_);
    buttons->addWidget(cancelBtn);
    buttons->addWidget(helpBtn);
    return buttons;
}

bool TFirstLastNodeFrm::Execute() {
    return exec() == QDialog::Accepted;
}

// Whatever the model decided about the first electrode: its range, number,
// coordinates, the overlap with the previous sequence and what is enabled.
void TFirstLastNodeFrm::ShowFirstElectrode() {
    // The range comes first, as in FormShow, so the model's number is clamped only by its own
    // range.
    SetRange(firstElectrodeUD_, model_.FirstElectrodeRange());
    SetNumber(firstElectrodeUD_, model_.FirstElectrodeText());
    firstElectrodeUD_->setEnabled(model_.FirstElectrodeEnabled());
    editX_->setText(Text(model_.EditXText()));
    editY_->setText(Text(model_.EditYText()));
    editZ_->setText(Text(model_.EditZText()));
    edit1_->setText(Text(model_.Edit1Text()));
    edit1_->setEnabled(model_.Edit1Enabled());
    overlappingLbl_->setText(Text(model_.OverlappingText()));
    // The model decides whether OK can be pressed after each change of the first electrode or of
    // the continued sequence.
    okBtn_->setEnabled(model_.OkEnabled());
}

// The spin box's text, not its value, goes to the model, which does its own reading. With keyboard
// tracking off, this runs on an arrow step, on Enter or when focus leaves, not at every keystroke.
void TFirstLastNodeFrm::FirstElectrodeTxtChange() {
    model_.FirstElectrodeTxtChange(firstElectrodeUD_->text().toStdString());
    ShowFirstElectrode();
}

// A sequence offering no roll-along start changes nothing, so the list goes
// back to the one still in force: OK must continue the sequence it shows.
void TFirstLastNodeFrm::SequenceListBoxChange(int index) {
    // Index -1 comes from a list with nothing chosen; it is treated like a refused sequence, with
    // no message, and the list goes back to continuedIndex_.
    const bool listed = index >= 0 && index < set_.Count();
    // The model returns true when the sequence offers a start to continue from; only then does
    // continuedIndex_ move.
    if (listed && model_.SequenceListBoxChange(set_.At(index))) {
        continuedIndex_ = index;
        ShowFirstElectrode();
        return;
    }
    // A refused sequence is explained only when the model gives a non-empty reason.
    if (listed)
        if (const std::string reason = TElectrodesUsed::NoContinuationReason(set_.At(index));
            !reason.empty())
            messages_.Tell(reason);
    // Signals are blocked so that putting the list back does not call this handler again; with
    // continuedIndex_ at -1 the list shows nothing chosen.
    const QSignalBlocker quiet(sequenceListBox_);
    sequenceListBox_->setCurrentIndex(continuedIndex_);
}

void TFirstLastNodeFrm::OkBtnClick() {
    // A number still being typed counts as typed.
    firstElectrodeUD_->interpretText();
    numberElectrodeUD_->interpretText();
    model_.SetCoordinateTexts(editX_->text().toStdString(), editY_->text().toStdString(),
                              editZ_->text().toStdString());
    model_.SetEdit1Text(edit1_->text().toStdString());
    // The number of electrodes is read only here, as text, after interpretText has committed it.
    model_.SetNumberElectrodeText(numberElectrodeUD_->text().toStdString());
    // An empty string means the model accepted the values; any other text is the reason shown.
    const std::string refused = model_.OkBtnClick();
    if (!refused.empty()) {
        messages_.Tell(refused);
        return;
    }
    // The number shown is the model's, which may differ from what was typed, and it is set with
    // signals blocked.
    SetNumber(numberElectrodeUD_, model_.NumberElectrodeText());
    accept();
}

void TFirstLastNodeFrm::HelpBtnClick() {
    // The model picks the help topic.
    ShowHelpTopic(this, model_.HelpTopic());
}
