#pragma once

#include "chart/chart_model.h"
#include "chart/plot_mapping.h"

#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <optional>

class QRubberBand;

// The drawing surface of the chart frame: paints the model, zooms to a
// dragged rectangle and reports the point under the mouse.
class TChartArea : public QWidget {
    Q_OBJECT
public:
    TChartArea(const TChartModel& model, QWidget* parent);

    // Many points arrive between two frames while a sequence is generated:
    // they share one repaint.
    void ScheduleRepaint();
    void UndoZoom();
    bool IsZoomed() const { return zoom_.has_value(); }
    // The part of the plane on show: the zoomed one, or all the points.
    TDataWindow ShownWindow() const;
    // Where the last paint put the plot; the widget's own size before that.
    TPlotMapping Mapping() const;

signals:
    // The hint and readout of the point under the mouse; an empty hint when
    // there is none there.
    void HintFound(const QString& hint, const QString& readout, QPoint globalPos);
    void HintCleared();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void ShowHintAt(QPoint pos, QPoint globalPos);
    void ZoomTo(const QRect& pixels);

    const TChartModel& model_;
    std::optional<TDataWindow> zoom_;
    std::optional<TPlotMapping> mapping_;
    QTimer repaintTimer_;
    QRubberBand* rubberBand_;
    std::optional<QPoint> dragOrigin_;
};
