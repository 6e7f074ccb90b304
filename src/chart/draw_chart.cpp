#include "draw_chart.h"

#include "chart_key.h"
#include "chart_sink.h"
#include "chart_texts.h"
#include "draw_sequence.h"
#include "row_section.h"

namespace {

TChartModel DrawnPlan(const TSequence& s, const TChartOffer& offer, int band, TMessages& messages) {
    TChartModel model;
    model.SetKey(PlanKey(offer.PlanView, band));
    DrawPlan(s, offer.PlanView, band, model, messages);
    return model;
}

TChartModel DrawnSection(const TSequence& s, int view, TMessages& messages,
                         const std::string& along = {}) {
    TChartModelSink chart(view);
    TChartKey key = ChartKeyOf(s, view);
    if (!along.empty()) key.XTitle = along;
    chart.SetKey(std::move(key));
    DrawSequence(s, chart, messages);
    return chart.TakeModel();
}

TChartModel DrawnRow(const TSequence& s, const TChartOffer& offer, const TChartChoice& choice,
                     TMessages& messages) {
    const TRowChoice& row = *choice.Row;
    const std::vector<TRow>& rows = offer.Rows.Of(row.Kind);
    const bool offered = row.Number >= 1 && row.Number <= static_cast<int>(rows.size());
    // An empty stretch beyond every coordinate: no reading lies on it.
    const TRow chosen = offered ? rows[row.Number - 1] : TRow{1, 0};
    const auto section = RowSection(s, row.Kind, chosen);
    return DrawnSection(*section, choice.View, messages,
                        row.Kind == TRowKind::Column ? "Distance along the column (m)" : "");
}

} // namespace

TChartModel DrawChart(const TSequence& s, const TChartOffer& offer, const TChartChoice& choice,
                      TMessages& messages) {
    if (choice.View == kPlanView) return DrawnPlan(s, offer, choice.Band, messages);
    if (choice.Row && choice.View != kCableView) return DrawnRow(s, offer, choice, messages);
    return DrawnSection(s, choice.View, messages);
}
