#pragma once

#include "model/generation.h"

#include <QElapsedTimer>

class QWidget;
class TGraphReportFrame;

// Generation's drawing on a chart frame, watched as it happens. The window
// is on screen with its empty chart before the first point; then the points
// go to the chart in batches, one displayed frame each, so that they can be
// seen to appear: the batches grow with the points already drawn, which
// keeps a full table's drawing within half a second. Pending events
// (repaints, moves) are handled at every frame, so the window never freezes.
class TLiveChartSink : public TQuadripoleSink {
public:
    // window holds the chart; it is shown already.
    TLiveChartSink(TGraphReportFrame& chart, QWidget& window);

    void ClearChart() override;
    int CurrentView() const override;
    const TSiteModel& Site() const override;
    void AddPoint(int seriesNo, int colourCode, float x, float y, const std::string& label,
                  bool invertDepthAxis) override;
    // Puts the finished drawing on screen.
    void Finish();

private:
    void ShowFrame();

    TGraphReportFrame& chart_;
    QElapsedTimer sinceFrame_;
    QElapsedTimer sinceFirstFrame_;
    int drawn_ = 0;
    int nextFrameAt_ = 0;
};
