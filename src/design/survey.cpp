#include "design/survey.h"

#include "common/numbers.h"
#include "design/candidates.h"
#include "design/sensitivity.h"

#include <algorithm>
#include <cmath>

TPlanePoint TDesignSurvey::Position(int e) const {
    return {double(e % PerLine), e / PerLine * LineSpacing};
}

double TDesignSurvey::InverseDistance(int a, int b) const {
    if (!IsGrid()) return 1.0 / std::abs(a - b);
    return ::InverseDistance(Position(a), Position(b));
}

std::string SurveyProblem(const TDesignSurvey& survey) {
    if (!survey.IsGrid()) {
        if (survey.Electrodes() >= 4) return {};
        return "A design needs at least 4 electrodes, not " + std::to_string(survey.Electrodes());
    }
    if (survey.PerLine < 2)
        return "A grid design needs at least 2 electrodes a line, not " +
               std::to_string(survey.PerLine);
    if (!(survey.LineSpacing >= kMinDesignLineSpacing &&
          survey.LineSpacing <= kMaxDesignLineSpacing))
        return "A grid design needs its lines " + ComputedDecimal(kMinDesignLineSpacing) + " to " +
               ComputedDecimal(kMaxDesignLineSpacing) + " electrode spacings apart, not " +
               ComputedDecimal(survey.LineSpacing);
    return {};
}

TDesignSurvey LineSurvey(int electrodes) {
    return {1, electrodes, 1};
}

TDesignSurvey GridSurvey(int lines, int perLine, double lineSpacing) {
    return {lines, perLine, lineSpacing};
}

double SurveyFactor(const TDesignSurvey& survey, const TDesignQuadripole& q) {
    const auto inverse = [&](int a, int b) { return survey.InverseDistance(a, b); };
    return survey.Factor(inverse(q.A, q.M), inverse(q.A, q.N), inverse(q.B, q.M),
                         inverse(q.B, q.N));
}

TPairRow PairRow(const TDesignQuadripole& q, const TDesignSurvey& survey) {
    const int n = survey.Electrodes();
    const auto pair = [n](int a, int b) { return PairIndex(std::min(a, b), std::max(a, b), n); };
    return {{pair(q.A, q.M), pair(q.A, q.N), pair(q.B, q.M), pair(q.B, q.N)},
            SurveyFactor(survey, q)};
}

TPairRow WeightedPairRow(const TDesignQuadripole& q, const TDesignSurvey& survey, double kNoise) {
    TPairRow row = PairRow(q, survey);
    if (kNoise > 0) row.K *= 1 / (1 + std::abs(row.K) / kNoise);
    return row;
}

std::vector<TDesignQuadripole> SurveyCandidates(const TDesignSurvey& survey, double kmax) {
    if (!survey.IsGrid()) return Candidates(survey.Electrodes(), kmax);
    std::vector<TPlanePoint> electrodes;
    for (int e = 0; e < survey.Electrodes(); ++e)
        electrodes.push_back(survey.Position(e));
    return PlaneCandidates(electrodes, kmax);
}
