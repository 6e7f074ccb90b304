/*
 * Tests the read-only dialog that shows a sequence's quadripoles and electrodes in two tab pages
 * of table views. Open builds the dialog on a sequence, shows it, and looks up both grids by
 * object name for the tests to read. The cases cover headings, first and last cells, number
 * formatting, read-only flags and fixed key columns. They also check that the content is taken
 * once at first show, and how an empty sequence is shown.
 */
#include "dialogs/edit_sequence_frm.h"
#include "model/generation.h"
#include "model/line_fixture.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// Reads the model's display text for a cell, so it compares formatting as the user sees it.
QString Cell(QTableView* grid, int row, int column) {
    return grid->model()->index(row, column).data().toString();
}

// Collects the horizontal header texts from left to right; column 0 has an empty heading.
QStringList Headings(QTableView* grid) {
    QStringList headings;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        headings << grid->model()->headerData(c, Qt::Horizontal).toString();
    return headings;
}

class EditSequenceTest : public ::testing::Test {
protected:
    std::unique_ptr<TEditSequenceFrm> Open(const TSequence& s) {
        auto frm = std::make_unique<TEditSequenceFrm>(nullptr, s);
        frm->show();
        // The grids are found after show(); findChild returns nullptr if a name is absent, and the
        // tests would then fail on first use.
        quadripoleGd = frm->findChild<QTableView*>("QuadripoleGd");
        electrodeGd = frm->findChild<QTableView*>("ElectrodeGd");
        return frm;
    }

    QTableView* quadripoleGd = nullptr;
    QTableView* electrodeGd = nullptr;
};

TEST_F(EditSequenceTest, ShowsBothTablesAndOpensOnTheElectrodes) {
    // One segment of electrodes 1 to 8, 5 m apart, starting at x = 7. Electrode 8 therefore sits
    // at 7 + 7 × 5 = 42, shown with two decimals.
    auto s = line_fixture::MakeLine({.segments = {{1, 8, 5.0f}}, .x0 = 7.0f});
    GenerateQuadripoles(*s, false);
    const auto frm = Open(*s);
    auto* pages = frm->findChild<QTabWidget*>("PageControl1");
    EXPECT_EQ(pages->tabText(0), "Quadripole");
    EXPECT_EQ(pages->tabText(1), "Electrode");
    // The electrode page is the one selected on opening, even though it is the second tab.
    EXPECT_EQ(pages->currentWidget(), electrodeGd);

    EXPECT_EQ(Headings(quadripoleGd),
              (QStringList{"", "# Ca", "# Cb", "# Pm", "# Pn", "K factor"}));
    ASSERT_EQ(quadripoleGd->model()->rowCount(), s->NbQuadripole);
    // Column 0 is a one-based row number; column 1 holds the quadripole's A field as printed by
    // QString::number.
    EXPECT_EQ(Cell(quadripoleGd, 0, 0), "1");
    EXPECT_EQ(Cell(quadripoleGd, 0, 1), QString::number(s->Quadripoles[0].A));
    EXPECT_TRUE(Cell(quadripoleGd, 0, 5).startsWith("-94.2477"));

    EXPECT_EQ(Headings(electrodeGd), (QStringList{"", "X (m)", "Y (m)", "Z (m)", "Segment"}));
    ASSERT_EQ(electrodeGd->model()->rowCount(), 8);
    EXPECT_EQ(Cell(electrodeGd, 0, 0), "1");
    EXPECT_EQ(Cell(electrodeGd, 0, 1), "7.00");
    EXPECT_EQ(Cell(electrodeGd, 7, 1), "42.00");
    EXPECT_EQ(Cell(electrodeGd, 7, 4), "Seg");
}

TEST_F(EditSequenceTest, GridsAreReadOnlyWithTheKeyColumnFixed) {
    const auto s = line_fixture::MakeLine({});
    const auto frm = Open(*s);
    // Both grids must refuse editing through their triggers and through the model's flags. Each
    // keeps a fixed-width column 0 and never shows a horizontal scroll bar.
    for (QTableView* grid : {quadripoleGd, electrodeGd}) {
        EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable);
        EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        EXPECT_EQ(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
}

TEST_F(EditSequenceTest, IsFilledOnceWhenShown) {
    auto s = line_fixture::MakeLine({.segments = {{1, 8, 5.0f}}});
    GenerateQuadripoles(*s, false);
    const int shown = s->NbQuadripole;
    const auto frm = Open(*s);
    // The quadripoles are cleared after the first show. A hide and show must still report the
    // original row count, because the rows were copied when first shown and are not refilled.
    s->ClearQuadripoles();
    frm->hide();
    frm->show();
    EXPECT_EQ(quadripoleGd->model()->rowCount(), shown);
}

TEST_F(EditSequenceTest, AnEmptySequenceShowsOnlyTheHeadings) {
    // A default TSequence has no quadripoles or electrodes: both grids have zero rows, but the six
    // headings are still there.
    const TSequence s;
    const auto frm = Open(s);
    EXPECT_EQ(quadripoleGd->model()->rowCount(), 0);
    EXPECT_EQ(electrodeGd->model()->rowCount(), 0);
    EXPECT_EQ(Headings(quadripoleGd).size(), 6);
}

} // namespace
