/*
 * Builds and runs the small dialog that edits one library segment. The constructor lays out the
 * name and spacing edits, two node spin boxes and a reversible check box, then fills them from the
 * given segment. Add and Modify both go through CloseWith, which reads the controls into a
 * TSegmentEntry and converts it with SegmentFromEntry. Only a converted segment replaces segment_,
 * sets result_ and accepts the dialog. Cancel rejects without touching either, so the caller reads
 * Result() and Segment() once the dialog has closed.
 */
#include "create_modify_seg_frm.h"

#include "cable/cable_files.h"
#include "common/ui/help.h"
#include "dialog_button.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kSegmentHelpTopic = 400;

QSpinBox* NodeSpin(const char* name) {
    auto* spin = new QSpinBox;
    spin->setObjectName(name);
    // Each node spin box holds only 1 to kMaxNodeNumber; QSpinBox clamps a value outside that
    // range when Show sets it.
    spin->setRange(1, kMaxNodeNumber);
    return spin;
}

} // namespace

TCreateModifySegFrm::TCreateModifySegFrm(const TSegment& segment, TMessages& messages,
                                         QWidget* parent)
    : QDialog(parent), messages_(messages), segment_(segment) {
    setObjectName("CreateModifySegFrm");
    setWindowTitle("Create/Modify Segment");
    BuildControls();
    // Show must come after BuildControls, which creates the controls it writes into; before that
    // every control pointer is null.
    Show(segment);
}

void TCreateModifySegFrm::BuildControls() {
    nameEdt_ = new QLineEdit;
    nameEdt_->setObjectName("NameEdt");
    nameEdt_->setMaxLength(31);
    spacingEdt_ = new QLineEdit;
    spacingEdt_->setObjectName("SpacingEdt");
    firstNodeCS_ = NodeSpin("FirstNodeCS");
    lastNodeCS_ = NodeSpin("LastNodeCS");
    reverseCB_ = new QCheckBox("Reversible  segment");
    reverseCB_->setObjectName("ReverseCB");

    auto* fields = new QFormLayout;
    fields->addRow("Segment Name :", nameEdt_);
    fields->addRow("Spacing beetwen node :", spacingEdt_);
    fields->addRow("First node number :", firstNodeCS_);
    fields->addRow("Last node number :", lastNodeCS_);
    fields->addRow(reverseCB_);

    auto* addBtn = DialogButton("Add", "AddBtn");
    auto* modifyBtn = DialogButton("Modify", "ModifyBtn");
    auto* cancelBtn = DialogButton("Cancel", "CancelBtn");
    auto* helpBtn = DialogButton("Help", "BitBtn1");
    connect(addBtn, &QPushButton::clicked, this, &TCreateModifySegFrm::AddBtnClick);
    connect(modifyBtn, &QPushButton::clicked, this, &TCreateModifySegFrm::ModifyBtnClick);
    connect(cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpBtn, &QPushButton::clicked, this,
            [this] { ShowHelpTopic(this, kSegmentHelpTopic); });
    // The help key gets a callback that clicks the Help button, so the key and the button reach
    // the same topic by one path.
    AddHelpKey(this, [helpBtn] { helpBtn->click(); });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {addBtn, modifyBtn, cancelBtn, helpBtn})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

void TCreateModifySegFrm::Show(const TSegment& segment) {
    nameEdt_->setText(QString::fromStdString(segment.Name()));
    // With 'g' and 7 significant digits, a spacing of 2.5 shows as "2.5" and 1234567.8 shows as
    // "1234568".
    spacingEdt_->setText(QString::number(segment.NodeSpacing, 'g', 7));
    firstNodeCS_->setValue(segment.FirstNode);
    lastNodeCS_->setValue(segment.LastNode);
    // Only a Reversible value of exactly 1 checks the box; any other value leaves it clear.
    reverseCB_->setChecked(segment.Reversible == 1);
}

void TCreateModifySegFrm::AddBtnClick() {
    CloseWith(TSegmentEditResult::Add);
}

void TCreateModifySegFrm::ModifyBtnClick() {
    CloseWith(TSegmentEditResult::Modify);
}

void TCreateModifySegFrm::CloseWith(TSegmentEditResult result) {
    const TSegmentEntry entry{nameEdt_->text().toStdString(), spacingEdt_->text().toStdString(),
                              firstNodeCS_->value(), lastNodeCS_->value(), reverseCB_->isChecked()};
    const std::optional<TSegment> segment = SegmentFromEntry(entry, messages_);
    // When SegmentFromEntry yields nothing, the dialog stays open with the fields as typed, and
    // segment_ and result_ keep their earlier values. A later Cancel therefore still reports
    // Cancel with the original segment.
    if (!segment) return;
    segment_ = *segment;
    result_ = result;
    accept();
}
