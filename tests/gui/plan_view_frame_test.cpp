/*
 * Checks a TGraphReportFrame on a grid sequence and a line sequence: which views its lists offer,
 * what each choice puts in its model, how the plan view is mapped and hinted, and that it saves
 * and prints. The fixture makes both sequences, generates the line's readings and shows the frame
 * at 800 by 500. It also acts as the host: on ViewChanged it counts a redraw and draws the last
 * sequence passed to Show again. Each test ends by checking that no message was shown.
 */
#include "chart/plan_fixtures.h"
#include "dialogs/chart_area.h"
#include "dialogs/graph_report_frame.h"
#include "model/generation.h"
#include "model/texts.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPrinter>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace plan_fixtures;

// The frame in the main window: the host redraws the shown sequence when a
// list changes.
class PlanViewFrame : public ::testing::Test {
protected:
    // The handler dereferences shown, so a test must call Show before it touches any list; a list
    // change before that would draw through a null pointer.
    PlanViewFrame() : grid(MakeGrid({.levels = 0b111})), line(line_fixture::MakeLine({})) {
        GenerateQuadripoles(*line, false);
        frame.SetMessages(messages);
        frame.resize(800, 500);
        frame.show();
        QObject::connect(&frame, &TGraphReportFrame::ViewChanged, [this] {
            ++redraws;
            frame.DrawSequence(*shown);
        });
    }

    // Records the sequence first, so that a redraw asked for by the frame draws this same
    // sequence.
    void Show(const TSequence& s) {
        shown = &s;
        frame.DrawSequence(s);
    }

    // A missing list fails with its name through a non-fatal check; the test goes on and the
    // caller receives null.
    QComboBox* List(const char* name) {
        auto* list = frame.findChild<QComboBox*>(name);
        EXPECT_NE(list, nullptr) << name;
        return list;
    }

    // The tool bar lays itself out again once events run.
    bool Shown(const char* name) {
        QApplication::processEvents();
        return List(name)->isVisible();
    }

    static QStringList Items(const QComboBox* list) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        return items;
    }

    TChartArea* Chart() { return frame.findChild<TChartArea*>("Chart1"); }

    // grab() renders the chart before its mapping is read, so the pixels follow the chart's
    // current size.
    QPoint PixelOf(float x, float y) {
        Chart()->grab();
        const TPlotMapping mapping = Chart()->Mapping();
        return QPoint(qRound(mapping.PixelX(x)), qRound(mapping.PixelY(y)));
    }

    std::unique_ptr<TSequence> grid;
    std::unique_ptr<TSequence> line;
    const TSequence* shown = nullptr;
    int redraws = 0;
    TScriptedMessages messages;
    TGraphReportFrame frame;
};

TEST_F(PlanViewFrame, AGridOpensOnItsPlanViewAndEachKindKeepsItsOwnView) {
    Show(*line);
    // The line is left on its third view, so that coming back to the line shows whether its own
    // choice was kept while the grid was on its plan view.
    List("ComboBox1")->setCurrentIndex(2);
    EXPECT_EQ(List("ComboBox1")->count(), 5);

    Show(*grid);
    EXPECT_EQ(Items(List("ComboBox1")).last(), "Plan view");
    EXPECT_EQ(List("ComboBox1")->currentIndex(), kPlanView);
    EXPECT_TRUE(Shown("DepthBandComboBox"));
    EXPECT_FALSE(Shown("LineComboBox"));
    const QStringList bands = Items(List("DepthBandComboBox"));
    EXPECT_EQ(bands.first(), "All depths");
    // The first item, "All depths", comes before one item for each band the offer's plan view has.
    EXPECT_EQ(bands.size(), 1 + static_cast<int>(ChartOfferOf(*grid).PlanView.Bands.size()));
    EXPECT_EQ(frame.Model().PointCount(), grid->NbQuadripole);
    EXPECT_EQ(frame.Model().Key().YTitle, "Y (m)");

    Show(*line);
    EXPECT_EQ(List("ComboBox1")->count(), 5);
    EXPECT_EQ(frame.CurrentView(), 2);
    EXPECT_FALSE(Shown("DepthBandComboBox"));
    EXPECT_FALSE(Shown("LineComboBox"));
    Show(*grid);
    EXPECT_EQ(frame.CurrentView(), kPlanView);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PlanViewFrame, TheListsChooseTheBandTheLineOrTheColumnAndTheHostRedraws) {
    Show(*grid);
    List("DepthBandComboBox")->setCurrentIndex(2);
    // The host's handler runs once for the band change and draws the grid again.
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(frame.Choice().Band, 2);
    const TChartModel band2 = frame.Model();
    EXPECT_GT(band2.PointCount(), 0);
    EXPECT_LT(band2.PointCount(), grid->NbQuadripole);

    List("ComboBox1")->setCurrentIndex(0);
    EXPECT_FALSE(Shown("DepthBandComboBox"));
    ASSERT_TRUE(Shown("LineComboBox"));
    const QStringList rows = Items(List("LineComboBox"));
    ASSERT_EQ(rows.size(), 1 + 4 + 6);
    EXPECT_EQ(rows[0], "All readings");
    EXPECT_EQ(rows[2], "Line 2 (Y = 2 m)");
    EXPECT_EQ(rows[5], "Column 1 (X = 0 m)");
    EXPECT_EQ(frame.Model().PointCount(), grid->NbQuadripole);

    List("LineComboBox")->setCurrentIndex(2);
    // The check assumes the readings along the lines are shared equally by the four lines, and
    // those across by the six columns.
    EXPECT_EQ(frame.Model().PointCount(), CountGridReadings(*grid).Along / 4);
    EXPECT_EQ(frame.Model().Key().XTitle, "Distance along the line (m)");
    List("LineComboBox")->setCurrentIndex(5);
    EXPECT_EQ(frame.Model().PointCount(), CountGridReadings(*grid).Across / 6);
    EXPECT_EQ(frame.Model().Key().XTitle, "Distance along the column (m)");

    List("ComboBox1")->setCurrentIndex(kCableView);
    EXPECT_FALSE(Shown("LineComboBox"));
    EXPECT_EQ(frame.Model().PointCount(), 24);
    List("ComboBox1")->setCurrentIndex(kPlanView);
    // Leaving the plan view and coming back returns the band list to "All depths", so the model
    // again holds every reading.
    EXPECT_EQ(List("DepthBandComboBox")->currentIndex(), 0) << "a band belongs to its plan view";
    EXPECT_EQ(frame.Model().PointCount(), grid->NbQuadripole);
    EXPECT_TRUE(messages.shown.empty());
}

// A metre is as long across the plot as along it, each reading lies in its
// band's colour at its place, and the hint names it with its depth.
TEST_F(PlanViewFrame, ThePlanIsAMapWhoseReadingsNameThemselves) {
    Show(*grid);
    const QPoint origin = PixelOf(0, 0);
    const QPoint east = PixelOf(4, 0);
    const QPoint north = PixelOf(0, 4);
    // Four metres east and four metres north should span the same number of pixels, within 1 for
    // rounding.
    EXPECT_NEAR(east.x() - origin.x(), origin.y() - north.y(), 1);
    EXPECT_LT(north.y(), origin.y()) << "Y grows upward on a map";

    // The pixel at the first point of the model's second series must be exactly that point's
    // colour.
    const TChartPoint& first = frame.Model().Series()[1].Points.front();
    const QImage image = Chart()->grab().toImage();
    const QPoint at = PixelOf(first.X, first.Y);
    EXPECT_EQ(image.pixelColor(at), QColor(first.Colour.R, first.Colour.G, first.Colour.B));
    // Hovering over the same pixel should fill the hint with the point's label and a depth given
    // in metres.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), Chart()->mapToGlobal(QPointF(at)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Chart(), &move);
    EXPECT_TRUE(frame.HintText().contains(QString::fromStdString(first.Label))) << first.Label;
    EXPECT_TRUE(frame.HintText().contains(" m)"));
}

TEST_F(PlanViewFrame, PrintsAndSavesThePlanViewAsShown) {
    Show(*grid);
    TTempFolder folder;
    const auto svgPath = folder.Path() / "plan.svg";
    // The SVG is read as text, so the axis titles and legend words must be written as text in it.
    ASSERT_TRUE(frame.SaveImage(svgPath));
    QFile svg(QString::fromStdString(svgPath.string()));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(svg.readAll());
    for (const char* expected : {"X (m)", "Y (m)", "Electrode", "Median depth"})
        EXPECT_TRUE(text.contains(expected)) << expected;

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = QString::fromStdString((folder.Path() / "plan.pdf").string());
    printer.setOutputFileName(pdf);
    frame.PrintChart(printer);
    // A PDF of more than 1000 bytes is taken as proof that the chart was drawn into the printer.
    EXPECT_GT(QFile(pdf).size(), 1000);
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace
