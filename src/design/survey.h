#pragma once

#include "design/plane_candidates.h"
#include "design/quadripole_row.h"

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

// K = 2 pi / G with the survey's distances. A line keeps the factor of the
// line design to the bit; a grid's is the same for the reading with its
// pairs exchanged.
double SurveyFactor(const TDesignSurvey& survey, const TDesignQuadripole& q);
TPairRow PairRow(const TDesignQuadripole& q, const TDesignSurvey& survey);

// The candidates of the survey: of the line, or of the plane without its
// zeros of symmetry.
std::vector<TDesignQuadripole> SurveyCandidates(const TDesignSurvey& survey, double kmax);
