/*
 * Generates dipole-dipole quadripoles on a line or on a grid of electrodes numbered line by line,
 * iy × PerLine + ix. Rows and columns are gathered as lists of survey numbers, and the
 * line-indexed DipoleDipole patterns are renumbered through them. Cross-line pairs are enumerated
 * directly and filtered by their geometric factor.
 */
#include "design/grid_base.h"

#include "design/candidates.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDipoleDipoleLevels = 6;

// Dipole-dipole along a row of electrodes, numbered as in the survey.
void AlongRow(const std::vector<int>& row, int maxN, int spacing,
              std::vector<TDesignQuadripole>& out) {
    // DipoleDipole works on positions 0..size-1 along the row, and row[] turns those positions
    // into survey electrode numbers.
    for (const TDesignQuadripole& q : DipoleDipole(static_cast<int>(row.size()), maxN, spacing))
        out.push_back({row[q.A], row[q.B], row[q.M], row[q.N]});
}

std::vector<int> Line(const TDesignSurvey& survey, int iy) {
    std::vector<int> line;
    for (int ix = 0; ix < survey.PerLine; ++ix)
        line.push_back(iy * survey.PerLine + ix);
    return line;
}

std::vector<int> Column(const TDesignSurvey& survey, int ix) {
    std::vector<int> column;
    for (int iy = 0; iy < survey.Lines; ++iy)
        column.push_back(iy * survey.PerLine + ix);
    return column;
}

void Append(std::vector<TDesignQuadripole>& out, const std::vector<TDesignQuadripole>& more,
            size_t count) {
    // Only as many are taken as keep out at count. Callers never let out exceed count, so the
    // unsigned difference stays non-negative.
    out.insert(out.end(), more.begin(),
               more.begin() + static_cast<long>(std::min(more.size(), count - out.size())));
}

} // namespace

std::vector<TDesignQuadripole> GridDipoleDipole(const TDesignSurvey& survey, int maxN,
                                                int spacing) {
    std::vector<TDesignQuadripole> out;
    for (int iy = 0; iy < survey.Lines; ++iy)
        AlongRow(Line(survey, iy), maxN, spacing, out);
    for (int ix = 0; ix < survey.PerLine; ++ix)
        AlongRow(Column(survey, ix), maxN, spacing, out);
    return out;
}

std::vector<TDesignQuadripole> GridDipoleDipoleBetween(const TDesignSurvey& survey, int maxN,
                                                       int spacing, double kmax) {
    std::vector<TDesignQuadripole> out;
    const int a = spacing, p = survey.PerLine;
    for (int iy = 0; iy + 1 < survey.Lines; ++iy)
        for (int c = 0; c + a < p; ++c)
            for (int k = -(maxN - 1); k <= maxN - 1; ++k) {
                // The potential dipole is shifted k spacings from the current one. Example: with
                // PerLine 10, a 2, maxN 6 and c 0, k = -5..5 gives m = -10..10, and only m = 0, 2,
                // 4, 6 keep both electrodes on the line.
                const int m = c + k * a;
                if (m < 0 || m + a >= p) continue;
                const TDesignQuadripole q{iy * p + c, iy * p + c + a, (iy + 1) * p + m,
                                          (iy + 1) * p + m + a};
                const double k2 = SurveyFactor(survey, q);
                // Non-finite factors are dropped, and the 1e-12 relative slack lets through a
                // factor that equals kmax up to rounding.
                if (std::isfinite(k2) && std::abs(k2) <= kmax * (1 + 1e-12)) out.push_back(q);
            }
    return out;
}

std::vector<TDesignQuadripole> SurveyBase(const TDesignSurvey& survey) {
    if (!survey.IsGrid()) return DipoleDipole(survey.Electrodes(), kDipoleDipoleLevels);
    return GridDipoleDipole(survey, kDipoleDipoleLevels);
}

std::vector<TDesignQuadripole> SurveyDipoleDipoleOfCount(const TDesignSurvey& survey, size_t count,
                                                         double kmax) {
    if (!survey.IsGrid()) return DipoleDipoleOfCount(survey.Electrodes(), count);
    std::vector<TDesignQuadripole> out;
    const int longest = std::max(survey.PerLine, survey.Lines);
    // Spacings grow while three of them fit along the longer side of the grid: a longest side of
    // 10 tries a = 1, 2 and 3.
    for (int a = 1; 3 * a < longest && out.size() < count; ++a) {
        Append(out, GridDipoleDipole(survey, kDipoleDipoleLevels, a), count);
        Append(out, GridDipoleDipoleBetween(survey, kDipoleDipoleLevels, a, kmax), count);
    }
    return out;
}
