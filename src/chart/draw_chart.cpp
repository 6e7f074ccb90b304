/*
 * Picks the drawing for a chart choice. The plan view draws into a bare model keyed by PlanKey. A
 * chosen line or column in a section view is cut out with RowSection and drawn as a sequence of
 * its own. Anything else draws the whole sequence through a windowless TChartModelSink. Each path
 * sets the key before drawing, so the titles and legend stay even when drawing stops early.
 */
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

TChartModel DrawnSection(const TSequence& s, int view, const TSiteModel& site, TMessages& messages,
                         const std::string& along = {}) {
    TChartModelSink chart(view, site);
    TChartKey key = ChartKeyOf(s, view, site);
    // A column's section is titled with the given text instead of the view's usual X title; an
    // empty text keeps that title.
    if (!along.empty()) key.XTitle = along;
    chart.SetKey(std::move(key));
    DrawSequence(s, chart, messages);
    return chart.TakeModel();
}

TChartModel DrawnRow(const TSequence& s, const TChartOffer& offer, const TChartChoice& choice,
                     const TSiteModel& site, TMessages& messages) {
    const TRowChoice& row = *choice.Row;
    const std::vector<TRow>& rows = offer.Rows.Of(row.Kind);
    // Row numbers are 1-based; one outside the offer falls back to From 1, To 0, a range no
    // coordinate can lie in.
    const bool offered = row.Number >= 1 && row.Number <= static_cast<int>(rows.size());
    // An empty stretch beyond every coordinate: no reading lies on it.
    const TRow chosen = offered ? rows[row.Number - 1] : TRow{1, 0};
    const auto section = RowSection(s, row.Kind, chosen);
    return DrawnSection(*section, choice.View, site, messages,
                        row.Kind == TRowKind::Column ? "Distance along the column (m)" : "");
}

} // namespace

TChartModel DrawChart(const TSequence& s, const TChartOffer& offer, const TChartChoice& choice,
                      const TSiteModel& site, TMessages& messages) {
    if (choice.View == kPlanView) return DrawnPlan(s, offer, choice.Band, messages);
    if (choice.Row && IsSectionView(choice.View)) return DrawnRow(s, offer, choice, site, messages);
    return DrawnSection(s, choice.View, site, messages);
}
