#include "design/survey.h"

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

std::vector<TDesignQuadripole> SurveyCandidates(const TDesignSurvey& survey, double kmax) {
    if (!survey.IsGrid()) return Candidates(survey.Electrodes(), kmax);
    std::vector<TPlanePoint> electrodes;
    for (int e = 0; e < survey.Electrodes(); ++e)
        electrodes.push_back(survey.Position(e));
    return PlaneCandidates(electrodes, kmax);
}
