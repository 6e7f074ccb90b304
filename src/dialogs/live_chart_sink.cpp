#include "live_chart_sink.h"

#include "chart_area.h"
#include "graph_report_frame.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

constexpr qint64 kFrameMilliseconds = 16;
// A window manager may take a moment to map a new window; a display that
// never maps it must not hold generation back for longer than this.
constexpr qint64 kMapWaitMilliseconds = 1000;
constexpr int kFirstBatch = 20;
// Each batch is a third of the points drawn, so that a common line takes a
// dozen frames or so; past this time each doubles them, so that a full table
// does not take many more.
constexpr int kBatchGrowth = 3;
constexpr qint64 kWatchedMilliseconds = 250;

// Lets events through for the given time.
void Pause(qint64 milliseconds) {
    QEventLoop pause;
    QTimer::singleShot(milliseconds, &pause, &QEventLoop::quit);
    pause.exec();
}

bool OnScreen(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle && handle->isExposed();
}

} // namespace

TLiveChartSink::TLiveChartSink(TGraphReportFrame& chart, QWidget& window) : chart_(chart) {
    const QDeadlineTimer mapped(kMapWaitMilliseconds);
    QCoreApplication::processEvents();
    while (!OnScreen(window) && !mapped.hasExpired())
        Pause(kFrameMilliseconds / 4);
    ShowFrame();
    sinceFirstFrame_.start();
    nextFrameAt_ = kFirstBatch;
}

void TLiveChartSink::ClearChart() {
    chart_.ClearChart();
}

int TLiveChartSink::CurrentView() const {
    return chart_.CurrentView();
}

const TSiteModel& TLiveChartSink::Site() const {
    return chart_.Site();
}

void TLiveChartSink::AddPoint(int seriesNo, int colourCode, float x, float y,
                              const std::string& label, bool invertDepthAxis) {
    chart_.AddPoint(seriesNo, colourCode, x, y, label, invertDepthAxis);
    if (++drawn_ < nextFrameAt_) return;
    ShowFrame();
    const int growth = sinceFirstFrame_.elapsed() < kWatchedMilliseconds ? kBatchGrowth : 1;
    nextFrameAt_ = drawn_ + std::max(kFirstBatch, drawn_ / growth);
}

void TLiveChartSink::Finish() {
    ShowFrame();
}

// Paints what is drawn so far, then waits out the rest of the frame, so that
// every batch stays on screen for one.
void TLiveChartSink::ShowFrame() {
    chart_.Chart()->update();
    QCoreApplication::processEvents();
    if (sinceFrame_.isValid()) {
        const qint64 left = kFrameMilliseconds - sinceFrame_.elapsed();
        if (left > 0) Pause(left);
    }
    sinceFrame_.start();
}
