/*
 * Exercises TCreateSequenceFrm, which generates quadripoles into a TSequence and draws them on its
 * chart while the event loop keeps turning. Lines come from line_fixture::MakeLine, built from
 * segments, spacing and levels; Generate fills the sequence, and a paint-counting event filter
 * records what the chart held at each frame and whether the window was on screen. Other tests
 * cover the view combo redrawing the sequence, the modal table window reached from the last tool
 * button, and View running the window modally. Modal sessions are scripted by zero-delay timers
 * armed before the call that starts them.
 */
#include "dialogs/chart_area.h"
#include "dialogs/create_sequence_frm.h"
#include "dialogs/graph_report_frame.h"
#include "model/generation.h"
#include "model/levels.h"
#include "model/line_fixture.h"
#include "support/scripted_messages.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

class CreateSequenceTest : public ::testing::Test {
protected:
    std::unique_ptr<TCreateSequenceFrm> Make(TSequence& s) {
        return std::make_unique<TCreateSequenceFrm>(nullptr, s, messages);
    }

    static QComboBox* Views(QWidget& frm) { return frm.findChild<QComboBox*>("ComboBox1"); }
    // Counts the points held by the chart's model, not the quadripoles of the sequence.
    static int Points(TCreateSequenceFrm& frm) { return frm.Chart()->Model().PointCount(); }

    TScriptedMessages messages;
};

// 600 nodes, dipole-dipole over 32 levels: the whole 16000-entry table.
std::unique_ptr<TSequence> FullLine() {
    // Designated initializers leave every other fixture field at its default.
    return line_fixture::MakeLine(
        {.segments = {{1, 600, 1.0f}}, .spacing = {1, 0, 0}, .levels = {LevelRange(1, 32), 0, 0}});
}

TEST_F(CreateSequenceTest, GenerationDrawsEveryQuadripoleWhileTheWindowStaysLive) {
    auto s = FullLine();
    const auto frm = Make(*s);
    struct {
        bool ran = false;
        int quadripolesSoFar = 0;
        bool enabled = true;
        QWidget* modal = nullptr;
    } during;
    // The timer can fire only if generation handles events; it records progress, the enabled state
    // and the active modal widget, then tries to close the window.
    QTimer::singleShot(0, [&] {
        during = {true, s->NbQuadripole, frm->isEnabled(), QApplication::activeModalWidget()};
        frm->reject(); // a close during generation is refused
    });
    EXPECT_FALSE(frm->Generate(false)); // the table filled up
    ASSERT_EQ(s->NbQuadripole, kMaxQuadripoles);
    EXPECT_EQ(Points(*frm), kMaxQuadripoles);

    ASSERT_TRUE(during.ran) << "no event was handled during generation";
    // Fewer than the maximum shows the timer fired during generation, not after it.
    EXPECT_LT(during.quadripolesSoFar, kMaxQuadripoles);
    EXPECT_FALSE(during.enabled);
    EXPECT_EQ(during.modal, frm.get()); // other windows wait
    EXPECT_TRUE(frm->isVisible());
    // The window is enabled again once generation ends, and the refused reject left it visible.
    EXPECT_TRUE(frm->isEnabled());
    EXPECT_TRUE(messages.shown.empty());
}

// How many points the chart held at each of its paints.
class TPaintLog : public QObject {
public:
    explicit TPaintLog(TCreateSequenceFrm& frm) : frm_(frm) {
        // Filters the chart widget itself, so the log must be built before Generate to catch the
        // first paint.
        frm.Chart()->Chart()->installEventFilter(this);
    }
    // Returning false lets every paint go through to the chart.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            counts.push_back(frm_.Chart()->Model().PointCount());
            onScreen.push_back(frm_.windowHandle() && frm_.windowHandle()->isExposed());
        }
        return false;
    }
    std::vector<int> counts;
    std::vector<bool> onScreen;

private:
    // The window must outlive the log, since the filter reads it on every paint.
    TCreateSequenceFrm& frm_;
};

// 96 nodes, levels 1 to 16: 1368 quadripoles, the size of a common line.
std::unique_ptr<TSequence> LongLine() {
    return line_fixture::MakeLine(
        {.segments = {{1, 96, 5.0f}}, .levels = {LevelRange(1, 16), 0, 0}});
}

// What the user watches after Create: the window on screen with its empty
// chart before the first point, then the points appearing over many frames,
// the last one showing them all. The frames are bounded, so that a full
// table still draws in well under a second.
TEST_F(CreateSequenceTest, GenerationIsWatchedAsThePointsAppear) {
    const struct {
        const char* Name;
        std::unique_ptr<TSequence> (*Line)();
        std::size_t FramesBetween; // at least, with neither none nor all points
        // Upper bound on all paints, the first and last included.
        std::size_t MaxPaints;
    } cases[] = {
        {"short_line", [] { return line_fixture::MakeLine({}); }, 2, 8},
        // fewer on a slow machine, whose frames reach the watched time sooner
        {"long_line", LongLine, 6, 30},
        {"full_table", FullLine, 10, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto s = c.Line();
        const auto frm = Make(*s);
        // Built before Generate, so the empty first frame is logged.
        const TPaintLog paints(*frm);
        frm->Generate(false);
        const int total = s->NbQuadripole;
        ASSERT_FALSE(paints.counts.empty());
        EXPECT_EQ(paints.counts.front(), 0) << "painted before the first point";
        EXPECT_EQ(paints.counts.back(), total) << "the last frame shows every point";
        // Point counts never go down from one paint to the next.
        EXPECT_TRUE(std::is_sorted(paints.counts.begin(), paints.counts.end()));
        // The distinct counts other than 0 and the total are the frames between.
        std::set<int> between(paints.counts.begin(), paints.counts.end());
        between.erase(0);
        between.erase(total);
        EXPECT_GE(between.size(), c.FramesBetween);
        EXPECT_LE(paints.counts.size(), c.MaxPaints);
        // Every paint happened while the window was exposed on screen.
        EXPECT_EQ(std::count(paints.onScreen.begin(), paints.onScreen.end(), false), 0);
    }
}

TEST_F(CreateSequenceTest, ShowingDrawsTheSequenceInTheLevelView) {
    auto s = line_fixture::MakeLine({.segments = {{1, 12, 5.0f}}, .levels = {0b111u, 0, 0}});
    GenerateQuadripoles(*s, false);
    const auto frm = Make(*s);
    // The combo is set to Level before showing; the shown window draws the whole sequence in chart
    // view 0.
    Views(*frm)->setCurrentIndex(2);
    frm->show();
    EXPECT_EQ(Views(*frm)->currentText(), "Level");
    EXPECT_EQ(frm->Chart()->CurrentView(), 0);
    EXPECT_EQ(Points(*frm), s->NbQuadripole);
    EXPECT_TRUE(frm->isEnabled());
}

TEST_F(CreateSequenceTest, ChangingTheViewRedrawsTheWholeSequence) {
    auto s = line_fixture::MakeLine({.segments = {{1, 12, 5.0f}}, .levels = {0b111u, 0, 0}});
    GenerateQuadripoles(*s, false);
    const auto frm = Make(*s);
    frm->show();
    Views(*frm)->setCurrentIndex(3); // one point per electrode
    EXPECT_EQ(Points(*frm), 12);
    Views(*frm)->setCurrentIndex(1);
    EXPECT_EQ(Points(*frm), s->NbQuadripole);
    EXPECT_EQ(frm->Chart()->CurrentView(), 1);
}

TEST_F(CreateSequenceTest, ASequenceWithoutQuadripolesOpensOnAnEmptyChart) {
    TSequence s;
    const auto frm = Make(s);
    frm->show();
    // An empty sequence gives an empty chart and no message.
    EXPECT_EQ(Points(*frm), 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CreateSequenceTest, TheLastToolButtonOpensTheTablesModally) {
    auto s = line_fixture::MakeLine({.segments = {{1, 8, 5.0f}}});
    GenerateQuadripoles(*s, false);
    const auto frm = Make(*s);
    frm->show();
    int rowsShown = -1;
    // The timer sees EditSequenceFrm as the modal widget, reads its row count and closes it, so
    // the click returns.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        EXPECT_EQ(modal->objectName(), "EditSequenceFrm");
        rowsShown = modal->findChild<QTableView*>("QuadripoleGd")->model()->rowCount();
        modal->close();
    });
    frm->findChild<QToolButton*>("ToolButton7")->click();
    EXPECT_EQ(rowsShown, s->NbQuadripole);
    // No modal widget is left once the table window closes.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(CreateSequenceTest, ViewShowsTheSequenceModallyUntilClosed) {
    auto s = line_fixture::MakeLine({});
    GenerateQuadripoles(*s, false);
    const auto frm = Make(*s);
    int pointsShown = -1;
    // View runs the window modally: the timer finds it as the active modal widget with the
    // sequence already drawn, and reject ends the run.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(QApplication::activeModalWidget(), frm.get());
        pointsShown = Points(*frm);
        frm->reject();
    });
    frm->View();
    EXPECT_EQ(pointsShown, s->NbQuadripole);
    // After reject the window is hidden again.
    EXPECT_FALSE(frm->isVisible());
}

} // namespace
