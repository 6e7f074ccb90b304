/*
 * Exercises the graph report frame through a fixture that routes its messages to a script, sizes
 * the frame to 640 by 400 and shows it. Children are found by object name, and chart pixels are
 * computed from data values through the chart's current mapping, so tests paint with Rendered
 * before reading positions. Mouse input is synthetic: single events are sent straight to the
 * chart, and a drag is one press, one move and one release. Pictures and printouts are written to
 * a temporary folder and checked by their contents: SVG text for titles and legends, the PDF page
 * box for orientation, and leading bytes for each file kind.
 */
#include "dialogs/chart_area.h"
#include "dialogs/graph_report_frame.h"
#include "model/generation.h"
#include "model/line_fixture.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPrinter>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {

class GraphReportFrameTest : public ::testing::Test {
protected:
    // Messages are routed before anything can report, and the frame is shown so that visibility
    // checks and grabs see a laid-out chart.
    GraphReportFrameTest() {
        frame.SetMessages(messages);
        frame.resize(640, 400);
        frame.show();
    }

    template <typename T> T* Child(const char* name) {
        T* child = frame.findChild<T*>(name);
        // Reports a missing child by name without stopping the test; the pointer is still
        // returned.
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    TChartArea* Chart() { return Child<TChartArea>("Chart1"); }

    // Paints the chart now and returns what it shows.
    QImage Rendered() { return Chart()->grab().toImage(); }

    // Uses the mapping the chart has at call time and rounds to the nearest pixel; tests paint
    // with Rendered before relying on it.
    QPoint PixelOf(float x, float y) {
        const TPlotMapping mapping = Chart()->Mapping();
        return QPoint(qRound(mapping.PixelX(x)), qRound(mapping.PixelY(y)));
    }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton) {
        // Moves carry no held button, while press and release carry the given button as both the
        // changed and the held one.
        const Qt::MouseButtons held = type == QEvent::MouseMove ? Qt::MouseButtons() : button;
        // The global position is derived from the chart-local one, so the two agree.
        QMouseEvent event(type, QPointF(at), Chart()->mapToGlobal(QPointF(at)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(Chart(), &event);
    }

    void Drag(QPoint from, QPoint to) {
        // A single move between press and release, so the chart sees no intermediate positions.
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to);
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton);
    }

    TScriptedMessages messages;
    TGraphReportFrame frame;
};

TEST_F(GraphReportFrameTest, StartsOnTheLevelViewWithItsToolBar) {
    auto* views = Child<QComboBox>("ComboBox1");
    ASSERT_EQ(views->count(), 5);
    EXPECT_EQ(views->itemText(0), "Level");
    EXPECT_EQ(views->itemText(1), "Investigation depth");
    EXPECT_EQ(views->itemText(2), "Geometric factor");
    EXPECT_EQ(views->itemText(3), "Cable array");
    EXPECT_EQ(views->itemText(kSignalView), "Expected signal (mV)");
    // The level view, index 0, is selected both in the combo box and in the frame.
    EXPECT_EQ(views->currentIndex(), 0);
    EXPECT_EQ(frame.CurrentView(), 0);
    EXPECT_EQ(Child<QToolButton>("ToolButton2")->toolTip(), "Undo zoom");
    EXPECT_EQ(Child<QToolButton>("ToolButton3")->toolTip(), "Print");
    // isVisible can be true only because the fixture shows the frame; the save button needs no
    // action from the host.
    EXPECT_TRUE(Child<QToolButton>("SaveImageBtn")->isVisible());
    EXPECT_EQ(Child<QLabel>("GraphReportSTxt")->text(), "");
    // A fresh frame's title is a single space, unlike the empty title ClearChart leaves.
    EXPECT_EQ(frame.Model().Title(), " ");
}

TEST_F(GraphReportFrameTest, ToolButton7ShowsOnceTheHostGivesItAnAction) {
    auto* button = Child<QToolButton>("ToolButton7");
    // Hidden until the host sets an action; processEvents lets queued work run before visibility
    // is checked again.
    EXPECT_FALSE(button->isVisible());
    QAction action("Table", &frame);
    frame.SetToolButton7Action(&action);
    QApplication::processEvents();
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->defaultAction(), &action);
}

TEST_F(GraphReportFrameTest, ChoosingAViewSetsCurrentViewAndLeavesTheRedrawToTheHost) {
    // One point, so the count checked after the switch shows the frame neither cleared nor rebuilt
    // the chart itself.
    frame.AddPoint(1, 0, 1, 1, "a", true);
    std::vector<int> changed;
    QObject::connect(&frame, &TGraphReportFrame::ViewChanged,
                     [&](int view) { changed.push_back(view); });
    // Selecting index 3 must emit ViewChanged exactly once, carrying 3.
    Child<QComboBox>("ComboBox1")->setCurrentIndex(3);
    EXPECT_EQ(frame.CurrentView(), 3);
    EXPECT_EQ(changed, std::vector<int>{3});
    EXPECT_EQ(frame.Model().PointCount(), 1);
}

TEST_F(GraphReportFrameTest, PointsAreDrawnWhereTheModelPutsThemInTheirColours) {
    frame.AddPoint(1, 0, 0, 1, "", true);   // lime, shallow
    frame.AddPoint(2, 2, 50, 8, "", true);  // blue, deep
    frame.AddPoint(4, 3, 100, 4, "", true); // fuchsia
    // Each point's colour is expected at its mapped pixel, and white at (25, 5), where no point is
    // drawn.
    const QImage image = Rendered();
    EXPECT_EQ(image.pixelColor(PixelOf(0, 1)), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(PixelOf(50, 8)), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(PixelOf(100, 4)), QColor(255, 0, 255));
    EXPECT_LT(PixelOf(0, 1).y(), PixelOf(50, 8).y()) << "depths grow downward";
    EXPECT_EQ(image.pixelColor(PixelOf(25, 5)), QColor(Qt::white));
}

// The axes carry their titles and the colours their meaning, on screen as in
// every picture saved: the view drawn decides them.
TEST_F(GraphReportFrameTest, DrawnSequenceShowsAxisTitlesAndTheColourLegend) {
    // level 4 of a and level 2 of the second length overlap
    auto s = line_fixture::MakeLine({.spacing = {5, 10, 0}, .levels = {0b1111, 0b11, 0}});
    GenerateQuadripoles(*s, false);
    // Texts each view must put in the saved SVG; the axis titles and legend entries change with
    // the view drawn.
    const struct {
        int View;
        std::vector<const char*> Texts;
    } cases[] = {
        {0,
         {"Distance along the line (m)", "Pseudo-depth (m)", "a = 5 m", "Second length = 10 m",
          "Overlap: same shape and X as an earlier point"}},
        {2, {"Distance along the line (m)", "Geometric factor |K| (m)", "a = 5 m"}},
        {3, {"X (m)", "Y (m)", "Segment Seg"}},
    };
    // One folder for all views; each save overwrites chart.svg before it is read.
    TTempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE("view " + std::to_string(c.View));
        // The view is chosen before DrawSequence, so the drawing follows the newly selected view.
        Child<QComboBox>("ComboBox1")->setCurrentIndex(c.View);
        frame.DrawSequence(*s);
        const auto path = folder.Path() / "chart.svg";
        ASSERT_TRUE(frame.SaveImage(path));
        QFile file(QString::fromStdString(path.string()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The search texts are HTML-escaped because the SVG holds them in XML form.
        const QString svg = QString::fromUtf8(file.readAll());
        for (const char* text : c.Texts)
            EXPECT_TRUE(svg.contains(QString(text).toHtmlEscaped())) << text;
    }
}

// A legend too long for a small chart gives up entries, not the plot.
TEST_F(GraphReportFrameTest, SmallChartKeepsItsPlotUnderTheLegend) {
    auto s = line_fixture::MakeLine({.spacing = {5, 10, 0}, .levels = {0b1111, 0b11, 0}});
    GenerateQuadripoles(*s, false);
    frame.DrawSequence(*s);
    // At least three legend entries, so the legend has something to give up when space runs out.
    ASSERT_GE(frame.Model().Legend().size(), 3u);
    // Shrinks the frame to the smallest size it asks for, then paints so that the mapping and
    // shown window match that size.
    frame.resize(frame.minimumSizeHint());
    Rendered();
    const TPlotMapping mapping = Chart()->Mapping();
    const TDataWindow shown = Chart()->ShownWindow();
    // Depth grows downward, so Y.Max maps below Y.Min and this difference is positive.
    const double plotHeight = mapping.PixelY(shown.Y.Max) - mapping.PixelY(shown.Y.Min);
    EXPECT_GT(plotHeight, Chart()->height() / 3.0);
}

TEST_F(GraphReportFrameTest, CableViewAxisIsNotInverted) {
    // With the last argument false, larger Y values sit higher on screen, the reverse of the
    // depth-down axis in the colour test.
    frame.AddPoint(1, 0, 0, 1, "", false);
    frame.AddPoint(1, 0, 50, 8, "", false);
    Rendered();
    EXPECT_GT(PixelOf(0, 1).y(), PixelOf(50, 8).y());
}

TEST_F(GraphReportFrameTest, HoverListsTheStackAndTheReadoutKeepsTheLastValues) {
    // Two points share X 10 at different depths, 3.14159 and 12.
    frame.AddPoint(1, 0, 10, 3.14159f, "1-2-3-4", true);
    frame.AddPoint(1, 0, 10, 12, "1-3-5-7", true);
    frame.AddPoint(1, 0, 40, 6, "2-3-4-5", true);
    Rendered();
    auto* readout = Child<QLabel>("GraphReportSTxt");

    // Hovering over the shallower point lists the labels of both points at X 10, each followed by
    // a space. The readout shows 12.0, the Y of the second point rather than of the pixel hovered.
    Mouse(QEvent::MouseMove, PixelOf(10, 3.14159f));
    EXPECT_EQ(frame.HintText(), "1-2-3-4 1-3-5-7 ");
    EXPECT_EQ(readout->text(), "X = 10.0  /  Y = 12.0");

    // An empty spot clears the hint but leaves the readout on the last values.
    Mouse(QEvent::MouseMove, PixelOf(25, 9));
    EXPECT_EQ(frame.HintText(), "");
    EXPECT_EQ(readout->text(), "X = 10.0  /  Y = 12.0");
}

TEST_F(GraphReportFrameTest, DraggingZoomsAndUndoZoomShowsEverythingAgain) {
    // Eleven points on a diagonal, X from 0 to 100 and Y from 0 to 10.
    for (int i = 0; i <= 10; ++i)
        frame.AddPoint(1, 0, i * 10.0f, float(i), "", true);
    Rendered();
    const TDataWindow full = Chart()->ShownWindow();

    // Dragging down and right from (20, 2) to (60, 6) zooms to that window, within a pixel's worth
    // of data: 1 in X and 0.2 in Y.
    Drag(PixelOf(20, 2), PixelOf(60, 6));
    ASSERT_TRUE(Chart()->IsZoomed());
    const TDataWindow zoomed = Chart()->ShownWindow();
    EXPECT_NEAR(zoomed.X.Min, 20, 1.0);
    EXPECT_NEAR(zoomed.X.Max, 60, 1.0);
    EXPECT_NEAR(zoomed.Y.Min, 2, 0.2);
    EXPECT_NEAR(zoomed.Y.Max, 6, 0.2);

    // Undo zoom restores the window shown before the drag.
    Child<QToolButton>("ToolButton2")->click();
    EXPECT_FALSE(Chart()->IsZoomed());
    EXPECT_EQ(Chart()->ShownWindow().X.Min, full.X.Min);

    Drag(PixelOf(20, 2), PixelOf(60, 6));
    Rendered();
    // A drag up and to the left undoes the zoom set by the drag just before it.
    Drag(QPoint(300, 300), QPoint(200, 200)); // up and to the left
    EXPECT_FALSE(Chart()->IsZoomed());
    // A drag only 2 pixels wide counts as a click and does not zoom.
    Drag(QPoint(100, 100), QPoint(102, 140)); // too narrow: a click
    EXPECT_FALSE(Chart()->IsZoomed());
}

TEST_F(GraphReportFrameTest, ClearChartEmptiesTitleReadoutAndZoom) {
    frame.AddPoint(1, 0, 0, 1, "", true);
    frame.AddPoint(1, 0, 100, 9, "", true);
    Rendered();
    // Leaves a hover readout and a zoom behind for ClearChart to undo.
    Mouse(QEvent::MouseMove, PixelOf(0, 1));
    Drag(PixelOf(10, 2), PixelOf(60, 6));
    frame.ClearChart();
    // Cleared to an empty string, not the single space a new frame starts with.
    EXPECT_EQ(frame.Model().Title(), "");
    EXPECT_EQ(frame.Model().PointCount(), 0);
    EXPECT_EQ(Child<QLabel>("GraphReportSTxt")->text(), "");
    EXPECT_FALSE(Chart()->IsZoomed());
}

TEST_F(GraphReportFrameTest, DrawSequenceReportsTheQuadripoleItCannotDraw) {
    auto s = line_fixture::MakeLine({});
    GenerateQuadripoles(*s, false);
    ASSERT_GT(s->NbQuadripole, 3);
    // Level 0 makes quadripole 3 undrawable, while the others keep their generated levels.
    s->Quadripoles[3].Level = 0;
    frame.DrawSequence(*s);
    // The message names the index, and the chart title becomes #3.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Error on Quadripole 3"});
    EXPECT_EQ(frame.Model().Title(), "#3");
}

TEST_F(GraphReportFrameTest, RepaintsWhilePointsPourInAreAtMostOnePerFrame) {
    int paints = 0;
    // Counts paint events on the chart and returns false, so each paint still happens.
    struct TCounter : QObject {
        int& count;
        explicit TCounter(int& c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++count;
            return false;
        }
    } counter(paints);
    Chart()->installEventFilter(&counter);
    QElapsedTimer elapsed;
    elapsed.start();
    for (int i = 0; i < 3000; ++i) {
        // Levels 1 to 7, three kinds, X from 0 to 299 and Y from 0 to 9. Events are processed
        // after every point, so a repaint could follow each one.
        frame.AddPoint(1 + i % 7, i % 3, float(i % 300), float(i / 300), "", true);
        QApplication::processEvents();
    }
    // One paint per 16 ms frame plus two: a run of 800 ms allows 800 / 16 + 2 = 52 paints.
    const qint64 frames = elapsed.elapsed() / 16 + 2;
    EXPECT_LE(paints, frames);
    // Removed before the counter goes out of scope, so the chart keeps no filter that has stopped
    // existing.
    Chart()->removeEventFilter(&counter);
}

// The page size a PDF printer gave its first page: width, height in points.
std::pair<double, double> MediaBox(const std::string& pdf) {
    std::smatch m;
    const std::regex box(R"(/MediaBox \[\s*0 0 ([0-9.]+) ([0-9.]+)\s*\])");
    // Without a page box the result is 0 by 0, which fails the landscape check instead of calling
    // stod on nothing.
    if (!std::regex_search(pdf, m, box)) return {0, 0};
    return {std::stod(m[1]), std::stod(m[2])};
}

TEST_F(GraphReportFrameTest, PrintsInLandscapeAndPutsThePrinterBack) {
    TTempFolder folder;
    const QString path = QString::fromStdString((folder.Path() / "chart.pdf").string());
    frame.AddPoint(1, 0, 0, 1, "", true);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // Set to portrait so that both the landscape page and the restored orientation can be seen.
    printer.setPageOrientation(QPageLayout::Portrait);
    frame.PrintChart(printer);
    // PrintChart must hand the printer back in the orientation it was given.
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto [width, height] = MediaBox(file.readAll().toStdString());
    // A page box wider than it is tall shows the chart was printed in landscape.
    EXPECT_GT(width, height);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(GraphReportFrameTest, CancellingThePrintDialogPrintsNothing) {
    bool closed = false;
    // Every 20 ms this rejects whatever dialog is modal. The print dialog opened by the click runs
    // its own loop, so the timer fires inside it.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->reject();
            closed = true;
        }
    });
    closer.start(20);
    // Blocks until the timer closes the print dialog.
    Child<QToolButton>("ToolButton3")->click();
    closer.stop();
    // A modal dialog was found and rejected, and cancelling it showed no message.
    EXPECT_TRUE(closed);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(GraphReportFrameTest, SavesPicturesAndNamesTheFileWhenItCannot) {
    TTempFolder folder;
    frame.AddPoint(1, 0, 0, 1, "", true);
    frame.AddPoint(2, 1, 10, 3, "", true);
    const struct {
        const char* name;
        const char* start;
    } kinds[] = {{"chart.png", "\x89PNG"}, {"chart.SVG", "<?xml"}, {"chart.pdf", "%PDF"}};
    // Each kind must save and start with its format's leading bytes; the upper-case SVG extension
    // is accepted as well.
    for (const auto& kind : kinds) {
        const auto path = folder.Path() / kind.name;
        ASSERT_TRUE(frame.SaveImage(path)) << kind.name;
        QFile file(QString::fromStdString(path.string()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith(kind.start)) << kind.name;
    }
    // An unsupported extension is refused, and the error names the file.
    const TFileStatus wrongKind = frame.SaveImage(folder.Path() / "chart.bmp");
    EXPECT_FALSE(wrongKind);
    EXPECT_NE(wrongKind.Error().find("chart.bmp"), std::string::npos);
    // A folder that does not exist fails the same way, again naming the file.
    const TFileStatus noFolder = frame.SaveImage(folder.Path() / "missing" / "chart.png");
    EXPECT_FALSE(noFolder);
    EXPECT_NE(noFolder.Error().find("chart.png"), std::string::npos);
}

} // namespace
