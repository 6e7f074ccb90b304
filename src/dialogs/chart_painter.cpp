/*
 * Draws the whole chart with a QPainter. PaintChart scales pixel sizes by the device's logical
 * DPI. It lays out the title band, legend, axis titles and plot rectangle from font metrics, then
 * maps the data window onto the plot with a TPlotMapping. It paints in a fixed order: white
 * background, bold title, grid, axis lines, ticks and labels, axis titles and legend, then clipped
 * to the plot the levels and the series points. When the key asks for a plane, layout and window
 * are settled together over two rounds. The mapping returned is the one the painting used.
 */
#include "chart_painter.h"

#include "chart/chart_texts.h"
#include "chart/covered_points.h"
#include "common/ui/qt_text.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <array>
#include <optional>

namespace {

// Minor X ticks between each pair of major ticks. The interval is cut into kMinorTicks + 1 steps:
// majors at 0 and 12 give minors at 2, 4, 6, 8 and 10.
constexpr int kMinorTicks = 5;

// As many ticks as their labels leave room for, whatever the font and size.
int XTickRoom(const QRectF& area, const QFontMetricsF& metrics) {
    // Each label gets one and a half times the width of a sample wide label, with at least two
    // ticks. The whole area is measured, not the plot: 600 pixels across with a 60-pixel sample
    // gives 600 / 90, so 6 ticks.
    return std::max(
        2, static_cast<int>(area.width() / (metrics.horizontalAdvance("-00000.00") * 1.5)));
}

// One tick per two and a half line heights of the area, at least two: 400 pixels high at 16 per
// line gives 10.
int YTickRoom(const QRectF& area, const QFontMetricsF& metrics) {
    return std::max(2, static_cast<int>(area.height() / (metrics.height() * 2.5)));
}

QColor QtColour(const TChartColour& c) {
    return QColor(c.R, c.G, c.B);
}

QString LabelText(double value) {
    return QString::fromStdString(AxisLabelText(value));
}

// Pixel sizes are screen pixels; a printer or a PDF has many more per inch.
double PixelScale(const QPainter& painter) {
    // A 300-dpi printer gives 3.125 and a 96-dpi screen gives 1. Devices below 96 dpi are held at
    // 1, so sizes never shrink.
    return std::max(1.0, painter.device()->logicalDpiX() / 96.0);
}

// The ticks of the vertical axis and their labels: decades of the value on
// a signal scale.
struct TAxisMarks {
    // Ticks and Labels are parallel and equally long; PaintYAxis walks Labels and reads Ticks at
    // the same index.
    std::vector<double> Ticks;
    QStringList Labels;
};

TAxisMarks YMarks(const TChartKey& key, const TAxisRange& range, int room) {
    // A signal scale takes both the log ticks and the log label text; otherwise the linear ticks
    // and the plain labels are used.
    TAxisMarks marks{key.SignalScale ? LogAxisTicks(range, room) : AxisTicks(range, room), {}};
    for (double t : marks.Ticks)
        marks.Labels.append(key.SignalScale ? QString::fromStdString(LogAxisLabelText(t))
                                            : LabelText(t));
    return marks;
}

double WidestLabel(const QFontMetricsF& metrics, const QStringList& labels) {
    // Starting at the width of one digit keeps a label column even when there are no labels.
    double widest = metrics.horizontalAdvance("0");
    for (const QString& label : labels)
        widest = std::max(widest, metrics.horizontalAdvance(label));
    return widest;
}

// What an entry's swatch and the gap after it take before its text: a
// note has none.
double SwatchRoom(const TLegendEntry& entry, const QFontMetricsF& metrics, double scale) {
    // The swatch square is only 0.6 of a line, but it reserves a full line height plus a 4-pixel
    // gap, scaled.
    return entry.Swatch ? metrics.height() + 4 * scale : 0;
}

// Where each legend entry (its swatch and text) goes: left to right from the
// band's top left, on as many rows as the band's width asks, as long as they
// fit in the band's height; texts wider than the band are elided when
// painted. Entries that do not fit are left out, so a small chart keeps its plot.
std::vector<QRectF> LegendPlaces(const std::vector<TLegendEntry>& legend,
                                 const QFontMetricsF& metrics, const QRectF& band, double scale) {
    // 12 screen pixels between entries on a row, scaled for the device.
    const double spacing = 12 * scale;
    std::vector<QRectF> places;
    QPointF at = band.topLeft();
    for (const TLegendEntry& entry : legend) {
        // Capped at the band's width, so one over-long entry still takes a single row, and
        // PaintLegend elides its text.
        const double width =
            std::min(band.width(), SwatchRoom(entry, metrics, scale) +
                                       metrics.horizontalAdvance(Text(entry.Text)));
        // A row wraps only when the entry is not already at its start, so an entry is never pushed
        // onto a row of its own with nothing placed.
        if (at.x() > band.left() && at.x() + width > band.right())
            at = QPointF(band.left(), at.y() + metrics.height());
        // The first entry is always placed even if the band is shorter than a line. The loop stops
        // at the first later entry that would pass the band's bottom, and every entry after it is
        // dropped too.
        if (at.y() + metrics.height() > band.bottom() && !places.empty()) break;
        places.emplace_back(at, QSizeF(width, metrics.height()));
        at.rx() += width + spacing;
    }
    return places;
}

// How far the placed entries reach below the first row's top: two rows of 16 pixels give 32, and
// no entries give 0.
double LegendHeight(const std::vector<QRectF>& places) {
    double bottom = 0;
    for (const QRectF& place : places)
        bottom = std::max(bottom, place.bottom());
    return places.empty() ? 0 : bottom - places.front().top();
}

// The depth axis's title, turned along a plot that may be short (the main
// window's chart): whole on one line when it fits, else broken at the blank
// that best balances two lines, each elided only when even that is too long.
QStringList TurnedTitleLines(const QString& title, const QFontMetricsF& metrics, double room) {
    // A title that fits is returned whole, on one line.
    if (metrics.horizontalAdvance(title) <= room) return {title};
    QStringList best{title};
    double bestWidth = metrics.horizontalAdvance(title);
    // Every blank after the first character is tried as the break, and the blank itself is
    // dropped. The split whose wider line is narrowest wins; on a tie the earlier split stays. If
    // no split is narrower than the whole title, the title stays a single line.
    for (qsizetype blank = title.indexOf(' '); blank > 0; blank = title.indexOf(' ', blank + 1)) {
        const QStringList lines{title.left(blank), title.mid(blank + 1)};
        const double width =
            std::max(metrics.horizontalAdvance(lines[0]), metrics.horizontalAdvance(lines[1]));
        if (width < bestWidth) {
            best = lines;
            bestWidth = width;
        }
    }
    // Each line is elided to the room only when it is still too long; a line that fits is left
    // unchanged.
    for (QString& line : best)
        line = metrics.elidedText(line, Qt::ElideRight, room);
    return best;
}

// Rectangles in the device's coordinates, all made by LayOut. Legend holds the places of the
// leading legend entries that fit, in legend order.
struct TLayout {
    QRectF Plot;
    QRectF Title;
    QRectF XTitle;
    QRectF YTitle; // before turning: its width runs along the plot's height
    QStringList YTitleLines;
    std::vector<QRectF> Legend;
};

// The legend shares the top band with the point count, which keeps room for
// five digits at its right; the axis titles sit outside the tick labels.
TLayout LayOut(const QRectF& area, const QFontMetricsF& metrics, const QFontMetricsF& titleMetrics,
               const QStringList& yLabels, const std::vector<TLegendEntry>& legend,
               const QString& yTitle, double scale) {
    // From the top: half a gap, then the band. The band starts one gap in and leaves three gaps
    // plus the width of "#00000" in the title font at the right. It may take at most a quarter of
    // the area's height.
    const double gap = 6 * scale;
    const double countWidth = titleMetrics.horizontalAdvance("#00000");
    const QRectF band(area.left() + gap, area.top() + gap / 2,
                      std::max(0.0, area.width() - 3 * gap - countWidth), area.height() / 4);
    std::vector<QRectF> places = LegendPlaces(legend, metrics, band, scale);
    // The band is at least one title line high even with no legend.
    const double bandHeight = std::max(titleMetrics.height(), LegendHeight(places));
    // The title spans the area's width and is drawn right-aligned, so it lands in the room the
    // band leaves at the right.
    const QRectF title(area.left(), band.top(), area.width() - gap, titleMetrics.height());
    const double top = band.top() + bandHeight + gap;
    // From the bottom up: a gap, the X title line, half a gap, a tick label line, then a gap. With
    // the bottom at 500, a gap of 6 and lines of 16, the title starts at 478 and the plot ends at
    // 453.
    const double xTitleTop = area.bottom() - gap - metrics.height();
    const double bottom = xTitleTop - gap / 2 - metrics.height() - gap;
    // The turned title must fit the plot's height, clamped at zero for a tiny area.
    QStringList yTitleLines = TurnedTitleLines(yTitle, metrics, std::max(0.0, bottom - top));
    const double yTitleLeft = area.left() + gap;
    const double yTitleWidth = metrics.height() * static_cast<double>(yTitleLines.size());
    // From the left: a gap, one line height per title line, a gap, the widest Y label and a gap.
    const double left = yTitleLeft + yTitleWidth + gap + WidestLabel(metrics, yLabels) + gap;
    // Half a five-digit label is kept at the right, so a tick label centred on the plot's right
    // edge stays inside the area.
    const double right = area.right() - gap - metrics.horizontalAdvance("00000") / 2;
    const QRectF plot(QPointF(left, top), QPointF(right, bottom));
    return {plot,
            title,
            QRectF(plot.left(), xTitleTop, plot.width(), metrics.height()),
            QRectF(yTitleLeft, plot.top(), yTitleWidth, plot.height()),
            std::move(yTitleLines),
            std::move(places)};
}

// Uses the painter's current font, which must be the font LayOut measured; PaintChart sets it
// before calling.
void PaintAxisTitles(QPainter& painter, const TLayout& layout, const TChartKey& key) {
    const QFontMetricsF metrics(painter.font());
    painter.drawText(layout.XTitle, Qt::AlignCenter,
                     metrics.elidedText(Text(key.XTitle), Qt::ElideRight, layout.XTitle.width()));
    painter.save();
    // Turned a quarter left, reading upward along the depth axis; a second
    // line lies nearer the axis.
    painter.translate(layout.YTitle.left(), layout.YTitle.bottom());
    painter.rotate(-90);
    for (qsizetype i = 0; i < layout.YTitleLines.size(); ++i)
        painter.drawText(QRectF(0, metrics.height() * static_cast<double>(i),
                                layout.YTitle.height(), metrics.height()),
                         Qt::AlignCenter, layout.YTitleLines[i]);
    painter.restore();
}

// Walks places, not legend, so entries LayOut dropped are not painted. The brush set for a swatch
// stays set after the call.
void PaintLegend(QPainter& painter, const std::vector<TLegendEntry>& legend,
                 const std::vector<QRectF>& places, double scale) {
    const QFontMetricsF metrics(painter.font());
    for (std::size_t i = 0; i < places.size(); ++i) {
        const QRectF& place = places[i];
        if (legend[i].Swatch) {
            // The swatch is a square of 0.6 line height, centred vertically on the entry's row.
            const double side = metrics.height() * 0.6;
            painter.setBrush(QtColour(legend[i].Colour));
            painter.drawRect(QRectF(place.left(), place.center().y() - side / 2, side, side));
        }
        // The text starts after the swatch room and is elided to whatever width is left.
        const QRectF text = place.adjusted(SwatchRoom(legend[i], metrics, scale), 0, 0, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(Text(legend[i].Text), Qt::ElideRight, text.width()));
    }
}

// Each level dashed across the plot in its colour, its name above it at
// the right, where the readings of a line thin out.
void PaintLevels(QPainter& painter, const TPlotMapping& mapping, const QRectF& plot,
                 const TChartModel& model, double scale) {
    // With no points there are no levels to draw.
    if (model.PointCount() == 0) return;
    const QFontMetricsF metrics(painter.font());
    for (const TChartLevel& level : model.Key().Levels) {
        // Each level's dashed pen stays set after the loop; PaintChart resets the pen before
        // painting the series.
        painter.setPen(QPen(QtColour(level.Colour), 1.5 * scale, Qt::DashLine));
        const double y = mapping.PixelY(level.Y);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        // The label sits in a one-line box just above the level line, ending 4 scaled pixels short
        // of the plot's right edge. A level near the plot's top may have its label cut by the plot
        // clip.
        const QRectF above(plot.left(), y - metrics.height(), plot.width() - 4 * scale,
                           metrics.height());
        painter.drawText(above, Qt::AlignRight | Qt::AlignBottom, Text(level.Text));
    }
}

// Draws with the caller's pen: black, one device pixel.
void PaintXAxis(QPainter& painter, const TPlotMapping& mapping, const QRectF& plot,
                const std::vector<double>& ticks, double scale) {
    const QFontMetricsF metrics(painter.font());
    const double tick = 4 * scale;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const double x = mapping.PixelX(ticks[i]);
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + tick));
        const QString text = LabelText(ticks[i]);
        const double width = metrics.horizontalAdvance(text);
        // The label is centred on its tick, with its baseline one ascent below the tick's end, so
        // its top meets the tick.
        painter.drawText(QPointF(x - width / 2, plot.bottom() + tick + metrics.ascent()), text);
        // Minor ticks lie only between consecutive major ticks, so none are drawn past the last
        // major.
        if (i + 1 == ticks.size()) break;
        const double step = (ticks[i + 1] - ticks[i]) / (kMinorTicks + 1);
        for (int m = 1; m <= kMinorTicks; ++m) {
            const double mx = mapping.PixelX(ticks[i] + m * step);
            painter.drawLine(QPointF(mx, plot.bottom()), QPointF(mx, plot.bottom() + tick / 2));
        }
    }
}

void PaintYAxis(QPainter& painter, const TPlotMapping& mapping, const QRectF& plot,
                const TAxisMarks& marks, double scale) {
    const QFontMetricsF metrics(painter.font());
    const double tick = 4 * scale;
    for (qsizetype i = 0; i < marks.Labels.size(); ++i) {
        const double y = mapping.PixelY(marks.Ticks[i]);
        painter.drawLine(QPointF(plot.left() - tick, y), QPointF(plot.left(), y));
        const QString& text = marks.Labels[i];
        const double width = metrics.horizontalAdvance(text);
        // The label is right-aligned to 2 scaled pixels left of the tick. Shifting the baseline by
        // (ascent − descent) / 2 centres the glyphs on the tick.
        painter.drawText(QPointF(plot.left() - tick - 2 * scale - width,
                                 y + (metrics.ascent() - metrics.descent()) / 2),
                         text);
    }
}

void PaintGrid(QPainter& painter, const TPlotMapping& mapping, const QRectF& plot,
               const std::vector<double>& xTicks, const std::vector<double>& yTicks) {
    // A zero-width pen is one device pixel wide whatever the scale. The grid pen stays set until
    // PaintChart sets the black axis pen.
    painter.setPen(QPen(QColor(200, 200, 200), 0, Qt::DotLine));
    for (double t : xTicks)
        painter.drawLine(QPointF(mapping.PixelX(t), plot.top()),
                         QPointF(mapping.PixelX(t), plot.bottom()));
    for (double t : yTicks)
        painter.drawLine(QPointF(plot.left(), mapping.PixelY(t)),
                         QPointF(plot.right(), mapping.PixelY(t)));
}

// Each shape fills the square of half-side r around c, with the caller's pen and brush; a style
// not listed draws nothing.
void PaintPointer(QPainter& painter, TPointerStyle style, QPointF c, double r) {
    switch (style) {
    case TPointerStyle::Circle:
        painter.drawEllipse(c, r, r);
        return;
    case TPointerStyle::Rectangle:
        painter.drawRect(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
        return;
    case TPointerStyle::Triangle: {
        const std::array<QPointF, 3> p{
            {{c.x(), c.y() - r}, {c.x() + r, c.y() + r}, {c.x() - r, c.y() + r}}};
        painter.drawPolygon(p.data(), 3);
        return;
    }
    case TPointerStyle::DownTriangle: {
        const std::array<QPointF, 3> p{
            {{c.x() - r, c.y() - r}, {c.x() + r, c.y() - r}, {c.x(), c.y() + r}}};
        painter.drawPolygon(p.data(), 3);
        return;
    }
    case TPointerStyle::Diamond: {
        const std::array<QPointF, 4> p{
            {{c.x(), c.y() - r}, {c.x() + r, c.y()}, {c.x(), c.y() + r}, {c.x() - r, c.y()}}};
        painter.drawPolygon(p.data(), 4);
        return;
    }
    }
}

void PaintSeries(QPainter& painter, const TPlotMapping& mapping, const TChartSeries& series,
                 const std::vector<bool>& covered, const QRectF& visible, double scale) {
    // PointerReach's half-side, in screen pixels, grown by the device scale.
    const double r = PointerReach(series.Pointer) * scale;
    // Centres up to one reach outside the plot are still drawn, so pointers partly over the edge
    // show as far as the clip allows.
    const QRectF reach = visible.adjusted(-r, -r, r, r);
    std::optional<TChartColour> brush;
    for (std::size_t i = 0; i < series.Points.size(); ++i) {
        // covered is parallel to the series' points; a flagged point is never drawn.
        if (covered[i]) continue;
        const TChartPoint& point = series.Points[i];
        const QPointF c(mapping.PixelX(point.X), mapping.PixelY(point.Y));
        if (!reach.contains(c)) continue;
        // The brush changes only when the colour differs from the last one set. brush starts
        // empty, so the first point drawn always sets it.
        if (brush != point.Colour) {
            painter.setBrush(QtColour(point.Colour));
            brush = point.Colour;
        }
        PaintPointer(painter, series.Pointer.Style, c, r);
    }
}

} // namespace

// Half a pixel more than the pointer's size; PaintSeries scales it by the device's DPI.
double PointerReach(const TPointer& pointer) {
    return pointer.Size + 0.5;
}

TPlotMapping PaintChart(QPainter& painter, const QRectF& area, const TChartModel& model,
                        const TDataWindow& window) {
    const double scale = PixelScale(painter);
    // Binding the font to the paint device makes every metric below match what a printer or PDF
    // actually draws. The font is set before save(), so it stays on the painter afterwards.
    QFont font(painter.font(), painter.device());
    painter.setFont(font);
    QFont titleFont(font);
    titleFont.setBold(true);
    const QFontMetricsF metrics(font);
    const std::vector<TLegendEntry> legend = model.Legend();
    // Y labels depend on the window shown, so both the marks and the layout are recomputed for
    // each candidate window.
    const auto yMarks = [&](const TDataWindow& shown) {
        return YMarks(model.Key(), shown.Y, YTickRoom(area, metrics));
    };
    const auto layOut = [&](const TDataWindow& shown) {
        return LayOut(area, metrics, QFontMetricsF(titleFont), yMarks(shown).Labels, legend,
                      Text(model.Key().YTitle), scale);
    };
    TLayout layout = layOut(window);
    TDataWindow shown = window;
    // The plot's size decides the window and the window's tick labels the
    // plot's size: a second round settles both.
    for (int round = 0; round < 2 && model.Key().Plane; ++round) {
        shown = EqualScaleWindow(window, layout.Plot.width(), layout.Plot.height());
        layout = layOut(shown);
    }
    const std::vector<double> xTicks = AxisTicks(shown.X, XTickRoom(area, metrics));
    const TAxisMarks yTicks = yMarks(shown);
    // The mapping uses the final plot and window, the same ones the ticks came from, so ticks,
    // grid and points line up.
    const TPlotMapping mapping(shown, layout.Plot.left(), layout.Plot.top(), layout.Plot.width(),
                               layout.Plot.height(), model.DepthAxisInverted());

    painter.save();
    painter.fillRect(area, Qt::white);
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    painter.drawText(layout.Title, Qt::AlignRight | Qt::AlignVCenter,
                     QString::fromStdString(model.Title()));
    painter.setFont(font);
    PaintGrid(painter, mapping, layout.Plot, xTicks, yTicks.Ticks);
    // The axis lines and ticks use a black, one-device-pixel pen.
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(layout.Plot.bottomLeft(), layout.Plot.bottomRight());
    painter.drawLine(layout.Plot.topLeft(), layout.Plot.bottomLeft());
    PaintXAxis(painter, mapping, layout.Plot, xTicks, scale);
    PaintYAxis(painter, mapping, layout.Plot, yTicks, scale);
    PaintAxisTitles(painter, layout, model.Key());
    PaintLegend(painter, legend, layout.Legend, scale);
    // Levels and points are clipped to the plot; everything before this may draw outside it.
    painter.setClipRect(layout.Plot);
    PaintLevels(painter, mapping, layout.Plot, model, scale);
    painter.setPen(QPen(Qt::black, 0));
    // Computed once per paint and indexed by series, then by point.
    const std::vector<std::vector<bool>> covered = CoveredPoints(model);
    for (std::size_t s = 0; s < model.Series().size(); ++s)
        PaintSeries(painter, mapping, model.Series()[s], covered[s], layout.Plot, scale);
    painter.restore();
    return mapping;
}
