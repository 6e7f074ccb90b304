#include "design/survey.h"

#include "design/candidates.h"
#include "design/sensitivity.h"

#include <algorithm>

TPlanePoint TDesignSurvey::Position(int e) const {
    return {double(e % PerLine), e / PerLine * LineSpacing};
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
    if (!survey.IsGrid()) return PairRow(q, survey.Electrodes());
    const int n = survey.Electrodes();
    const auto pair = [n](int a, int b) { return PairIndex(std::min(a, b), std::max(a, b), n); };
    return {{pair(q.A, q.M), pair(q.A, q.N), pair(q.B, q.M), pair(q.B, q.N)},
            SurveyFactor(survey, q)};
}

std::vector<TDesignQuadripole> SurveyCandidates(const TDesignSurvey& survey, double kmax) {
    if (!survey.IsGrid()) return Candidates(survey.Electrodes(), kmax);
    std::vector<TPlanePoint> electrodes;
    for (int e = 0; e < survey.Electrodes(); ++e)
        electrodes.push_back(survey.Position(e));
    return PlaneCandidates(electrodes, kmax);
}
