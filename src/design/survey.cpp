/*
 * Answers what the design asks of a survey whatever its layout: where an electrode stands, whether
 * the survey can be designed for, a reading's K and pole-pole row, and the candidate readings.
 * Each first asks IsGrid: a single line keeps the line design's own factor and candidates, while a
 * grid goes through positions in the plane, PlaneFactor and PlaneCandidates.
 */
#include "design/survey.h"

#include "common/numbers.h"
#include "design/candidates.h"
#include "design/sensitivity.h"

#include <algorithm>
#include <cmath>

TPlanePoint TDesignSurvey::Position(int e) const {
    // Example: with PerLine 10 and LineSpacing 2, electrode 23 stands at (3, 4).
    return {double(e % PerLine), e / PerLine * LineSpacing};
}

std::string SurveyProblem(const TDesignSurvey& survey) {
    if (!survey.IsGrid()) {
        if (survey.Electrodes() >= 4) return {};
        return "A design needs at least 4 electrodes, not " + std::to_string(survey.Electrodes());
    }
    // With more than one line and at least two electrodes a line, a grid always has at least 4
    // electrodes, so no count check follows.
    if (survey.PerLine < 2)
        return "A grid design needs at least 2 electrodes a line, not " +
               std::to_string(survey.PerLine);
    // Written as a negation so that a NaN spacing, which fails both comparisons, is rejected too.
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
    if (!survey.IsGrid()) return GeometricFactor(q);
    return PlaneFactor({survey.Position(q.A), survey.Position(q.B), survey.Position(q.M),
                        survey.Position(q.N)})
        .K();
}

TPairRow PairRow(const TDesignQuadripole& q, const TDesignSurvey& survey) {
    return {PairsOf(q, survey.Electrodes()), SurveyFactor(survey, q)};
}

TPairRow WeightedPairRow(const TDesignQuadripole& q, const TDesignSurvey& survey, double kNoise) {
    TPairRow row = PairRow(q, survey);
    // Example: K = 100 with kNoise = 100 gives w = 1/2 and K = 50; a kNoise of 0 or less leaves K
    // unchanged.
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
