/*
 * Works out what a sequence can show on the chart, then checks or trims a chart choice against
 * that. ChartOfferOf fills the plan view and rows only when the sequence does not lie on one line.
 * FittedChoice and ChoiceProblem both measure a choice against that offer: the first resets what
 * is not offered, and the second describes it in a sentence.
 */
#include "chart_choice.h"

#include "chart_texts.h"
#include "common/numbers.h"

namespace {

const char* RowWord(TRowKind kind) {
    return kind == TRowKind::Line ? "line" : "column";
}

int RowCount(const TChartOffer& offer, TRowKind kind) {
    return static_cast<int>(offer.Rows.Of(kind).size());
}

bool Offers(const TChartOffer& offer, const TRowChoice& row) {
    return row.Number >= 1 && row.Number <= RowCount(offer, row.Kind);
}

int BandCount(const TChartOffer& offer) {
    return static_cast<int>(offer.PlanView.Bands.size());
}

// "4 lines", "1 column", "no line".
std::string Count(int count, const std::string& word) {
    if (count == 0) return "no " + word;
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

std::string RowProblem(const TChartOffer& offer, const TRowChoice& row) {
    if (!offer.Plan) return "the sequence lies on one line: it has no lines or columns to choose";
    if (Offers(offer, row)) return {};
    return "the sequence has " + Count(RowCount(offer, row.Kind), RowWord(row.Kind)) +
           " of readings, not " + RowWord(row.Kind) + " " + std::to_string(row.Number);
}

std::string BandProblem(const TChartOffer& offer, int band) {
    // Band 0 means every band, so it passes even with no bands. With 2 bands, band 3 yields "the
    // sequence's readings fall in 2 depth bands, not band 3".
    if (band >= 0 && band <= BandCount(offer)) return {};
    if (BandCount(offer) == 0) return "the sequence has no readings to fall in depth bands";
    return "the sequence's readings fall in " + Count(BandCount(offer), "depth band") +
           ", not band " + std::to_string(band);
}

} // namespace

TChartOffer ChartOfferOf(const TSequence& s) {
    TChartOffer offer;
    offer.Plan = !LiesOnOneLine(s);
    if (!offer.Plan) return offer;
    offer.PlanView = PlanViewOf(s);
    offer.Rows = PlanRowsOf(s);
    return offer;
}

TChartChoice FittedChoice(const TChartOffer& offer, TChartChoice choice) {
    if (choice.View == kPlanView && !offer.Plan) choice.View = 0;
    if (choice.View != kPlanView || choice.Band < 0 || choice.Band > BandCount(offer))
        choice.Band = 0;
    if (!IsSectionView(choice.View) || (choice.Row && !Offers(offer, *choice.Row)))
        choice.Row.reset();
    return choice;
}

std::string ChoiceProblem(const TChartOffer& offer, const TChartChoice& choice) {
    if (choice.View == kPlanView && !offer.Plan)
        return "the sequence lies on one line: it has no plan view";
    // When a row is chosen, only the row is judged; the band is not checked.
    if (choice.Row) return RowProblem(offer, *choice.Row);
    return BandProblem(offer, choice.Band);
}

std::string RowText(const TChartOffer& offer, const TRowChoice& row) {
    const bool line = row.Kind == TRowKind::Line;
    // The row must be one the offer holds, because at() throws std::out_of_range otherwise.
    const double at = offer.Rows.Of(row.Kind).at(row.Number - 1).From;
    return std::string(line ? "Line " : "Column ") + std::to_string(row.Number) + " (" +
           (line ? "Y" : "X") + " = " + ShortestDecimal(static_cast<float>(at)) + " m)";
}
