/*
 * Builds the widgets of the sequence dialog and wires their signals to its handlers. Each Build
 * method creates its controls, stores them in the members and lays them out, and the geometry
 * group nests the other-spacing and 3D grid groups inside it. The spacing warning, the grid
 * counts, the other-spacing group, the second and third length groups and the grid group all start
 * hidden. The Build methods must run before ConnectHandlers, which connects to the controls they
 * stored. Handlers that write straight into the working copy do nothing until loaded_ is set, so
 * filling the controls from the record does not write back into it.
 */
#include "cable/ui/dialog_button.h"
#include "common/numbers.h"
#include "common/ui/help.h"
#include "common/ui/qt_text.h"
#include "model/sequence.h"
#include "model/texts.h"
#include "model/three_d_texts.h"
#include "sequence_frm.h"
#include "sequence_parameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <string>

namespace {

// An integer field takes any whole number typed and brings it into its
// range when it is left: 300 typed as a stack count becomes 249, where a plain
// spin box would refuse the last digit and keep 30; an emptied field counts
// as its fallback.
class TClampingUpDown : public QSpinBox {
public:
    // The spin box's own check decides first. Only text it would reject, but which ParseInteger
    // still reads as a whole number, is kept as Intermediate, so "300" stays in the edit while
    // typing and is brought into range when the field is left.
    QValidator::State validate(QString& input, int& pos) const override {
        const QValidator::State state = QSpinBox::validate(input, pos);
        if (state != QValidator::Invalid) return state;
        return ParseInteger(input.toStdString()) ? QValidator::Intermediate : QValidator::Invalid;
    }
    // QAbstractSpinBox calls this on Intermediate text when editing ends; the minimum is passed as
    // both the fallback and the lower bound.
    void fixup(QString& input) const override {
        // Every field's fallback (0, or 1 for the level count) clamps to its minimum.
        input =
            QString::number(ReadIntegerField(input.toStdString(), minimum(), minimum(), maximum()));
    }
};

// An edit with its up-down is one spin box; its edit keeps the edit's name.
QSpinBox* NewUpDown(const char* upDownName, const char* editName, int lowest, int highest) {
    auto* upDown = new TClampingUpDown;
    upDown->setObjectName(upDownName);
    upDown->findChild<QLineEdit*>()->setObjectName(editName);
    upDown->setRange(lowest, highest);
    // With wrapping, stepping up from the highest value goes to the lowest, for example from
    // kMaxLevels back to 1 depth level.
    upDown->setWrapping(true);
    return upDown;
}

QComboBox* NewList(const char* name) {
    auto* list = new QComboBox;
    list->setObjectName(name);
    return list;
}

// Items are added in the order of lines, so an item's index is its position in lines; the Vmn list
// relies on this when it stores the index as VmnRange.
template <class Lines> void AddLines(QComboBox* list, const Lines& lines) {
    for (const auto& line : lines)
        list->addItem(Text(std::string(line)));
}

QLabel* NewText(const char* name) {
    auto* text = new QLabel;
    text->setObjectName(name);
    // Counts can be selected and copied but not edited.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return text;
}

// A caption whose mnemonic moves to the control it names.
QLabel* Caption(const QString& text, QWidget* control) {
    auto* caption = new QLabel(text);
    // The buddy makes the caption's & letter move focus to the control.
    caption->setBuddy(control);
    return caption;
}

QGroupBox* NewGroup(const QString& title, const char* name) {
    auto* group = new QGroupBox(title);
    group->setObjectName(name);
    return group;
}

} // namespace

QWidget* TSequenceFrm::BuildTitle() {
    nameEdt_ = new QLineEdit;
    nameEdt_->setObjectName("NameEdt");
    // The name is cut at kNameLength (24) characters as it is typed.
    nameEdt_->setMaxLength(kNameLength);
    nbQuadripoleLbl_ = NewText("NbQuadripoleLbl");
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameEdt_, 1);
    nameRow->addSpacing(12);
    nameRow->addWidget(new QLabel("Quadripoles :"));
    nameRow->addWidget(nbQuadripoleLbl_);

    cableLst_ = NewList("CableLst");
    // The list widens to its longest cable set name.
    cableLst_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    viewCable_ = DialogButton("View...", "ViewCable", "View cable set");
    numberElectrodeSTxt_ = NewText("NumberElectrodeSTxt");
    auto* cableRow = new QHBoxLayout;
    cableRow->addWidget(cableLst_, 1);
    cableRow->addWidget(viewCable_);
    cableRow->addSpacing(12);
    cableRow->addWidget(new QLabel("Electrodes :"));
    cableRow->addWidget(numberElectrodeSTxt_);
    // Room for the largest counts, so that the rows do not shift as they change.
    for (QLabel* count : {nbQuadripoleLbl_, numberElectrodeSTxt_})
        count->setMinimumWidth(count->fontMetrics().horizontalAdvance("16000"));

    auto* title = new QWidget;
    auto* form = new QFormLayout(title);
    // Zero margins keep the title rows in line with the group boxes below, which the outer layout
    // already spaces.
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(Caption("&Name :", nameEdt_), nameRow);
    cableLbl_ = Caption("&Cable set :", cableLst_);
    // The cable caption is kept in a member, unlike the name caption, so other methods can reach
    // it.
    cableLbl_->setObjectName("CableLbl");
    form->addRow(cableLbl_, cableRow);
    return title;
}

QWidget* TSequenceFrm::BuildGeometry() {
    geometryGB_ = NewGroup("Geometry parameters ", "GeometryGB");
    arrayLst_ = NewList("ArrayLst");
    AddLines(arrayLst_, kArrayListLines);
    auto* arrayHelp = DialogButton("?", "SpeedButton1", "Help on array type");
    // The lambda keeps the topic, so the shared ShowHelp serves every help button.
    connect(arrayHelp, &QPushButton::clicked, this, [this] { ShowHelp(kArrayTypesHelpTopic); });
    auto* arrayRow = new QHBoxLayout;
    arrayRow->addWidget(arrayLst_, 1);
    arrayRow->addWidget(arrayHelp);

    spacing1Txt_ = new QLineEdit;
    spacing1Txt_->setObjectName("Spacing1Txt");
    // Depth levels run from 1 to kMaxLevels.
    depth1UD_ = NewUpDown("Depth1UD", "Depth1Num", 1, kMaxLevels);
    depthLevelBtn_[0] = DialogButton("Levels...", "DepthLevel1Btn", "Edit depth level");
    auto* depthRow = new QHBoxLayout;
    depthRow->addWidget(depth1UD_);
    depthRow->addWidget(depthLevelBtn_[0]);
    depthRow->addStretch();
    spacingWarningLbl_ = NewText("SpacingWarningLbl");
    spacingWarningLbl_->setWordWrap(true);
    // Hidden until a spacing needs a warning.
    spacingWarningLbl_->hide();
    otherSpacingBtn_ = DialogButton("Other spacing", "OtherSpacingBtn");
    auto* otherRow = new QHBoxLayout;
    otherRow->addWidget(otherSpacingBtn_);
    otherRow->addStretch();

    auto* form = new QFormLayout(geometryGB_);
    form->addRow(Caption("&Array type :", arrayLst_), arrayRow);
    form->addRow(Caption("&Spacing a (m) :", spacing1Txt_), spacing1Txt_);
    form->addRow(spacingWarningLbl_);
    depth1Lbl_ = Caption("&Depth levels :", depth1UD_);
    form->addRow(depth1Lbl_, depthRow);
    // An empty caption puts the button in the field column, under the controls above it.
    form->addRow(QString(), otherRow);
    // The other-spacing and grid groups are built here as full-width rows, so their members exist
    // before ConnectHandlers runs.
    form->addRow(BuildOtherSpacing());
    form->addRow(BuildGrid());
    return geometryGB_;
}

QWidget* TSequenceFrm::BuildLengthGroup(int length) {
    // Only lengths 1 and 2 get a group here; length 0 uses depth1UD_ and depthLevelBtn_[0] in the
    // geometry form, so spacingGB_[0], spacingCB_[0] and depthLevelTxt_[0] stay null.
    const bool second = length == 1;
    spacingGB_[length] = NewGroup({}, second ? "Spacing2GB" : "Spacing3GB");
    spacingCB_[length] = NewList(second ? "Spacing2CB" : "Spacing3CB");
    for (const std::string& line : LengthListLines(length))
        spacingCB_[length]->addItem(Text(line));
    // No spacing is selected at first; activated fires only on a user's choice, so setting the
    // index in code runs no handler.
    spacingCB_[length]->setCurrentIndex(-1);
    depthLevelTxt_[length] = NewText(second ? "DepthLevel2Txt" : "DepthLevel3Txt");
    depthLevelBtn_[length] =
        DialogButton("Levels...", second ? "DepthLevel2Btn" : "DepthLevel3Btn", "Edit depth level");
    auto* row = new QHBoxLayout(spacingGB_[length]);
    row->addWidget(spacingCB_[length]);
    row->addWidget(new QLabel("Levels :"));
    row->addWidget(depthLevelTxt_[length], 1);
    row->addWidget(depthLevelBtn_[length]);
    spacingGB_[length]->hide();
    return spacingGB_[length];
}

QWidget* TSequenceFrm::BuildOtherSpacing() {
    otherSpacingGB_ = NewGroup("Other spacing", "OtherSpacingGB");
    auto* layout = new QVBoxLayout(otherSpacingGB_);
    dipoleLengthCb_[1] = new QCheckBox("Second length");
    dipoleLengthCb_[1]->setObjectName("DipoleLength2Cb");
    layout->addWidget(dipoleLengthCb_[1]);
    layout->addWidget(BuildLengthGroup(1));
    dipoleLengthCb_[2] = new QCheckBox("Third length");
    dipoleLengthCb_[2]->setObjectName("DipoleLength3Cb");
    // The third length starts disabled.
    dipoleLengthCb_[2]->setEnabled(false);
    layout->addWidget(dipoleLengthCb_[2]);
    layout->addWidget(BuildLengthGroup(2));
    auto* close = DialogButton("Close", "SpeedButton6", "Close the other spacing");
    connect(close, &QPushButton::clicked, this, &TSequenceFrm::SpeedButton6Click);
    layout->addWidget(close, 0, Qt::AlignRight);
    // Hidden until the Other spacing button shows it.
    otherSpacingGB_->hide();
    return otherSpacingGB_;
}

QWidget* TSequenceFrm::BuildGrid() {
    threeDGridGB_ = NewGroup("3D Grid", "ThreeDGridGB");
    // Both grid counts run from kMinGridLines to kMaxGridLines, wrapping like every up-down made
    // here.
    lineGridXUD_ = NewUpDown("LineGridXUD", "LineGridXTxt", kMinGridLines, kMaxGridLines);
    lineGridXUD_->setToolTip("Parallel lines of the grid, laid one after the other along the "
                             "cable");
    lineGridYUD_ = NewUpDown("LineGridYUD", "LineGridYTxt", kMinGridLines, kMaxGridLines);
    lineGridYUD_->setToolTip("Consecutive nodes of the cable set on each line");
    lineSpacingTxt_ = new QLineEdit;
    lineSpacingTxt_->setObjectName("LineSpacingTxt");
    lineSpacingTxt_->setToolTip("Distance between neighbouring lines");
    gridLayoutCB_ = NewList("GridLayoutCB");
    AddLines(gridLayoutCB_, kGridLayoutNames);
    gridLayoutCB_->setToolTip("Snake: one cable laid to and fro, every other line running back");
    auto* form = new QFormLayout(threeDGridGB_);
    form->addRow(Caption("Lines :", lineGridXUD_), lineGridXUD_);
    form->addRow(Caption("Nodes per line :", lineGridYUD_), lineGridYUD_);
    form->addRow(Caption("Line spacing (m) :", lineSpacingTxt_), lineSpacingTxt_);
    form->addRow(Caption("Layout :", gridLayoutCB_), gridLayoutCB_);
    AddGridReadings(form);
    gridCountsLbl_ = NewText("GridCountsLbl");
    gridCountsLbl_->setWordWrap(true);
    gridCountsLbl_->hide();
    form->addRow(gridCountsLbl_);
    // Hidden until the chosen array calls for a grid.
    threeDGridGB_->hide();
    return threeDGridGB_;
}

// Which readings the grid gets besides those along its lines.
void TSequenceFrm::AddGridReadings(QFormLayout* form) {
    acrossLinesCb_ = new QCheckBox("Across the lines");
    acrossLinesCb_->setObjectName("AcrossLinesCb");
    acrossLinesCb_->setToolTip("The array also along every column, with the line spacing as a");
    // A potential dipole can be at most kMaxGridLines - 1 lines from its current dipole, and 0
    // turns between-line readings off.
    betweenLinesUD_ = NewUpDown("BetweenLinesUD", "BetweenLinesTxt", 0, kMaxGridLines - 1);
    // Without wrapping, stepping down from 0 stays at 0 instead of jumping to the farthest
    // distance.
    betweenLinesUD_->setWrapping(false);
    betweenLinesUD_->setToolTip("Dipole dipole only: current dipole on one line, potential "
                                "dipole on a line up to this many lines further; 0: none");
    maxKTxt_ = new QLineEdit;
    maxKTxt_->setObjectName("MaxKTxt");
    maxKTxt_->setToolTip("A between-line reading whose geometric factor is larger is left out");
    auto* betweenRow = new QHBoxLayout;
    betweenRow->addWidget(betweenLinesUD_);
    betweenRow->addWidget(new QLabel("lines apart"));
    betweenRow->addStretch();
    form->addRow(QString(), acrossLinesCb_);
    form->addRow(Caption("Between lines, up to :", betweenLinesUD_), betweenRow);
    form->addRow(Caption("Max |K| :", maxKTxt_), maxKTxt_);
}

QWidget* TSequenceFrm::BuildAcquisition() {
    aquisitionSetUpGB_ = NewGroup("Acquisition set up", "AquisitionSetUpGB");
    qMaxEdnUD_ = NewUpDown("QMaxEdnUD", "QMaxEdn", 0, 100);
    // Stacks run from 0 to 249, the bound the clamping class brings a typed 300 down to.
    stackMinEdnUD_ = NewUpDown("StackMinUD", "StackMinEdn", 0, 249);
    stackMaxEdnUD_ = NewUpDown("StackMaxUD", "StackMaxEdn", 0, 249);
    // Defaults of 3 and 6 stacks until the record's values are shown.
    stackMinEdnUD_->setValue(3);
    stackMaxEdnUD_->setValue(6);
    timeCB_ = NewList("TimeCB");
    // Each item shows a time in ms as a number; the list's handler parses that text back into an
    // integer.
    for (int time : kTimeLines)
        timeCB_->addItem(QString::number(time));
    resistivityRd_ = new QRadioButton("Rho mode :");
    resistivityRd_->setObjectName("ResistivityRd");
    // Resistivity is checked by default; the two radio buttons share a parent and so exclude each
    // other.
    resistivityRd_->setChecked(true);
    ipModeRd_ = new QRadioButton("Rho and Ip mode :");
    ipModeRd_->setObjectName("IpModeRd");
    vmnCB_ = NewList("VmnCB");
    AddLines(vmnCB_, kVmnRangeLines);
    // Area and line start as "0".
    areaTxt_ = new QLineEdit("0");
    areaTxt_->setObjectName("AreaTxt");
    lineTxt_ = new QLineEdit("0");
    lineTxt_->setObjectName("LineTxt");

    auto* form = new QFormLayout(aquisitionSetUpGB_);
    // These rows are captioned by plain strings, so they have no buddy and no mnemonic.
    form->addRow("Q max (%) :", qMaxEdnUD_);
    form->addRow("Stack min :", stackMinEdnUD_);
    form->addRow("Stack max :", stackMaxEdnUD_);
    form->addRow("Time (ms) :", timeCB_);
    form->addRow(resistivityRd_);
    form->addRow(ipModeRd_);
    form->addRow("Vmn / Vab Request :", vmnCB_);
    form->addRow("Area / Latitude:", areaTxt_);
    form->addRow("Line / Longitude :", lineTxt_);
    return aquisitionSetUpGB_;
}

QBoxLayout* TSequenceFrm::BuildGenerationButtons() {
    createBtn_ = DialogButton("C&reate", "CreateBtn", "Create sequence");
    rollAlongBtn_ = DialogButton("R&oll along", "RollAlongBtn", kRollAlongHint);
    moveAlongBtn_ = DialogButton("&Move along", "MoveAlongBtn", kMoveAlongHint);
    viewBtn_ = DialogButton("&View", "ViewBtn", "View sequence");
    auto* row = new QHBoxLayout;
    for (QPushButton* button : {createBtn_, rollAlongBtn_, moveAlongBtn_, viewBtn_})
        row->addWidget(button);
    return row;
}

QLayout* TSequenceFrm::BuildDialogButtons() {
    okBtn_ = DialogButton("Ok", "OkBtn");
    cancelBtn_ = DialogButton("Cancel", "CancelBtn");
    closeBtn_ = DialogButton("Close", "CloseBtn");
    auto* help = DialogButton("Help", "BitBtn1");
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(kSequenceHelpTopic); });
    // AddHelpKey makes a key press act as a click on the Help button.
    AddHelpKey(this, [help] { help->click(); });
    auto* row = new QHBoxLayout;
    // All three of OK, Cancel and Close are laid out; the constructor's editable flag decides
    // which are used.
    for (QPushButton* button : {okBtn_, cancelBtn_, closeBtn_, help})
        row->addWidget(button);
    return row;
}

void TSequenceFrm::ConnectHandlers() {
    // activated fires only when the user picks an item, so filling or selecting the list in code
    // does not run CableLstChange.
    connect(cableLst_, &QComboBox::activated, this, &TSequenceFrm::CableLstChange);
    connect(viewCable_, &QPushButton::clicked, this, &TSequenceFrm::ViewCableClick);
    connect(arrayLst_, &QComboBox::activated, this, &TSequenceFrm::ArrayLstChange);
    // A readable value takes effect as it is typed, so that the depth level
    // controls it brings are there when Tab leaves the edit; an unreadable
    // one ("", "-") is reported only once the edit is left, not in the middle
    // of typing.
    connect(spacing1Txt_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Nothing is applied while the controls are still being filled from the record.
        if (!loaded_) return;
        // Typing "2.5" applies 2 and then 2.5 as each readable prefix arrives, with settled false;
        // editingFinished then handles the final text.
        if (const std::optional<float> a = ReadSpacing(text.toStdString())) ApplySpacing(*a, false);
    });
    connect(spacing1Txt_, &QLineEdit::editingFinished, this, &TSequenceFrm::Spacing1TxtChange);
    // valueChanged also fires when the value is set in code, which is why SetNumber exists for
    // showing a number quietly.
    connect(depth1UD_, &QSpinBox::valueChanged, this, &TSequenceFrm::Depth1NumChange);
    // Each lambda keeps its own length index, so one handler serves all kLengths Levels buttons.
    for (int length = 0; length < kLengths; ++length)
        connect(depthLevelBtn_[length], &QPushButton::clicked, this,
                [this, length] { DepthLevelBtnClick(length); });
    connect(otherSpacingBtn_, &QPushButton::clicked, this, &TSequenceFrm::OtherSpacingBtnClick);
    connect(dipoleLengthCb_[1], &QCheckBox::clicked, this, &TSequenceFrm::DipoleLength2CbClick);
    connect(dipoleLengthCb_[2], &QCheckBox::clicked, this, &TSequenceFrm::DipoleLength3CbClick);
    // Only lengths 1 and 2 have spacing lists; both share SpacingCBChange.
    for (int length : {1, 2})
        connect(spacingCB_[length], &QComboBox::activated, this, &TSequenceFrm::SpacingCBChange);
    ConnectGridHandlers();
    ConnectAcquisitionHandlers();
    // The three generation buttons share Generate and differ only in the mode they pass.
    connect(createBtn_, &QPushButton::clicked, this, [this] { Generate(emCreate); });
    connect(rollAlongBtn_, &QPushButton::clicked, this, [this] { Generate(emRollAlong); });
    connect(moveAlongBtn_, &QPushButton::clicked, this, [this] { Generate(emMoveAlong); });
    connect(viewBtn_, &QPushButton::clicked, this, &TSequenceFrm::ViewBtnClick);
    connect(okBtn_, &QPushButton::clicked, this, &TSequenceFrm::OkBtnClick);
    // Cancel and Close both reject, so the working copy is never written back to the record.
    connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
    connect(closeBtn_, &QPushButton::clicked, this, &QDialog::reject);
}

void TSequenceFrm::ConnectAcquisitionHandlers() {
    // textEdited fires only on user typing, not on setText, and the title goes into the working
    // copy at once.
    connect(nameEdt_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (loaded_) working_->SetTitle(text.toStdString());
    });
    connect(qMaxEdnUD_, &QSpinBox::valueChanged, this,
            [this] { IntegerFieldChange(qMaxEdnUD_, working_->QMax); });
    connect(stackMinEdnUD_, &QSpinBox::valueChanged, this,
            [this] { IntegerFieldChange(stackMinEdnUD_, working_->StackMin); });
    connect(stackMaxEdnUD_, &QSpinBox::valueChanged, this,
            [this] { IntegerFieldChange(stackMaxEdnUD_, working_->StackMax); });
    connect(timeCB_, &QComboBox::activated, this, [this] {
        if (loaded_)
            working_->Time = ParseInteger(timeCB_->currentText().toStdString()).value_or(0);
    });
    connect(vmnCB_, &QComboBox::activated, this, [this](int index) {
        // The item's index is stored as the range, so the order of kVmnRangeLines fixes what each
        // index means.
        if (loaded_) working_->VmnRange = index;
    });
    // The mode is kept at once, so that coming back from a sub-dialog, which
    // shows the record again, does not drop the user's choice.
    connect(ipModeRd_, &QRadioButton::toggled, this, [this](bool checked) {
        // Only the IP button is connected: toggled fires on unchecking too, so choosing Rho mode
        // unchecks it and stores 0.
        if (loaded_) working_->Mode = checked ? 1 : 0;
    });
    // editingFinished fires on Enter or when focus leaves, so the area and line are read once per
    // edit, not on every keystroke.
    connect(areaTxt_, &QLineEdit::editingFinished, this,
            [this] { DecimalFieldChange(areaTxt_, working_->Area); });
    connect(lineTxt_, &QLineEdit::editingFinished, this,
            [this] { DecimalFieldChange(lineTxt_, working_->Line); });
}
