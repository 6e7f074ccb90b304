#pragma once

#include "model/generation.h"

#include <QElapsedTimer>

class TGraphReportFrame;

// Generation's drawing on a chart frame while the window stays live: every
// point goes to the chart, and pending events (repaints, moves) are handled
// at the first point (the window shows at once, even when generation is over
// within a frame) and then about once per displayed frame, so long runs
// neither freeze the window nor spend their time in the event loop.
class TLiveChartSink : public TQuadripoleSink {
public:
    explicit TLiveChartSink(TGraphReportFrame& chart) : chart_(chart) {}

    void ClearChart() override;
    int CurrentView() const override;
    void AddPoint(int seriesNo, int colourCode, float x, float y, const std::string& label,
                  bool invertDepthAxis) override;

private:
    TGraphReportFrame& chart_;
    QElapsedTimer sinceEvents_;
};
