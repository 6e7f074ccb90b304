#pragma once

#include "design/survey.h"

#include <cstddef>
#include <vector>

// Dipole-dipole of spacing a for n = 1..maxN along every line (lines in
// turn, each n-major as on a line), then along every column across the
// lines (columns in order of x, each from line 1 on): what fits.
std::vector<TDesignQuadripole> GridDipoleDipole(const TDesignSurvey& survey, int maxN,
                                                int spacing = 1);

// Dipole-dipole between neighbouring lines: the current dipole of spacing a
// on a line, the potential dipole on the next line shifted along it by
// -(maxN-1)..maxN-1 dipoles; without zeros of symmetry and within kmax.
std::vector<TDesignQuadripole> GridDipoleDipoleBetween(const TDesignSurvey& survey, int maxN,
                                                       int spacing, double kmax);

// The set a design starts from: dipole-dipole a = 1, n = 1..6 along the line,
// or along the lines and the columns of a grid.
std::vector<TDesignQuadripole> SurveyBase(const TDesignSurvey& survey);

// What a design is weighed against: dipole-dipole n = 1..6 of spacing 1, 2,
// ... in turn, on a grid each spacing along the lines, the columns, then
// between lines; cut at count.
std::vector<TDesignQuadripole> SurveyDipoleDipoleOfCount(const TDesignSurvey& survey, size_t count,
                                                         double kmax);
