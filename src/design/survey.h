#pragma once

#include "design/plane_candidates.h"
#include "design/quadripole_row.h"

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

// K of a reading of the survey: the line's as the line design always had
// it, a grid's PlaneFactor.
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
