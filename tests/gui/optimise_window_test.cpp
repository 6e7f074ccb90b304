/*
 * GUI tests of the optimise dialog, opened from the main window through the fixture's
 * OptimiseWindow. Each test sets script before clicking the main window's Optimise button; the
 * fixture's Optimise service builds the dialog, shows it and runs the script inside that click, so
 * checks placed after the click see the set once the dialog is gone. What joins the set is checked
 * against a record rebuilt independently with Design and LayDesignOnCable and compared with
 * memcmp, so every field the dialog writes must match the recomputation. Runs are started and
 * awaited through Run or WaitFor, each bounded by kRunMs.
 */
#include "cable/cable_files.h"
#include "common/ui/wait_for.h"
#include "design/design_budget.h"
#include "dialogs/graph_report_frame.h"
#include "gui/optimise_fixture.h"
#include "model/generation.h"
#include "model/grid.h"
#include "model/levels.h"
#include "planning/design_injections.h"
#include "planning/design_sequence.h"
#include "planning/sequence_field_time.h"
#include "shell/main_frm.h"
#include "shell/optimise_frm.h"
#include "support/grid_sequence.h"
#include "support/scripted_messages.h"
#include "support/segments.h"
#include "support/temp_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <cstring>
#include <gtest/gtest.h>
#include <set>

namespace fs = std::filesystem;
using namespace optimise_fixture;

namespace {

// What joins the set is byte for byte the design laid on the line the
// dialog showed, sized by readings or by a time in the field; it is drawn
// and compared with dipole-dipole.
TEST_F(OptimiseWindow, ADesignJoinsTheSetAsMadeOnTheSelectedLine) {
    // One case sizes the design by a reading count, the other by minutes and channels; Minutes and
    // Channels are read only when Budget is set.
    const struct {
        const char* Name;
        bool Budget;
        int Minutes, Channels;
    } cases[] = {{"readings", false, 0, 0}, {"time in the field", true, 5, 10}};
    // Each case opens a fresh window, so the set holds only the line OpenOnLine made and the
    // design always lands at index 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto window = OpenOnLine();
        // Copied before the dialog runs; after it closes its readings are cleared and the design
        // is laid on it, so the expected record keeps the line's own settings and differs only in
        // readings and title.
        auto expected = std::make_unique<TSequence>(window->Set().At(0));
        // Filled inside the script with the same size given to the dialog, then reused after the
        // dialog closes to recompute the design the dialog should have made.
        TDesignOptions options;
        QString result;
        script = [&](TOptimiseFrm& frm) {
            // The selected sequence's line, on its own cable set.
            EXPECT_EQ(Find<QComboBox>(frm, "CableLst")->currentText(), "Cable12");
            EXPECT_EQ(Find<QSpinBox>(frm, "FirstElectrodeUD")->value(), 1);
            EXPECT_EQ(Find<QSpinBox>(frm, "ElectrodesUD")->value(), 12);
            EXPECT_EQ(Find<QLineEdit>(frm, "SpacingTxt")->text(), "2.5");
            // The dialog proposes twice the dipole-dipole base count for 12 electrodes.
            EXPECT_EQ(Find<QSpinBox>(frm, "ReadingsUD")->value(), 2 * BaseCount(12, {}));
            if (c.Budget) {
                Find<QRadioButton>(frm, "BudgetRd")->setChecked(true);
                Find<QSpinBox>(frm, "MinutesUD")->setValue(c.Minutes);
                Find<QSpinBox>(frm, "ChannelsUD")->setValue(c.Channels);
                TFieldTimeModel model;
                // SpendBudget turns the minutes and channels into options the way the dialog is
                // expected to, using a default field-time model; its InjectionBudget is the
                // ceiling checked against the joined sequence.
                SpendBudget(BudgetFor(c.Minutes, c.Channels, AcquisitionOf(*expected), model),
                            c.Channels,
                            DesignInjectionCounter({1, 12, 2.5f}, *expected, c.Channels), options);
            } else {
                // 25 readings above the base; options.Target gets the same number so the
                // recomputed design matches.
                Find<QSpinBox>(frm, "ReadingsUD")->setValue(BaseCount(12, {}) + 25);
                options.Target = BaseCount(12, {}) + 25;
            }
            // Run clicks Optimise, asserts the run started, then waits up to kRunMs for it to end.
            Run(frm);
            EXPECT_TRUE(Shown(frm, "StatusLbl").startsWith("Optimised joined the set"))
                << Shown(frm, "StatusLbl").toStdString();
            result = Shown(frm, "ResultLbl");
            EXPECT_TRUE(result.contains("for dipole-dipole of the same count"));
            // The design is already in the set by now; the count checked after the click shows
            // that Close keeps it.
            Find<QPushButton>(frm, "CloseBtn")->click();
        };
        Find<QToolButton>(*window, "OptimiseBtn")->click();

        // The original line plus the single design.
        ASSERT_EQ(window->Set().Count(), 2);
        const TSequence& joined = window->Set().At(1);
        expected->ClearQuadripoles();
        expected->SetTitle("Optimised");
        // The design on 12 electrodes laid from node 1 at 2.5 m; an empty string means it was laid
        // without a note of failure.
        ASSERT_EQ(LayDesignOnCable({1, 12, 2.5f}, Design(12, options).Quadripoles, *expected), "");
        // Compares the whole record bytes, so a title, array type or reading that differs from the
        // recomputation fails here.
        EXPECT_EQ(std::memcmp(&joined, expected.get(), sizeof(TSequence)), 0);
        if (c.Budget) {
            // The field time the main window shows fits the time asked.
            const int injections = SequenceInjections(joined, c.Channels).Grouped;
            EXPECT_LE(injections, options.InjectionBudget);
            EXPECT_TRUE(result.contains(
                QString("It takes %1 injections on %2 channels").arg(injections).arg(c.Channels)))
                << result.toStdString();
        }
        EXPECT_EQ(Shown(*window, "SequenceNameLbl"), "Optimised");
        // The graph holds one point per reading of the joined sequence.
        EXPECT_EQ(Find<TGraphReportFrame>(*window, "TGraphReportFrame1")->Model().PointCount(),
                  joined.NbQuadripole);
        EXPECT_TRUE(window->Set().Modified);

        // A new sequence does not start from a design: it has no array
        // settings.
        Find<QToolButton>(*window, "NewSeqBtn")->click();
        // The fixture records the title handed to the sequence editor, so a new sequence starts as
        // NoName rather than inheriting the design's settings.
        EXPECT_EQ(edited.back(), "NoName");
    }
}

// The window is live while the design runs: the bar moves, Cancel stops it
// and leaves the set as it was, and the dialog can run again.
TEST_F(OptimiseWindow, CancelStopsTheRunAndLeavesTheSet) {
    // No sequence is open and the cable folder holds only Line32, so the dialog starts on that
    // cable.
    auto window = Open();
    WriteCable(LineCable("Line32", 32, 5.0f));
    script = [&](TOptimiseFrm& frm) {
        EXPECT_EQ(Find<QComboBox>(frm, "CableLst")->currentText(), "Line32");
        EXPECT_EQ(Find<QSpinBox>(frm, "ElectrodesUD")->value(), 32);
        // The largest count lets the run last long enough for the progress bar to move before
        // Cancel.
        Find<QSpinBox>(frm, "ReadingsUD")->setValue(kMaxQuadripoles);
        Find<QPushButton>(frm, "OptimiseBtn")->click();
        ASSERT_TRUE(frm.Running());
        // The line controls are locked while a run is going.
        EXPECT_FALSE(Find<QWidget>(frm, "LineGB")->isEnabled());
        ASSERT_TRUE(
            WaitFor([&] { return Find<QProgressBar>(frm, "ProgressBar")->value() > 0; }, kRunMs));
        Find<QPushButton>(frm, "CancelBtn")->click();
        ASSERT_TRUE(WaitFor([&] { return !frm.Running(); }, kRunMs));
        EXPECT_EQ(Shown(frm, "StatusLbl"), "Cancelled: the set is as it was.");
        EXPECT_TRUE(Find<QWidget>(frm, "LineGB")->isEnabled());
        EXPECT_TRUE(Find<QPushButton>(frm, "OptimiseBtn")->isVisibleTo(&frm));
        EXPECT_FALSE(Find<QPushButton>(frm, "CancelBtn")->isVisibleTo(&frm));

        // Closed while running: the run stops first, then the dialog goes.
        Find<QPushButton>(frm, "OptimiseBtn")->click();
        // Rejecting mid-run does not close at once: the dialog stays visible until the run has
        // stopped, then hides.
        frm.reject();
        EXPECT_TRUE(frm.isVisible());
        ASSERT_TRUE(WaitFor([&] { return !frm.isVisible(); }, kRunMs));
        EXPECT_FALSE(frm.Running());
    };
    Find<QToolButton>(*window, "OptimiseBtn")->click();
    // Nothing joined and Modified stays false, so a cancelled or closed run leaves no trace in the
    // set.
    EXPECT_EQ(window->Set().Count(), 0);
    EXPECT_FALSE(window->Set().Modified);
}

// What the controls cannot make is said where it is typed, and Optimise
// waits until it is mended.
TEST_F(OptimiseWindow, ALineOrBudgetThatCannotBeDesignedSaysWhy) {
    auto window = Open();
    // With no cable written, the dialog can only point to making one and keeps Optimise disabled.
    script = [&](TOptimiseFrm& frm) { // an empty cable folder
        EXPECT_EQ(Shown(frm, "LineLbl"), "Choose a cable set; Cable > New makes one.");
        EXPECT_FALSE(Find<QPushButton>(frm, "OptimiseBtn")->isEnabled());
        Find<QPushButton>(frm, "HelpBtn")->click();
        // The Help button goes through the ShowHelpTopic service, which the fixture records.
        EXPECT_EQ(topics, std::vector<int>{kOptimiseHelpTopic});
        frm.reject();
    };
    Find<QToolButton>(*window, "OptimiseBtn")->click();

    // Written after the first dialog closed; the next dialog opens on the 40-node cable.
    WriteCable(LineCable("Long", 40, 2.0f));
    WriteCable(LineCable("Short", 6, 2.0f));
    script = [&](TOptimiseFrm& frm) {
        auto* optimise = Find<QPushButton>(frm, "OptimiseBtn");
        auto* electrodes = Find<QSpinBox>(frm, "ElectrodesUD");
        auto* spacing = Find<QLineEdit>(frm, "SpacingTxt");
        EXPECT_EQ(electrodes->value(), 40);
        EXPECT_TRUE(optimise->isEnabled());

        // On a 2 m cable a 4 m spacing uses every second node, so 40 nodes give 20 electrodes and
        // the electrode box shrinks to 20.
        spacing->setText("4"); // every second node: 20 electrodes
        EXPECT_EQ(electrodes->maximum(), 20);
        EXPECT_EQ(electrodes->value(), 20);
        EXPECT_TRUE(Shown(frm, "LineLbl").contains("20 electrodes of the 20"));
        spacing->setText("x");
        EXPECT_FALSE(optimise->isEnabled());
        EXPECT_TRUE(Shown(frm, "LineLbl").startsWith("Type the electrode spacing"));
        spacing->setText("4");
        EXPECT_TRUE(optimise->isEnabled());

        // Changing cable resets the spacing to that cable's 2 m and caps the electrodes at its 6
        // nodes.
        Find<QComboBox>(frm, "CableLst")->setCurrentText("Short");
        EXPECT_EQ(spacing->text(), "2");
        EXPECT_EQ(electrodes->maximum(), 6);
        spacing->setText("3"); // nodes 1 to 6 hold no 4 electrodes 3 m apart
        EXPECT_FALSE(optimise->isEnabled());
        EXPECT_TRUE(Shown(frm, "LineLbl").startsWith("No design on this line: the cable set holds"))
            << Shown(frm, "LineLbl").toStdString();
        spacing->setText("2");

        Find<QRadioButton>(frm, "BudgetRd")->setChecked(true);
        Find<QSpinBox>(frm, "ChannelsUD")->setValue(1);
        // With 1 channel, 1 minute buys 4 injections, which cannot exceed the base, so the size
        // note asks for more time.
        Find<QSpinBox>(frm, "MinutesUD")->setValue(1); // 4 injections: no more than the base
        EXPECT_FALSE(optimise->isEnabled());
        EXPECT_TRUE(Shown(frm, "SizeLbl").contains("1 min give 4 injections and up to 4 readings"))
            << Shown(frm, "SizeLbl").toStdString();
        EXPECT_TRUE(Shown(frm, "SizeLbl").contains("Give more time"));
        // Ten minutes buy enough injections to go beyond the base, and Optimise is enabled again.
        Find<QSpinBox>(frm, "MinutesUD")->setValue(10);
        EXPECT_TRUE(optimise->isEnabled());
        frm.reject();
    };
    Find<QToolButton>(*window, "OptimiseBtn")->click();
    EXPECT_EQ(window->Set().Count(), 0);
}

// GridShapeOf reads the grid back from the record; a record that is not a grid fails here before
// the four fields are compared.
void ExpectShape(const TSequence& s, const TGridShape& shape) {
    const std::optional<TGridShape> laid = GridShapeOf(s);
    ASSERT_TRUE(laid.has_value());
    EXPECT_EQ(laid->Lines, shape.Lines);
    EXPECT_EQ(laid->NodesPerLine, shape.NodesPerLine);
    EXPECT_EQ(laid->LineSpacing, shape.LineSpacing);
    EXPECT_EQ(laid->Layout, shape.Layout);
}

// A grid chosen on a line's cable set: its design joins the set as a grid
// record, each design electrode on the node at its place, sized by readings
// or by a time in the field, drawn in the plan view.
TEST_F(OptimiseWindow, AGridDesignJoinsTheSetAsAGridOnItsNodes) {
    const struct {
        const char* Name;
        bool Snake;
        bool Budget;
        // Indexed by design electrode, each entry the cable node it is laid on.
        std::vector<int16_t> Nodes; // of design electrodes 0 to 11
    } cases[] = {
        {"parallel, readings", false, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        // Line 2 runs back: its first column is the cable's last node of it.
        {"snake, time in the field", true, true, {1, 2, 3, 4, 8, 7, 6, 5, 9, 10, 11, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto window = OpenOnLine();
        auto expected = std::make_unique<TSequence>(window->Set().At(0));
        const TDesignLine grid{1, 4, 2.5f, 3, 5.0f, c.Snake};
        const TDesignSurvey survey = GridSurvey(3, 4, 2); // 5 m is 2 a
        // The dipole-dipole readings along lines and columns of this grid, the floor the requested
        // size is built on.
        const int base = BaseCount(survey, {});
        TDesignOptions options;
        QString status, result;
        script = [&](TOptimiseFrm& frm) {
            ChooseGrid(frm, 3, 4, "5", c.Snake);
            EXPECT_FALSE(RowShown(frm, "ElectrodesUD"));
            // 7.5 m is the 3 gaps of 2.5 m along a line of 4 electrodes.
            EXPECT_EQ(Shown(frm, "LineLbl"), "12 electrodes from node 1: 3 lines of 4 electrodes, "
                                             "7.5 m long, 5 m (2\u00a0a) apart.");
            EXPECT_TRUE(Shown(frm, "SizeLbl")
                            .startsWith(QString("Starts from %1 dipole-dipole readings (dipoles a "
                                                "long, n = 1 to 6, along every line and every "
                                                "column)")
                                            .arg(base)))
                << Shown(frm, "SizeLbl").toStdString();
            EXPECT_EQ(Find<QSpinBox>(frm, "ReadingsUD")->value(), 2 * base);
            if (c.Budget) {
                Find<QRadioButton>(frm, "BudgetRd")->setChecked(true);
                Find<QSpinBox>(frm, "MinutesUD")->setValue(5);
                Find<QSpinBox>(frm, "ChannelsUD")->setValue(10);
                SpendBudget(BudgetFor(5, 10, AcquisitionOf(*expected), TFieldTimeModel{}), 10,
                            DesignInjectionCounter(grid, *expected, 10), options);
            } else {
                Find<QSpinBox>(frm, "ReadingsUD")->setValue(base + 4);
                options.Target = base + 4;
            }
            Run(frm);
            status = Shown(frm, "StatusLbl");
            result = Shown(frm, "ResultLbl");
            frm.reject();
        };
        Find<QToolButton>(*window, "OptimiseBtn")->click();

        ASSERT_EQ(window->Set().Count(), 2);
        const TSequence& joined = window->Set().At(1);
        const TDesignResult design = Design(survey, options);
        // More readings than the base, so the design added its own and the check is not passed by
        // the base alone.
        ASSERT_GT(design.Quadripoles.size(), static_cast<std::size_t>(base));
        EXPECT_EQ(status, QString("Optimised joined the set: %1 readings on 3 lines of 4 "
                                  "electrodes.")
                              .arg(design.Quadripoles.size()));
        EXPECT_TRUE(result.contains("for the grid's dipole-dipole of the same count (along the "
                                    "lines, then the columns, then between lines)"))
            << result.toStdString();
        // In the snake case the second line runs back, so design electrodes 4 to 7 fall on nodes 8
        // down to 5.
        EXPECT_EQ(DesignElectrodeNumbers(grid, *expected), c.Nodes);
        ASSERT_EQ(joined.NbQuadripole, static_cast<int>(design.Quadripoles.size()));
        for (int i = 0; i < joined.NbQuadripole; ++i) {
            const TDesignQuadripole& d = design.Quadripoles[i];
            const TQuadripole& q = joined.Quadripoles[i];
            // Each design electrode index goes through the node table, so a reading like A=4 in a
            // snake lands on node 8.
            EXPECT_EQ(std::vector<int>({q.A, q.B, q.M, q.N}),
                      std::vector<int>({c.Nodes[d.A], c.Nodes[d.B], c.Nodes[d.M], c.Nodes[d.N]}))
                << "reading " << i;
        }
        EXPECT_TRUE(IsGrid(joined));
        EXPECT_EQ(joined.ArrayType, atOptimised);
        ExpectShape(joined, {3, 4, 5.0f, c.Snake ? TGridLayout::Snake : TGridLayout::Parallel});
        expected->ClearQuadripoles();
        expected->SetTitle("Optimised");
        ASSERT_EQ(LayDesignOnCable(grid, design.Quadripoles, *expected), "");
        EXPECT_EQ(std::memcmp(&joined, expected.get(), sizeof(TSequence)), 0);
        if (c.Budget) {
            const int injections = SequenceInjections(joined, 10).Grouped;
            EXPECT_LE(injections, options.InjectionBudget);
            EXPECT_TRUE(
                result.contains(QString("It takes %1 injections on 10 channels").arg(injections)))
                << result.toStdString();
        }
        // A grid design switches the graph to the plan view.
        EXPECT_EQ(Find<TGraphReportFrame>(*window, "TGraphReportFrame1")->CurrentView(), kPlanView);
    }
}

// Opened on a grid, the dialog designs for that grid where it lies; a line
// chosen instead makes a line record, no longer a grid.
TEST_F(OptimiseWindow, OpenedOnAGridItDesignsForThatGrid) {
    auto window = OpenOnGrid();
    const auto record = std::make_unique<TSequence>(window->Set().At(0));
    const int base = BaseCount(GridSurvey(3, 5), {});
    script = [&](TOptimiseFrm& frm) {
        EXPECT_TRUE(Find<QRadioButton>(frm, "GridRd")->isChecked());
        EXPECT_EQ(Find<QSpinBox>(frm, "LinesUD")->value(), 3);
        EXPECT_EQ(Find<QSpinBox>(frm, "PerLineUD")->value(), 5);
        EXPECT_EQ(Find<QLineEdit>(frm, "LineSpacingTxt")->text(), "2.5");
        EXPECT_TRUE(Find<QCheckBox>(frm, "SnakeChk")->isChecked());
        EXPECT_EQ(Find<QSpinBox>(frm, "FirstElectrodeUD")->value(), 1);
        EXPECT_EQ(Find<QLineEdit>(frm, "SpacingTxt")->text(), "1");
        EXPECT_EQ(Find<QSpinBox>(frm, "ReadingsUD")->value(), 2 * base);
        EXPECT_TRUE(RowShown(frm, "LinesUD"));
        EXPECT_FALSE(RowShown(frm, "ElectrodesUD"));

        // The grid's rows give their room back to a line, and take it again.
        const int gridHeight = frm.height();
        Find<QRadioButton>(frm, "LineRd")->setChecked(true);
        EXPECT_TRUE(RowShown(frm, "ElectrodesUD"));
        for (const char* row : {"LinesUD", "PerLineUD", "LineSpacingTxt", "SnakeChk"})
            EXPECT_FALSE(RowShown(frm, row)) << row;
        EXPECT_EQ(Find<QLineEdit>(frm, "SpacingTxt")->text(), "1");
        EXPECT_LT(frm.height(), gridHeight);
        Find<QRadioButton>(frm, "GridRd")->setChecked(true);
        EXPECT_EQ(frm.height(), gridHeight);

        Find<QSpinBox>(frm, "ReadingsUD")->setValue(base + 3);
        Run(frm);
        // The second run in the same dialog uses the 15 nodes as one line; the set ends with the
        // grid record and two designs.
        Find<QRadioButton>(frm, "LineRd")->setChecked(true);
        Find<QSpinBox>(frm, "ReadingsUD")->setValue(BaseCount(15, {}) + 3);
        Run(frm);
        frm.reject();
    };
    Find<QToolButton>(*window, "OptimiseBtn")->click();

    ASSERT_EQ(window->Set().Count(), 3);
    const TSequence& grid = window->Set().At(1);
    EXPECT_EQ(grid.NbQuadripole, base + 3);
    ExpectShape(grid, {3, 5, 2.5f, TGridLayout::Snake});
    // The grid design keeps each node's X and Y from the opened grid rather than laying a new one.
    for (int node = 1; node <= 15; ++node) {
        EXPECT_EQ(grid.Electrodes[node].X, record->Electrodes[node].X) << node;
        EXPECT_EQ(grid.Electrodes[node].Y, record->Electrodes[node].Y) << node;
    }
    const TSequence& line = window->Set().At(2);
    EXPECT_EQ(line.NbQuadripole, BaseCount(15, {}) + 3);
    EXPECT_FALSE(IsGrid(line));
}

// What a grid cannot be laid as is said under it, and Optimise waits until
// it is mended.
TEST_F(OptimiseWindow, AGridThatCannotBeLaidSaysWhy) {
    // Each case sets first electrode, lines, electrodes per line, spacing a and line spacing, with
    // the exact note expected; for example 4 lines of 4 need 16 nodes but the cable has 12, and 30
    // m between lines at a = 2 m is 15 spacings.
    const struct {
        const char* Name;
        int First, Lines, PerLine;
        const char* A;
        const char* LineSpacing;
        const char* Note;
    } cases[] = {
        {"too few nodes", 1, 4, 4, "2", "2",
         "No design on this grid: a grid of 4 lines x 4 needs 16 nodes from electrode 1 on; "
         "the cable set has 12."},
        {"too few from the first", 5, 3, 4, "2", "2",
         "No design on this grid: a grid of 3 lines x 4 needs 12 nodes from electrode 5 on; "
         "the cable set has 8."},
        {"nodes left out", 1, 3, 4, "4", "2",
         "No design on this grid: node 2 of line 1 is left out at a = 4 m: a grid design needs "
         "every node of its lines a apart."},
        {"more than a design takes", 1, 10, 10, "2", "2",
         "No design on this grid: 10 lines of 10 are 100 electrodes, more than the 96 a design "
         "takes."},
        {"line spacing no number", 1, 3, 4, "2", "x",
         "Type the line spacing in metres, a number above 0."},
        {"line spacing 0", 1, 3, 4, "2", "0",
         "No design on this grid: a grid design needs its lines 0.5 to 10 electrode spacings "
         "apart, not 0."},
        {"lines too far apart", 1, 3, 4, "2", "30",
         "No design on this grid: a grid design needs its lines 0.5 to 10 electrode spacings "
         "apart, not 15."},
        {"electrode spacing no number", 1, 3, 4, "", "2",
         "Type the electrode spacing a, a number above 0.001."},
    };
    auto window = Open();
    WriteCable(LineCable("Short", 12, 2.0f));
    script = [&](TOptimiseFrm& frm) {
        auto* optimise = Find<QPushButton>(frm, "OptimiseBtn");
        auto* first = Find<QSpinBox>(frm, "FirstElectrodeUD");
        auto* spacing = Find<QLineEdit>(frm, "SpacingTxt");
        // Its 12 nodes shared among four lines, a apart.
        Find<QRadioButton>(frm, "GridRd")->setChecked(true);
        EXPECT_EQ(Find<QSpinBox>(frm, "LinesUD")->value(), 4);
        EXPECT_EQ(Find<QSpinBox>(frm, "PerLineUD")->value(), 3);
        EXPECT_EQ(Find<QLineEdit>(frm, "LineSpacingTxt")->text(), "2");
        EXPECT_TRUE(optimise->isEnabled());
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Name);
            first->setValue(c.First);
            spacing->setText(c.A);
            ChooseGrid(frm, c.Lines, c.PerLine, c.LineSpacing, false);
            EXPECT_EQ(Shown(frm, "LineLbl"), c.Note);
            EXPECT_FALSE(optimise->isEnabled());
            // Called directly because the disabled button would not fire; the dialog must still
            // refuse and report why instead of running.
            frm.OptimiseBtnClick();
            EXPECT_FALSE(frm.Running());
            EXPECT_TRUE(Shown(frm, "StatusLbl").startsWith("No design: "));

            // A layable grid is restored after each case so the next case's note comes from its
            // own values alone.
            first->setValue(1);
            spacing->setText("2");
            ChooseGrid(frm, 3, 4, "2", false);
            EXPECT_TRUE(optimise->isEnabled()) << Shown(frm, "LineLbl").toStdString();
        }
        frm.reject();
    };
    Find<QToolButton>(*window, "OptimiseBtn")->click();
    EXPECT_EQ(window->Set().Count(), 0);
}

// Two lines of three hold no dipole-dipole: the design starts from nothing,
// and the count typed stays while the other boxes change.
TEST_F(OptimiseWindow, AGridWithoutBaseKeepsTheCountTyped) {
    auto window = Open();
    WriteCable(LineCable("Short", 12, 2.0f));
    script = [&](TOptimiseFrm& frm) {
        // Two lines of three hold no dipole-dipole reading, so the base is 0 and the count starts
        // at 1.
        ChooseGrid(frm, 2, 3, "2", false);
        auto* readings = Find<QSpinBox>(frm, "ReadingsUD");
        EXPECT_EQ(readings->minimum(), 1);
        EXPECT_EQ(readings->value(), 1);
        readings->setValue(3);
        // Changing the line spacing reworks the grid, yet the typed count of 3 must survive.
        Find<QLineEdit>(frm, "LineSpacingTxt")->setText("3");
        EXPECT_EQ(readings->value(), 3);
        Run(frm);
        frm.reject();
    };
    Find<QToolButton>(*window, "OptimiseBtn")->click();
    ASSERT_EQ(window->Set().Count(), 1);
    // Index 0, since Open started with an empty set.
    EXPECT_EQ(window->Set().At(0).NbQuadripole, 3);
}

// Lengths made of a are shown as a person writes them, not with the last
// bit of the float arithmetic.
TEST_F(OptimiseWindow, LengthsShowAsWritten) {
    auto window = Open();
    // A 0.9 m spacing: 4 electrodes span 3 gaps, 2.7 m, a sum float arithmetic does not give
    // exactly.
    WriteCable(LineCable("Fine", 12, 0.9f));
    script = [&](TOptimiseFrm& frm) {
        Find<QSpinBox>(frm, "ElectrodesUD")->setValue(4);
        EXPECT_EQ(Shown(frm, "LineLbl"),
                  "4 electrodes of the 12 the cable set holds a apart from node 1: 2.7 m of line.");
        ChooseGrid(frm, 3, 4, "0.9", false);
        EXPECT_EQ(Shown(frm, "LineLbl"), "12 electrodes from node 1: 3 lines of 4 electrodes, "
                                         "2.7 m long, 0.9 m (1\u00a0a) apart.");
        frm.reject();
    };
    Find<QToolButton>(*window, "OptimiseBtn")->click();
}

} // namespace
