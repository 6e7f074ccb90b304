#include "chart/chart_model.h"
#include "chart/depth_bands.h"

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRunMs = 180000;

// Runs a picture program into folder; its output when it failed.
std::string Draw(const char* program, const fs::path& folder) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, {QString::fromStdString(folder.string())});
    if (!process.waitForFinished(kRunMs)) {
        process.kill();
        process.waitForFinished();
        return std::string(program) + " did not finish";
    }
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) return {};
    return std::string(program) + " failed: " + process.readAll().toStdString();
}

struct TPicture {
    const char* Name;
    QSize Min, Max;                  // the layouts' own sizes vary with the fonts
    std::vector<TChartColour> Marks; // of a chart's points
};

// Every colour of the depth bands: 0 to 0.75 m falls in as many bands as
// there are colours.
std::vector<TChartColour> DepthColours() {
    std::vector<TChartColour> colours;
    for (const TDepthBand& band : DepthBandsOf({0.0, 0.75}))
        colours.push_back(band.Colour);
    return colours;
}

const TPicture kPictures[] = {
    {"main-window.png", {1000, 720}, {1000, 720}, {kLime}},
    {"sequence-dialog.png", {500, 300}, {1200, 800}, {}},
    {"pseudo-section.png", {1000, 560}, {1000, 560}, {kLime}},
    {"optimise-dialog.png", {600, 400}, {1000, 900}, {}},
    {"braidor.png", {640, 400}, {1000, 900}, {}},
    {"grid-plan-view.png", {1000, 420}, {1000, 420}, DepthColours()},
};

// The sample's line readings are all of the first dipole length, the
// grid's of the depth bands: their marks are filled with those colours. The
// legend's swatches alone are a few hundredths of a percent of the picture,
// a chart of a few hundred marks some tenths.
double MarkShare(const QImage& image, const std::vector<TChartColour>& colours) {
    QSet<QRgb> marks;
    for (const TChartColour& c : colours)
        marks.insert(qRgb(c.R, c.G, c.B));
    long marked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            marked += marks.contains(image.pixel(x, y));
    return static_cast<double>(marked) / (image.width() * image.height());
}

// An empty window or chart is a few flat colours; a drawn one has the
// anti-aliased edges of its text and marks.
int DistinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

class Pictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = fs::path(::testing::TempDir()) /
                  ("pictures_" + std::to_string(QCoreApplication::applicationPid()));
        fs::remove_all(folder_);
        for (const char* program : {ORDANIX_PICTURES_PATH, BRAIDOR_PICTURES_PATH})
            failure_ += Draw(program, folder_ / "first");
    }
    static void TearDownTestSuite() { fs::remove_all(folder_); }

    static fs::path folder_;
    static std::string failure_;
};

fs::path Pictures::folder_;
std::string Pictures::failure_;

// Each picture is written, at its size, with something drawn in it, and the
// pseudo-sections with their marks.
TEST_F(Pictures, EachWindowIsDrawnWhole) {
    ASSERT_EQ(failure_, "");
    for (const TPicture& p : kPictures) {
        SCOPED_TRACE(p.Name);
        const QImage image(QString::fromStdString((folder_ / "first" / p.Name).string()));
        ASSERT_FALSE(image.isNull());
        EXPECT_GE(image.width(), p.Min.width());
        EXPECT_GE(image.height(), p.Min.height());
        EXPECT_LE(image.width(), p.Max.width());
        EXPECT_LE(image.height(), p.Max.height());
        EXPECT_GT(DistinctColours(image), 32);
        if (!p.Marks.empty()) {
            EXPECT_GT(MarkShare(image, p.Marks), 0.003);
        }
    }
}

// Drawn again with no window changed, every picture is the same to the
// pixel: the pictures in the documents change only when a window does.
TEST_F(Pictures, DrawingAgainGivesTheSamePictures) {
    ASSERT_EQ(failure_, "");
    ASSERT_EQ(Draw(ORDANIX_PICTURES_PATH, folder_ / "second"), "");
    ASSERT_EQ(Draw(BRAIDOR_PICTURES_PATH, folder_ / "second"), "");
    for (const TPicture& p : kPictures) {
        SCOPED_TRACE(p.Name);
        const auto load = [&](const char* run) {
            return QImage(QString::fromStdString((folder_ / run / p.Name).string()));
        };
        EXPECT_TRUE(load("first") == load("second"));
    }
}

} // namespace
