/*
 * A dialog with one checkable item per text from LevelItemTexts. Item k starts checked when bit k
 * of the length's mask is set. OK packs the checked items back into bits and passes them with the
 * mask to StoreCheckedLevels, and the dialog closes only when that returns true. The list is laid
 * out as a fixed grid of columns filled top to bottom. The window cannot be resized or closed from
 * its title bar.
 */
#include "edit_level_frm.h"

#include "cable/ui/dialog_button.h"
#include "common/ui/help.h"
#include "level_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int kHelpTopic = 1100;
constexpr int kColumns = 5;
// Ceiling division: 12 levels would give (12 + 4) / 5 = 3 rows.
constexpr int kRows = (kMaxLevels + kColumns - 1) / kColumns;
// The widest item any list can show: a level with a two-digit ratio.
const QString kWidestItem = "32/33";

} // namespace

TEditLevelFrm::TEditLevelFrm(QWidget* parent, int length, TSequence& s, TMessages& messages)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ShowHelp(ShowHelpTopic), mask_(s.LevelMask[length]), messages_(messages) {
    setObjectName("EditLevelFrm");
    setWindowTitle("Edit level");
    auto* okBtn = DialogButton("OK", "BitBtn1");
    okBtn->setDefault(true);
    auto* helpBtn = DialogButton("Help", "BitBtn2");
    connect(okBtn, &QPushButton::clicked, this, &TEditLevelFrm::BitBtn1Click);
    connect(helpBtn, &QPushButton::clicked, this, &TEditLevelFrm::BitBtn2Click);
    // The help key clicks the button, so both paths reach BitBtn2Click.
    AddHelpKey(this, [helpBtn] { helpBtn->click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okBtn);
    buttons->addWidget(helpBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Depth level selection :"));
    layout->addWidget(MakeLevelList(LevelItemTexts(s, length)));
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QListWidget* TEditLevelFrm::MakeLevelList(const std::vector<std::string>& texts) {
    checkListBox1_ = new QListWidget;
    checkListBox1_->setObjectName("CheckListBox1");
    // Items fill one column and then wrap to the next. With both scroll bars off and a fixed size,
    // each column holds kRows items.
    checkListBox1_->setFlow(QListView::TopToBottom);
    checkListBox1_->setWrapping(true);
    checkListBox1_->setUniformItemSizes(true);
    checkListBox1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    checkListBox1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (std::size_t k = 0; k < texts.size(); ++k) {
        auto* item = new QListWidgetItem(QString::fromStdString(texts[k]), checkListBox1_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // Parsed as (mask_ >> k) & 1: a mask of 0b101 checks items 0 and 2.
        item->setCheckState(mask_ >> k & 1u ? Qt::Checked : Qt::Unchecked);
    }
    FitListToItems();
    return checkListBox1_;
}

// Five columns of whole items at the current font: a cell holds the check
// box and the widest text, the list holds exactly the cells.
void TEditLevelFrm::FitListToItems() {
    const QStyle* style = checkListBox1_->style();
    const QFontMetrics metrics = checkListBox1_->fontMetrics();
    const int indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, checkListBox1_);
    // Indicator plus widest text, plus one and a half line heights of padding.
    const int cellWidth =
        indicator + metrics.horizontalAdvance(kWidestItem) + 3 * metrics.height() / 2;
    // The taller of text and indicator, plus 4 pixels.
    const int cellHeight = std::max(metrics.height(), indicator) + 4;
    checkListBox1_->setGridSize(QSize(cellWidth, cellHeight));
    const int frame = 2 * checkListBox1_->frameWidth();
    // Exact cells plus the frame on both sides and 2 spare pixels, so no item is cut off and none
    // wraps early.
    checkListBox1_->setFixedSize(kColumns * cellWidth + frame + 2, kRows * cellHeight + frame + 2);
}

void TEditLevelFrm::BitBtn1Click() {
    // Item k sets bit k, the inverse of the mapping that checked the items.
    uint32_t checked = 0;
    for (int k = 0; k < checkListBox1_->count(); ++k)
        if (checkListBox1_->item(k)->checkState() == Qt::Checked) checked |= 1u << k;
    if (StoreCheckedLevels(checked, mask_, messages_)) accept();
}

void TEditLevelFrm::BitBtn2Click() {
    ShowHelp(this, kHelpTopic);
}
