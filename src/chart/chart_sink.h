#pragma once

#include "chart_key.h"
#include "chart_model.h"
#include "model/generation.h"

// A chart model that generation and DrawSequence draw into without any
// window: for the command line's plot and for measuring.
class TChartModelSink : public TQuadripoleSink {
public:
    explicit TChartModelSink(int view = 0, const TSiteModel& site = {})
        : view_(view), site_(site) {}

    void ClearChart() override { model_.Clear(); }
    int CurrentView() const override { return view_; }
    const TSiteModel& Site() const override { return site_; }
    void AddPoint(int seriesNo, int colourCode, float x, float y, const std::string& label,
                  bool invertDepthAxis) override {
        model_.AddPoint(seriesNo, colourCode, x, y, label, invertDepthAxis);
    }

    // Titles the axes and explains the colours for the sequence about to be drawn.
    void DescribeSequence(const TSequence& s) { SetKey(ChartKeyOf(s, view_, site_)); }
    void SetKey(TChartKey key) { model_.SetKey(std::move(key)); }

    const TChartModel& Model() const { return model_; }
    TChartModel TakeModel() { return std::move(model_); }

private:
    TChartModel model_;
    int view_;
    TSiteModel site_;
};
