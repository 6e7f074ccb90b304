/*
 * Two read-only tables in tabs, each a QTableView over its own TTextTableModel. The electrode tab
 * opens first. On the first show, FillSequenceTables replaces both models' tables, and the first
 * column of each grid and the K factor column are fixed to sample texts' widths. The other columns
 * stretch over what is left. The minimum width is built from the same sample widths.
 */
#include "edit_sequence_frm.h"

#include "common/ui/help.h"
#include "sequence_tables.h"
#include "text_table_model.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The key column holds up to five digits ("16000", "1999"); a K factor up
// to 7 significant digits, at the widest "-0.0001234567" or "-1.234567e-05".
const QString kWidestKey = "00000";
const QString kWidestKFactor = "-0.0000000000";
// The K factor's column index in the quadripole table.
constexpr int kKFactorColumn = 5;
constexpr int kTablesHelpTopic = 1050;

int CellWidth(const QWidget& grid, const QString& text) {
    // The text's width plus one line height of padding.
    return grid.fontMetrics().horizontalAdvance(text) + grid.fontMetrics().height();
}

void SetTableOf(QTableView& grid, TTextTable table) {
    // The grid's model must be a TTextTableModel, as MakeGrid sets, because the cast is not
    // checked.
    static_cast<TTextTableModel*>(grid.model())->SetTable(std::move(table));
}

} // namespace

TEditSequenceFrm::TEditSequenceFrm(QWidget* parent, const TSequence& s)
    : QDialog(parent), sequence_(s) {
    setObjectName("EditSequenceFrm");
    setWindowTitle(QString("Sequence tables - %1").arg(QString::fromStdString(s.Title())));
    quadripoles_ = new TTextTableModel(this);
    electrodes_ = new TTextTableModel(this);
    pageControl1_ = new QTabWidget;
    pageControl1_->setObjectName("PageControl1");
    quadripoleGd_ = MakeGrid("QuadripoleGd", quadripoles_);
    electrodeGd_ = MakeGrid("ElectrodeGd", electrodes_);
    pageControl1_->addTab(quadripoleGd_, "Quadripole");
    pageControl1_->addTab(electrodeGd_, "Electrode");
    pageControl1_->setCurrentWidget(electrodeGd_);
    // Whole K factors with the number columns no narrower than the key.
    quadripoleGd_->setMinimumWidth(
        5 * CellWidth(*quadripoleGd_, kWidestKey) + CellWidth(*quadripoleGd_, kWidestKFactor) +
        quadripoleGd_->verticalScrollBar()->sizeHint().width() + 2 * quadripoleGd_->frameWidth());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setObjectName("CloseBtn");
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons->addButton(AddHelpButton(this, kTablesHelpTopic), QDialogButtonBox::HelpRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pageControl1_);
    layout->addWidget(buttons);
    resize(520, 420);
}

QTableView* TEditSequenceFrm::MakeGrid(const char* name, TTextTableModel* model) {
    auto* grid = new QTableView;
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always shown, so the scroll bar width counted in the minimum width is always taken.
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    // Every column stretches until FormShow fixes the key and K factor columns.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return grid;
}

void TEditSequenceFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Filled only on the first show; showing the dialog again does not refresh it.
    if (!filled_) FormShow();
}

void TEditSequenceFrm::FormShow() {
    filled_ = true;
    FillSequenceTables(sequence_, *quadripoleGd_, *electrodeGd_);
    for (QTableView* grid : {quadripoleGd_, electrodeGd_}) {
        QHeaderView* header = grid->horizontalHeader();
        // Columns are sized after the models hold their tables.
        header->setSectionResizeMode(0, QHeaderView::Fixed);
        header->resizeSection(0, CellWidth(*grid, kWidestKey));
    }
    QHeaderView* header = quadripoleGd_->horizontalHeader();
    header->setSectionResizeMode(kKFactorColumn, QHeaderView::Fixed);
    header->resizeSection(kKFactorColumn, CellWidth(*quadripoleGd_, kWidestKFactor));
}

void FillSequenceTables(const TSequence& s, QTableView& quadripoleGd, QTableView& electrodeGd) {
    // Each call replaces its grid model's whole table.
    SetTableOf(electrodeGd, ElectrodeTable(s));
    SetTableOf(quadripoleGd, QuadripoleTable(s));
}
