#include "chart_area.h"

#include "chart/chart_hint.h"
#include "chart_painter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScreen>
#include <cmath>

namespace {

// A drag shorter than this is a click, not a zoom.
constexpr int kMinZoomDrag = 4;
// How near the cursor a point's centre must be, beyond its pointer.
constexpr double kHitSlack = 1.0;

int FrameIntervalMs(const QWidget& widget) {
    const QScreen* screen = widget.screen();
    const double rate = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0;
    return std::max(1, static_cast<int>(1000.0 / rate));
}

} // namespace

TChartArea::TChartArea(const TChartModel& model, QWidget* parent)
    : QWidget(parent), model_(model), rubberBand_(new QRubberBand(QRubberBand::Rectangle, this)) {
    setObjectName("Chart1");
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 120);
    repaintTimer_.setSingleShot(true);
    connect(&repaintTimer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void TChartArea::ScheduleRepaint() {
    if (!repaintTimer_.isActive()) repaintTimer_.start(FrameIntervalMs(*this));
}

void TChartArea::UndoZoom() {
    zoom_.reset();
    ScheduleRepaint();
}

TDataWindow TChartArea::ShownWindow() const {
    return zoom_ ? *zoom_ : FullWindow(model_.Bounds());
}

TPlotMapping TChartArea::Mapping() const {
    if (mapping_) return *mapping_;
    return TPlotMapping(ShownWindow(), 0, 0, width(), height(), model_.DepthAxisInverted());
}

void TChartArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    mapping_ = PaintChart(painter, rect(), model_, ShownWindow());
    // A paint of many points can outlast a frame: the next one waits a whole
    // frame after it, so that the work adding the points is never starved.
    if (repaintTimer_.isActive()) repaintTimer_.start();
}

void TChartArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragOrigin_ = event->position().toPoint();
    rubberBand_->setGeometry(QRect(*dragOrigin_, QSize()));
    rubberBand_->show();
}

void TChartArea::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (dragOrigin_) {
        rubberBand_->setGeometry(QRect(*dragOrigin_, pos).normalized());
        return;
    }
    ShowHintAt(pos, event->globalPosition().toPoint());
}

// Dragging down to the right zooms in; dragging up to the left shows
// everything again.
void TChartArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragOrigin_) return;
    const QPoint origin = *dragOrigin_;
    const QPoint end = event->position().toPoint();
    dragOrigin_.reset();
    rubberBand_->hide();
    const QRect dragged = QRect(origin, end).normalized();
    if (dragged.width() < kMinZoomDrag || dragged.height() < kMinZoomDrag) return;
    if (end.x() < origin.x() && end.y() < origin.y())
        UndoZoom();
    else
        ZoomTo(dragged);
}

// A double click does nothing: without this it would start a zoom.
void TChartArea::mouseDoubleClickEvent(QMouseEvent*) {}

void TChartArea::ZoomTo(const QRect& pixels) {
    const TPlotMapping mapping = Mapping();
    const double x1 = mapping.ValueX(pixels.left()), x2 = mapping.ValueX(pixels.right());
    const double y1 = mapping.ValueY(pixels.top()), y2 = mapping.ValueY(pixels.bottom());
    zoom_ = TDataWindow{{std::min(x1, x2), std::max(x1, x2)}, {std::min(y1, y2), std::max(y1, y2)}};
    ScheduleRepaint();
}

void TChartArea::ShowHintAt(QPoint pos, QPoint globalPos) {
    const TPlotMapping mapping = Mapping();
    const double reach = PointerReach(PointerOfSeries(1)) + kHitSlack;
    const auto underCursor = [&](const TChartPoint& point) {
        return std::fabs(mapping.PixelX(point.X) - pos.x()) <= reach &&
               std::fabs(mapping.PixelY(point.Y) - pos.y()) <= reach;
    };
    const std::optional<TChartHint> hint = HintUnderCursor(model_, underCursor);
    if (!hint) {
        emit HintCleared();
        return;
    }
    emit HintFound(QString::fromStdString(hint->Hint), QString::fromStdString(hint->Readout),
                   globalPos);
}
