#include "live_chart_sink.h"

#include "graph_report_frame.h"

#include <QCoreApplication>

namespace {

constexpr qint64 kFrameMilliseconds = 16;

} // namespace

void TLiveChartSink::ClearChart() {
    chart_.ClearChart();
}

int TLiveChartSink::CurrentView() const {
    return chart_.CurrentView();
}

void TLiveChartSink::AddPoint(int seriesNo, int colourCode, float x, float y,
                              const std::string& label, bool invertDepthAxis) {
    chart_.AddPoint(seriesNo, colourCode, x, y, label, invertDepthAxis);
    if (sinceEvents_.isValid() && sinceEvents_.elapsed() < kFrameMilliseconds) return;
    QCoreApplication::processEvents();
    sinceEvents_.start();
}
