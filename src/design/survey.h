#pragma once

#include "design/plane_candidates.h"
#include "design/quadripole_row.h"

#include <cmath>
#include <string>
#include <vector>

// Where the electrodes of a design stand, in units of the electrode spacing:
// one line (electrode i at x = i), or Lines parallel lines of PerLine
// electrodes, LineSpacing apart, electrode e = iy x PerLine + ix (0-based)
// at (ix, iy x LineSpacing), line 1 first.
struct TDesignSurvey {
    int Lines = 1;
    int PerLine = 0;
    double LineSpacing = 1;

    int Electrodes() const { return Lines * PerLine; }
    bool IsGrid() const { return Lines > 1; }
    TPlanePoint Position(int e) const;

    // 1 / the distance between electrodes a and b.
    double InverseDistance(int a, int b) const;
    // K = 2 pi / G from the inverse distances AM, AN, BM, BN, summed as the
    // survey sums them: the line as the line design always has, a grid so
    // that the reading with its pairs exchanged gets the very same bits.
    double Factor(double am, double an, double bm, double bn) const {
        if (!IsGrid()) return 2 * M_PI / (am - an - bm + bn);
        return 2 * M_PI / PlaneG(am, an, bm, bn);
    }
};

TDesignSurvey LineSurvey(int electrodes);
TDesignSurvey GridSurvey(int lines, int perLine, double lineSpacing = 1);

// The closest and the farthest lines of a grid design, in electrode
// spacings: closer, the model's rows grow thinner than rounding can tell
// apart; farther, its layers, which reach a fifth of the longer side, grow
// past what memory holds.
inline constexpr double kMinDesignLineSpacing = 0.5;
inline constexpr double kMaxDesignLineSpacing = 10;

// Empty when the survey can be designed for; otherwise why not, one sentence
// without its full stop.
std::string SurveyProblem(const TDesignSurvey& survey);

// K of a reading of the survey.
double SurveyFactor(const TDesignSurvey& survey, const TDesignQuadripole& q);
TPairRow PairRow(const TDesignQuadripole& q, const TDesignSurvey& survey);

// The row weighted for the noise floor: K x w, w = 1 / (1 + |K| / kNoise),
// the error p + eta |K| of a reading normalised to 1 where the floor is
// negligible (kNoise = p rho I / (V_noise a), the |K| at which the floor
// doubles the error). kNoise 0 weighs nothing.
TPairRow WeightedPairRow(const TDesignQuadripole& q, const TDesignSurvey& survey, double kNoise);

// The candidates of the survey: of the line, or of the plane without its
// zeros of symmetry.
std::vector<TDesignQuadripole> SurveyCandidates(const TDesignSurvey& survey, double kmax);
