#include "sequence_frm.h"

#include "cable/cable_files.h"
#include "cable/ui/cable_frm.h"
#include "common/messages.h"
#include "common/numbers.h"
#include "common/ui/qt_text.h"
#include "create_sequence_frm.h"
#include "edit_level_frm.h"
#include "first_last_node_frm.h"
#include "graph_report_frame.h"
#include "model/dipole_lengths.h"
#include "model/generation_outcome.h"
#include "model/grid.h"
#include "model/layout_warnings.h"
#include "model/levels.h"
#include "model/texts.h"
#include "model/three_d_texts.h"
#include "sequence_parameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr float kSmallestSpacing = 0.001f;

QString Number(int n) {
    return QString::number(n);
}

// Generation stops quietly at a full table; the user must know that the end
// of the line is missing.
std::string TableFullText() {
    return "The quadripole table is full (" + std::to_string(kMaxQuadripoles) +
           " quadripoles): the rest of the line was not generated";
}

const char* const kStaleCountHint =
    "Made with other parameters than those shown: Create makes the quadripoles of these";

} // namespace

TSequenceFrm::TSequenceFrm(TSequence& record, bool isNew, bool editable,
                           TSequenceFrmContext context, QWidget* parent)
    : QDialog(parent), record_(record), working_(std::make_unique<TSequence>(record)),
      made_(std::make_unique<TSequence>(record)), grid_(GridSettingsOf(record)), madeGrid_(grid_),
      editable_(editable), hasGeometry_(record.HasArraySettings()), context_(std::move(context)) {
    setObjectName("SequenceFrm");
    setWindowTitle("Sequence");
    // Controls are made in reading order, which is their tab order.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildTitle());
    auto* columns = new QHBoxLayout;
    columns->addWidget(BuildGeometry(), 1);
    columns->addWidget(BuildAcquisition());
    layout->addLayout(columns);
    auto* buttons = BuildGenerationButtons();
    buttons->addStretch();
    buttons->addLayout(BuildDialogButtons());
    layout->addLayout(buttons);
    // The dialog follows what it shows: the other lengths and the warnings
    // come and go without leaving a gap behind.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ConnectHandlers();

    okBtn_->setEnabled(!isNew);
    ShowRecordedGridCounts();
    // An imported sequence has no geometry: only its title and acquisition.
    for (QWidget* control :
         std::initializer_list<QWidget*>{geometryGB_, cableLbl_, cableLst_, viewCable_})
        control->setVisible(hasGeometry_);
}

TSequenceFrm::~TSequenceFrm() = default;

void TSequenceFrm::SetNumber(QSpinBox* upDown, int value) {
    const QSignalBlocker quiet(upDown);
    upDown->setValue(value);
}

void TSequenceFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TSequenceFrm::FormShow() {
    nameEdt_->setFocus();
    for (QPushButton* button : {okBtn_, cancelBtn_, viewBtn_})
        button->setVisible(editable_);
    for (QPushButton* button : {createBtn_, rollAlongBtn_, moveAlongBtn_})
        button->setVisible(editable_ && hasGeometry_);
    closeBtn_->setVisible(!editable_);
    for (QWidget* control :
         std::initializer_list<QWidget*>{nameEdt_, cableLst_, geometryGB_, aquisitionSetUpGB_})
        control->setEnabled(editable_);
    otherSpacingBtn_->setVisible(TakesOtherLengths(working_->ArrayType));
    otherSpacingBtn_->setEnabled(false);
    FillCableList();
    ShowFirstLengthAvailable(working_->Spacing[0] > kSmallestSpacing);
    viewBtn_->setEnabled(working_->NbQuadripole != 0);
    loaded_ = true;
    ViewSequence();
}

void TSequenceFrm::ViewSequence() {
    loaded_ = false;
    ViewAcquisition();
    ViewGeometry();
    numberElectrodeSTxt_->setText(Number(working_->NbElectrode));
    ShowQuadripoleCount();
    threeDGridGB_->setVisible(IsGridArrayLine(arrayLst_->currentText().toStdString()));
    ViewGrid();
    loaded_ = true;
}

// The count is always the working copy's; greyed while those quadripoles no
// longer match the parameters on screen.
void TSequenceFrm::ShowQuadripoleCount() {
    nbQuadripoleLbl_->setText(Number(working_->NbQuadripole));
    for (QLabel* count : {nbQuadripoleLbl_, gridCountsLbl_}) {
        count->setEnabled(!stale_);
        count->setToolTip(stale_ ? kStaleCountHint : QString());
    }
}

void TSequenceFrm::ViewAcquisition() {
    TSequence& s = *working_;
    // A longer name read from a file is kept whole; only typing is limited.
    const QString title = Text(s.Title());
    nameEdt_->setMaxLength(std::max(kNameLength, int(title.size())));
    nameEdt_->setText(title);
    areaTxt_->setText(Text(ShortestDecimal(s.Area)));
    lineTxt_->setText(Text(ShortestDecimal(s.Line)));
    SetNumber(qMaxEdnUD_, s.QMax);
    if (s.StackMax < s.StackMin) s.StackMax = s.StackMin;
    SetNumber(stackMinEdnUD_, s.StackMin);
    SetNumber(stackMaxEdnUD_, s.StackMax);
    timeCB_->setCurrentIndex(timeCB_->findText(Number(s.Time)));
    ipModeRd_->setChecked(s.Mode != 0);
    resistivityRd_->setChecked(s.Mode == 0);
    const bool knownVmn = s.VmnRange >= 0 && s.VmnRange < vmnCB_->count();
    vmnCB_->setCurrentIndex(knownVmn ? s.VmnRange : -1);
}

void TSequenceFrm::ViewGeometry() {
    const TSequence& s = *working_;
    arrayLst_->setCurrentIndex(ArrayLineOf(s).value_or(-1));
    for (int length : {2, 1})
        spacingCB_[length]->setCurrentIndex(
            spacingCB_[length]->findText(Text(SpacingText(s, length, true))));
    spacing1Txt_->setText(Text(ShortestDecimal(s.Spacing[0])));
    if (s.Spacing[2] != 0) {
        SetChecked(dipoleLengthCb_[2], true);
        depthLevelTxt_[2]->setText(Number(LevelCount(s.LevelMask[2])));
    }
    if (s.Spacing[1] != 0) {
        SetChecked(dipoleLengthCb_[1], true);
        OtherSpacingBtnClick();
        depthLevelTxt_[1]->setText(Number(LevelCount(s.LevelMask[1])));
    }
    // A count stands for levels 1 to n; levels picked with gaps are only
    // shown, greyed.
    const uint32_t first = s.LevelMask[0];
    depth1UD_->setEnabled(LevelsFromOne(first) == LevelCount(first));
    SetNumber(depth1UD_, LevelCount(first));
    ShowLayoutWarnings();
}

// What an a above 0.001, or not, makes available. While a is being typed
// (not settled) a passing 0 only disables: the controls it would hide stay
// in place, so that the dialog does not fold up under the user's typing.
void TSequenceFrm::ShowFirstLengthAvailable(bool available, bool settled) {
    depthLevelBtn_[0]->setEnabled(available && editable_);
    EnableGeneration(available);
    otherSpacingBtn_->setEnabled(available);
    if (!available) viewBtn_->setEnabled(false);
    if (!available && !settled) return;
    for (QWidget* control :
         std::initializer_list<QWidget*>{depth1Lbl_, depth1UD_, depthLevelBtn_[0]})
        control->setVisible(available);
    if (!available) {
        otherSpacingGB_->hide();
        return;
    }
    if (!TakesOtherLengths(working_->ArrayType)) return;
    otherSpacingBtn_->show();
    // A second length still ticked comes back with the a that uses it.
    if (dipoleLengthCb_[1]->isChecked()) otherSpacingGB_->show();
}

// A grid is made whole: it is never continued, and the disabled buttons say
// why when pointed at.
void TSequenceFrm::EnableGeneration(bool available) {
    const bool grid = IsGrid(*working_);
    createBtn_->setEnabled(available && hasGeometry_);
    for (QPushButton* button : {rollAlongBtn_, moveAlongBtn_})
        button->setEnabled(available && hasGeometry_ && !grid);
    rollAlongBtn_->setToolTip(grid ? kGridContinuationText : kRollAlongHint);
    moveAlongBtn_->setToolTip(grid ? kGridContinuationText : kMoveAlongHint);
}

// The command line's warnings about where the electrodes of this cable set
// and a fall on the ground, shown before anything is generated.
void TSequenceFrm::ShowLayoutWarnings() {
    const TSequence& s = *working_;
    QStringList lines;
    if (hasGeometry_ && s.Spacing[0] > kSmallestSpacing && s.Cable.UsedSegmentCount() > 0)
        for (const std::string& warning : LayoutWarnings(s.Cable, s.Spacing[0]))
            lines << "Warning: " + Text(warning);
    spacingWarningLbl_->setText(lines.join('\n'));
    spacingWarningLbl_->setVisible(!lines.isEmpty());
}

// Whatever changes what Create would make leaves the quadripoles behind.
void TSequenceFrm::FollowChanges() {
    const bool gridChanged = IsGrid(*working_) && !SameGridSettings(grid_, madeGrid_);
    if (gridChanged || !SameGenerationInput(*working_, *made_)) SetStale();
}

// The quadripoles no longer match the parameters on screen: OK and View
// wait for the next generation.
void TSequenceFrm::SetStale() {
    viewBtn_->setEnabled(false);
    okBtn_->setEnabled(false);
    stale_ = true;
    ShowQuadripoleCount();
}

// Checking a box from the code runs its click handler, as a click does.
void TSequenceFrm::SetChecked(QCheckBox* box, bool checked) {
    box->setChecked(checked);
    if (box == dipoleLengthCb_[1])
        DipoleLength2CbClick();
    else
        DipoleLength3CbClick();
}

void TSequenceFrm::FillCableList() {
    const int remembered = cableLst_->currentIndex();
    cableLst_->clear();
    for (const std::string& name : CableSetNames(context_.CableFolder))
        cableLst_->addItem(Text(name));
    cableLst_->setCurrentIndex(-1);
    const std::string name = working_->Cable.Name();
    if (name.empty() || name == kNoName) return;
    cableLst_->setCurrentIndex(cableLst_->findText(Text(name), Qt::MatchFixedString));
    if (cableLst_->currentIndex() != remembered) CableLstChange();
}

void TSequenceFrm::CableLstChange() {
    if (!loaded_ || cableLst_->currentText().isEmpty()) return;
    const std::filesystem::path file =
        context_.CableFolder / (cableLst_->currentText().toStdString() + kCableExtension);
    TCable cable;
    if (TFileStatus status = ReadCableFile(file, cable); !status) {
        context_.Messages.ErrorBox(status.Error(), " Cable error");
        return;
    }
    working_->ChooseCableSet(cable);
    cableLst_->setToolTip(Text(CableHint(cable)));
    numberElectrodeSTxt_->setText(Number(working_->NbElectrode));
    ShowLayoutWarnings();
    FollowChanges();
}

void TSequenceFrm::ArrayLstChange() {
    if (!loaded_) return;
    const int line = SettledArrayLine(arrayLst_->currentIndex());
    arrayLst_->setCurrentIndex(line);
    const bool grid = IsGridArrayLine(arrayLst_->currentText().toStdString());
    threeDGridGB_->setVisible(grid);
    working_->GridLineX = grid ? grid_.Shape.Lines : 0;
    working_->GridLineY = grid ? grid_.Shape.NodesPerLine : 0;
    working_->ArrayType = ArrayTypeOfListIndex(line);
    ShowGridReadingsAvailable();
    EnableGeneration(working_->Spacing[0] > kSmallestSpacing);
    otherSpacingBtn_->show();
    if (!TakesOtherLengths(working_->ArrayType)) {
        SetChecked(dipoleLengthCb_[1], false);
        otherSpacingGB_->hide();
        otherSpacingBtn_->hide();
    }
    FollowChanges();
}

void TSequenceFrm::Spacing1TxtChange() {
    if (!loaded_) return;
    const std::optional<float> a = ReadSpacing(spacing1Txt_->text().toStdString());
    if (!a) {
        context_.Messages.Tell(kUnreadableNumber);
        otherSpacingBtn_->setEnabled(false);
        otherSpacingGB_->hide();
        return;
    }
    ApplySpacing(*a, true);
}

// The text a reads as this value. The stored a, and the lengths made from
// it, are only replaced by a different value: an a shown and read back
// unchanged keeps every bit of the record.
void TSequenceFrm::ApplySpacing(float a, bool settled) {
    const bool available = a > kSmallestSpacing;
    if (a != working_->Spacing[0]) {
        working_->Spacing[0] = a;
        if (available) ReadOtherLengths(true);
    }
    ShowFirstLengthAvailable(available, settled);
    ShowLayoutWarnings();
    // A default Max |K| follows a.
    maxKTxt_->setText(Text(MaxKText(*working_, grid_.Readings.MaxK)));
    FollowChanges();
}

// The lengths chosen in the lists, made anew from a new a; a list with no
// line chosen leaves its length as it is (unticking a length clears it).
void TSequenceFrm::ReadOtherLengths(bool newA) {
    TSequence& s = *working_;
    for (int length : {1, 2}) {
        const std::string line = spacingCB_[length]->currentText().toStdString();
        if (line.empty()) continue;
        s.Spacing[length] = newA ? LengthOfListLine(line, s.Spacing[0])
                                 : ChosenLength(line, s.Spacing[0], s.Spacing[length]);
    }
}

// A length chosen starts with the levels its level dialog would open on, so
// that Create makes quadripoles of it without a visit to "Levels...".
void TSequenceFrm::SeedChosenLengthLevels() {
    for (int length : {1, 2})
        if (working_->Spacing[length] > kSmallestSpacing) {
            working_->LevelMask[length] = SeededLevelMask(*working_, length);
            depthLevelTxt_[length]->setText(Number(LevelCount(working_->LevelMask[length])));
        }
}

void TSequenceFrm::Depth1NumChange() {
    if (!loaded_ || !depth1UD_->isEnabled()) return;
    const int n = ReadIntegerField(depth1UD_->text().toStdString(), 1, 1, kMaxLevels);
    working_->LevelMask[0] = LevelRange(1, n);
    SetNumber(depth1UD_, n);
    FollowChanges();
}

void TSequenceFrm::DepthLevelBtnClick(int length) {
    if (length == 0)
        Depth1NumChange();
    else
        working_->LevelMask[length] = SeededLevelMask(*working_, length);
    TEditLevelFrm levels(this, length, *working_, context_.Messages);
    if (context_.ShowHelpTopic) levels.ShowHelp = context_.ShowHelpTopic;
    levels.exec();
    FollowChanges();
    ViewSequence();
}

void TSequenceFrm::OtherSpacingBtnClick() {
    otherSpacingGB_->show();
    DipoleLength2CbClick();
    DipoleLength3CbClick();
}

void TSequenceFrm::SpeedButton6Click() {
    SetChecked(dipoleLengthCb_[1], false);
    otherSpacingGB_->hide();
    FollowChanges();
}

void TSequenceFrm::DipoleLength2CbClick() {
    const bool checked = ApplyLengthBox(1);
    dipoleLengthCb_[2]->setEnabled(checked);
    if (!checked) SetChecked(dipoleLengthCb_[2], false);
    SpacingCBChange();
}

void TSequenceFrm::DipoleLength3CbClick() {
    ApplyLengthBox(2);
    SpacingCBChange();
}

// A checked length box shows its length; an unchecked one drops the length
// and its levels. Returns whether the box is checked.
bool TSequenceFrm::ApplyLengthBox(int length) {
    const bool checked = dipoleLengthCb_[length]->isChecked();
    spacingGB_[length]->setVisible(checked);
    depthLevelBtn_[length]->setEnabled(checked && editable_ &&
                                       working_->Spacing[length] > kSmallestSpacing);
    if (!checked) {
        working_->Spacing[length] = 0;
        working_->LevelMask[length] = 0;
        depthLevelTxt_[length]->clear();
        spacingCB_[length]->setCurrentIndex(-1);
    }
    return checked;
}

void TSequenceFrm::SpacingCBChange() {
    if (!loaded_) return;
    TSequence& s = *working_;
    ReadOtherLengths(false);
    SeedChosenLengthLevels();
    for (int length : {1, 2})
        depthLevelBtn_[length]->setEnabled(editable_ && s.Spacing[length] > kSmallestSpacing);
    FollowChanges();
}

void TSequenceFrm::IntegerFieldChange(QSpinBox* upDown, int32_t& field) {
    if (!loaded_) return;
    field = ReadIntegerField(upDown->text().toStdString(), 0, upDown->minimum(), upDown->maximum());
    SetNumber(upDown, field);
}

void TSequenceFrm::DecimalFieldChange(QLineEdit* edit, float& field) {
    if (!loaded_) return;
    if (const std::optional<float> value = ReadDecimalField(edit->text().toStdString()))
        field = *value;
    else
        context_.Messages.Tell(kUnreadableNumber);
}

// The geometry is written at each change; collecting it again only catches
// what was left unread (an a still being typed). A sequence shown without an
// array line (a grid) keeps its array type.
bool TSequenceFrm::CollectGeometry() {
    if (!hasGeometry_) return true;
    if (cableLst_->currentIndex() < 0) {
        context_.Messages.ErrorBox("Enter a cable set name", " Cable error");
        return false;
    }
    if (arrayLst_->currentIndex() >= 0)
        working_->ArrayType = ArrayTypeOfListIndex(arrayLst_->currentIndex());
    Spacing1TxtChange();
    Depth1NumChange();
    CollectGrid();
    return true;
}

bool TSequenceFrm::CollectParameters() {
    const bool geometry = CollectGeometry();
    TSequence& s = *working_;
    DecimalFieldChange(lineTxt_, s.Line);
    DecimalFieldChange(areaTxt_, s.Area);
    IntegerFieldChange(qMaxEdnUD_, s.QMax);
    IntegerFieldChange(stackMinEdnUD_, s.StackMin);
    IntegerFieldChange(stackMaxEdnUD_, s.StackMax);
    if (s.StackMax < s.StackMin) s.StackMax = s.StackMin;
    s.SetTitle(nameEdt_->text().toStdString());
    if (const std::optional<int> time = ParseInteger(timeCB_->currentText().toStdString()))
        s.Time = *time;
    s.Mode = ipModeRd_->isChecked() ? 1 : 0;
    return geometry;
}

void TSequenceFrm::Generate(TElectrodesUsedMode mode) {
    if (!CollectParameters()) return;
    for (int length : {1, 2})
        if (dipoleLengthCb_[length]->isChecked() &&
            !(working_->Spacing[length] > kSmallestSpacing)) {
            context_.Messages.Tell(UnchosenLengthText(length));
            return;
        }
    const bool grid = IsGrid(*working_);
    if (grid && mode != emCreate) {
        context_.Messages.Tell(kGridContinuationText);
        return;
    }
    // Whatever the electrodes-used dialog ends with, OK waits for quadripoles.
    SetStale();
    SeedChosenLengthLevels();
    const auto before = std::make_unique<TSequence>(*working_);
    // The grid is the panel's: a record's counts out of range show, and are
    // made, as the panel brings them into range.
    if (grid) {
        working_->GridLineX = grid_.Shape.Lines;
        working_->GridLineY = grid_.Shape.NodesPerLine;
    }
    {
        TFirstLastNodeFrm electrodes(*working_, mode, context_.Set, context_.Messages, this);
        // A grid that cannot be made changes nothing, not even what the
        // electrodes-used dialog set.
        if (!electrodes.Execute() || !(grid ? MakeGrid() : MakeLine(mode))) {
            *working_ = *before;
            return;
        }
        *made_ = *working_;
        madeGrid_ = grid_;
        stale_ = false;
        okBtn_->setEnabled(true);
        viewBtn_->setEnabled(true);
        numberElectrodeSTxt_->setText(Number(working_->NbElectrode));
    }
    ViewSequence();
}

// A line is drawn as it is made; whatever it ends with is kept.
bool TSequenceFrm::MakeLine(TElectrodesUsedMode mode) {
    TCreateSequenceFrm creation(this, *working_, context_.Messages);
    creation.Chart()->SetSite(context_.Site);
    const bool reachedEnd = creation.Generate(mode != emCreate);
    if (const std::string reason = NoQuadripoleReason(*working_); !reason.empty())
        context_.Messages.Tell("No quadripole was made: " + reason);
    else if (!reachedEnd)
        context_.Messages.Tell(TableFullText());
    return true;
}

void TSequenceFrm::ViewBtnClick() {
    TCreateSequenceFrm creation(this, *working_, context_.Messages);
    creation.Chart()->SetSite(context_.Site);
    creation.View();
}

void TSequenceFrm::ViewCableClick() {
    TCableFrm cable(TCableFrmMode::View, context_.CableFolder, working_->Cable, context_.Messages,
                    this);
    cable.exec();
}

void TSequenceFrm::ShowHelp(int topic) {
    if (context_.ShowHelpTopic) context_.ShowHelpTopic(this, topic);
}

void TSequenceFrm::OkBtnClick() {
    if (working_->NbQuadripole == 0) {
        context_.Messages.ErrorBox("You must create at least one quadripole", "Sequence");
        return;
    }
    CollectParameters();
    record_ = *working_;
    accept();
}
