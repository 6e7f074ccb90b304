/*
 * Saves the chart as a PNG, SVG or PDF file, chosen by the path's extension in any letter case.
 * Each format paints the same model and window through PaintChart into an in-memory buffer.
 * SaveChartImage then writes those bytes with WriteFileAtomically. It returns a failure without
 * writing when the extension is unknown or no bytes were produced.
 */
#include "chart_image.h"

#include "chart_painter.h"
#include "common/file_io.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cctype>
#include <string>

namespace {

// Pixels per inch taken for a screen pixel. It sets the SVG resolution and turns pixels into PDF
// points: 960 pixels make 720 points.
constexpr double kScreenDpi = 96.0;

std::string LowerExtension(const std::filesystem::path& path) {
    // The extension includes its dot, and lowering it lets ".PNG" match ".png".
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

void Paint(QPaintDevice& device, QRectF area, const TChartModel& model, const TDataWindow& window) {
    // The painter ends when Paint returns, so drawing is finished before the device's output is
    // read.
    QPainter painter(&device);
    PaintChart(painter, area, model, window);
}

QByteArray PngBytes(const TChartModel& model, const TDataWindow& window, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the background is set before painting.
    image.fill(Qt::white);
    Paint(image, QRectF(QPointF(0, 0), size), model, window);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray SvgBytes(const TChartModel& model, const TDataWindow& window, QSize size) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(static_cast<int>(kScreenDpi));
    Paint(svg, QRectF(QPointF(0, 0), size), model, window);
    return bytes;
}

QByteArray PdfBytes(const TChartModel& model, const TDataWindow& window, QSize size) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        // The page is sized in points from the pixel size, with no margins, so the chart fills the
        // page.
        pdf.setPageSize(QPageSize(QSizeF(size) * 72.0 / kScreenDpi, QPageSize::Point));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Paints into the writer's own device size rather than the requested pixel size.
        Paint(pdf, QRectF(0, 0, pdf.width(), pdf.height()), model, window);
    }
    return bytes;
}

} // namespace

bool IsChartImagePath(const std::filesystem::path& path) {
    const std::string extension = LowerExtension(path);
    return extension == ".png" || extension == ".svg" || extension == ".pdf";
}

TFileStatus SaveChartImage(const TChartModel& model, const TDataWindow& window,
                           const std::filesystem::path& path, QSize size) {
    const std::string extension = LowerExtension(path);
    QByteArray bytes;
    if (extension == ".png")
        bytes = PngBytes(model, window, size);
    else if (extension == ".svg")
        bytes = SvgBytes(model, window, size);
    else if (extension == ".pdf")
        bytes = PdfBytes(model, window, size);
    else
        return TFileStatus::Fail(path.string() + ": not a picture kind the chart can be saved as "
                                                 "(use .png, .svg or .pdf)");
    // An empty result means the format produced nothing, so no file is written.
    if (bytes.isEmpty())
        return TFileStatus::Fail(path.string() + ": the picture could not be made");
    return WriteFileAtomically(
        path, std::as_bytes(std::span(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}
