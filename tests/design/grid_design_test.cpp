#include "design/design.h"
#include "design/greedy.h"
#include "design/grid_base.h"
#include "design/resolution.h"
#include "design/sensitivity.h"
#include "design/survey.h"
#include "design/voxel_sensitivities.h"
#include "design/voxel_sensitivity.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The pair's row of the matrix against each voxel integrated on its own at
// the pair's true place: translation and mirrors change nothing the rule
// can see, so they agree far within 1e-9 of the row's largest value.
TEST(VoxelPolePoleSensitivities, EachRowIsItsPairIntegratedInPlace) {
    const TVoxelGrid grid = MakeVoxelGrid(3, 4, 1.5);
    const TDesignSurvey survey = GridSurvey(3, 4, 1.5);
    const Eigen::MatrixXd s = VoxelPolePoleSensitivities(grid);
    ASSERT_EQ(s.rows(), 12 * 11 / 2);
    ASSERT_EQ(s.cols(), grid.Cells());
    const int pairs[][2] = {{0, 1}, {0, 11}, {5, 6}, {2, 4}, {3, 8}, {7, 11}};
    for (const auto& [c, p] : pairs) {
        const TPlanePoint pc = survey.Position(c), pp = survey.Position(p);
        const Eigen::RowVectorXd row = s.row(PairIndex(c, p, 12));
        for (int j = 0; j < grid.Cells(); ++j)
            EXPECT_NEAR(row[j], VoxelSensitivity(grid.Cell(j), {pc.X, pc.Y}, {pp.X, pp.Y}),
                        1e-11 * row.cwiseAbs().maxCoeff())
                << "pair " << c << "-" << p << ", cell " << j;
    }
}

// A mirror of the grid maps every pair's row onto its image's row bit for
// bit: along x, across the lines, and, with square cells, the exchange of x
// and y on a square grid.
TEST(VoxelPolePoleSensitivities, MirrorImagesAreExactlyEqual) {
    struct TCase {
        int Lines, PerLine;
        double LineSpacing;
        bool Transpose;
    };
    for (const TCase& t : {TCase{3, 5, 1.5, false}, TCase{4, 4, 1, true}}) {
        const TVoxelGrid grid = MakeVoxelGrid(t.Lines, t.PerLine, t.LineSpacing);
        const Eigen::MatrixXd s = VoxelPolePoleSensitivities(grid);
        const int n = t.Lines * t.PerLine;
        const auto electrodeX = [&](int e) {
            return e / t.PerLine * t.PerLine + t.PerLine - 1 - e % t.PerLine;
        };
        const auto electrodeY = [&](int e) {
            return (t.Lines - 1 - e / t.PerLine) * t.PerLine + e % t.PerLine;
        };
        const auto electrodeT = [&](int e) { return e % t.PerLine * t.PerLine + e / t.PerLine; };
        const auto cellOf = [&](int ix, int iy, int k) {
            return (k * grid.Rows + iy) * grid.Columns + ix;
        };
        for (int c = 0; c < n; ++c)
            for (int p = c + 1; p < n; ++p)
                for (int j = 0; j < grid.Cells(); ++j) {
                    const int ix = j % grid.Columns, iy = j / grid.Columns % grid.Rows;
                    const int k = j / (grid.Columns * grid.Rows);
                    const double value = s(PairIndex(c, p, n), j);
                    ASSERT_EQ(value, s(PairIndex(electrodeX(c), electrodeX(p), n),
                                       cellOf(grid.Columns - 1 - ix, iy, k)));
                    ASSERT_EQ(value, s(PairIndex(electrodeY(c), electrodeY(p), n),
                                       cellOf(ix, grid.Rows - 1 - iy, k)));
                    if (t.Transpose) {
                        ASSERT_EQ(value,
                                  s(PairIndex(electrodeT(c), electrodeT(p), n), cellOf(iy, ix, k)));
                    }
                }
    }
}

// Every difference pairs two neighbours: a constant is not rough, and each
// cell's diagonal counts its neighbours along x, along y and in depth.
TEST(GridSmoothing, CountsTheNeighboursOfEachVoxelInThreeDirections) {
    const TVoxelGrid grid = MakeVoxelGrid(3, 4, 2); // 6 x 4 x layers
    const Eigen::SparseMatrix<double> c = SmoothingMatrix(grid);
    ASSERT_EQ(c.rows(), grid.Cells());
    EXPECT_LT((c * Eigen::VectorXd::Ones(grid.Cells())).cwiseAbs().maxCoeff(), 1e-15);
    ASSERT_GE(grid.Layers, 2);
    const auto cell = [&](int ix, int iy, int k) {
        return (k * grid.Rows + iy) * grid.Columns + ix;
    };
    EXPECT_EQ(c.coeff(cell(0, 0, 0), cell(0, 0, 0)), 3);  // a top corner
    EXPECT_EQ(c.coeff(cell(2, 1, 0), cell(2, 1, 0)), 5);  // on top, inside
    EXPECT_EQ(c.coeff(cell(2, 1, 0), cell(2, 2, 0)), -1); // across the lines
    EXPECT_EQ(c.coeff(cell(2, 1, 0), cell(2, 1, 1)), -1); // below
    EXPECT_EQ(c.coeff(cell(2, 1, 0), cell(3, 2, 0)), 0);  // diagonal: no difference
}

TEST(Survey, FactorsAreThoseOfTheLineOrOfThePlane) {
    const TDesignQuadripole q{0, 1, 2, 3};
    EXPECT_EQ(SurveyFactor(LineSurvey(6), q), GeometricFactor(q));
    const TDesignSurvey grid = GridSurvey(3, 4, 2);
    const TDesignQuadripole across{1, 5, 9, 2}; // a column, then a cross-line pair
    EXPECT_EQ(SurveyFactor(grid, across), PlaneFactor(GridElectrodes(3, 4, 2), across).K());
    EXPECT_EQ(SurveyFactor(grid, RolesSwapped(across)), SurveyFactor(grid, across));
    const TPairRow row = PairRow(across, grid);
    EXPECT_EQ(row.Pairs[0], PairIndex(1, 9, 12));
    EXPECT_EQ(row.Pairs[3], PairIndex(5, 2, 12));
}

// The base runs along each line in turn, then each column from line 1 on;
// lines too short for a level take none.
TEST(GridBase, IsDipoleDipoleAlongTheLinesThenTheColumns) {
    struct TCase {
        int Lines, PerLine, Along, Columns;
    };
    for (const TCase& t :
         {TCase{4, 4, 4, 4}, TCase{5, 5, 15, 15}, TCase{6, 8, 90, 48}, TCase{2, 10, 54, 0}}) {
        const TDesignSurvey survey = GridSurvey(t.Lines, t.PerLine);
        const auto base = SurveyBase(survey);
        ASSERT_EQ(base.size(), size_t(t.Along + t.Columns)) << t.Lines << "x" << t.PerLine;
        for (int i = 0; i < t.Along; ++i) {
            const TDesignQuadripole& q = base[i];
            EXPECT_EQ(q.A / t.PerLine, q.N / t.PerLine);
            EXPECT_EQ(q.B - q.A, 1);
            EXPECT_EQ(q.N - q.M, 1);
        }
        for (int i = t.Along; i < t.Along + t.Columns; ++i) {
            const TDesignQuadripole& q = base[i];
            EXPECT_EQ(q.A % t.PerLine, q.N % t.PerLine);
            EXPECT_EQ(q.B - q.A, t.PerLine);
        }
        if (t.Columns > 0) {
            EXPECT_EQ(base[t.Along],
                      (TDesignQuadripole{0, t.PerLine, 2 * t.PerLine, 3 * t.PerLine}));
        }
    }
}

// The comparison set adds readings between neighbouring lines after the
// lines and the columns, keeps to kmax and stops at the count.
TEST(GridBase, DipoleDipoleOfACountReachesBetweenTheLines) {
    const TDesignSurvey survey = GridSurvey(4, 6);
    const auto along = GridDipoleDipole(survey, 6);
    const auto set = SurveyDipoleDipoleOfCount(survey, along.size() + 10, kDefaultKMax);
    ASSERT_EQ(set.size(), along.size() + 10);
    EXPECT_TRUE(std::equal(along.begin(), along.end(), set.begin()));
    for (size_t i = along.size(); i < set.size(); ++i) {
        const TDesignQuadripole& q = set[i];
        EXPECT_EQ(q.A / 6 + 1, q.M / 6) << i;
        EXPECT_LE(std::abs(SurveyFactor(survey, q)), kDefaultKMax);
    }
    for (const TDesignQuadripole& q : GridDipoleDipoleBetween(survey, 6, 1, kDefaultKMax))
        EXPECT_TRUE(std::isfinite(SurveyFactor(survey, q)));
}

TEST(GridDesign, ScoresItsOwnDesignAsItReportsIt) {
    const TDesignSurvey survey = GridSurvey(3, 4, 1.5);
    TDesignOptions options;
    options.Target = 30;
    const TDesignResult result = Design(survey, options);
    ASSERT_EQ(result.Quadripoles.size(), 30u);
    EXPECT_GT(result.FinalQuality, result.BaseQuality);
    EXPECT_NEAR(Score(survey, result.Quadripoles), result.FinalQuality, 1e-12);
    EXPECT_NEAR(Score(survey, SurveyCandidates(survey, kDefaultKMax)), 1, 1e-9);
}

void ExpectGainsSumToTheQualityGained(double kNoise) {
    SCOPED_TRACE(kNoise);
    const TDesignSurvey survey = GridSurvey(3, 4, 1.5);
    const TVoxelGrid grid = MakeVoxelGrid(3, 4, 1.5);
    const Eigen::MatrixXd s = VoxelPolePoleSensitivities(grid);
    const Eigen::SparseMatrix<double> smoothing = SmoothingMatrix(grid);
    TGreedyProblem problem;
    problem.Survey = survey;
    problem.Sensitivities = &s;
    problem.Smoothing = &smoothing;
    problem.Lambda = kDefaultLambda;
    problem.KNoise = kNoise;
    problem.Candidates = SurveyCandidates(survey, kDefaultKMax);
    const auto rowsOf = [&](const std::vector<TDesignQuadripole>& set) {
        std::vector<TPairRow> rows;
        for (const TDesignQuadripole& q : set)
            rows.push_back(WeightedPairRow(q, survey, kNoise));
        return rows;
    };
    problem.Reference =
        ResolutionDiagonal(NormalMatrix(s, rowsOf(problem.Candidates)), smoothing, kDefaultLambda);
    const auto quality = [&](const std::vector<TDesignQuadripole>& set) {
        return Quality(ResolutionDiagonal(NormalMatrix(s, rowsOf(set)), smoothing, kDefaultLambda),
                       problem.Reference);
    };
    std::vector<TDesignQuadripole> set = SurveyBase(survey);
    const double base = quality(set);
    TGreedyOptions options;
    options.Target = static_cast<int>(set.size()) + 12;
    const TGreedyOutcome outcome = GreedyAdditions(problem, set, options, {});
    ASSERT_EQ(outcome.Steps.size(), 12u);
    double gained = 0;
    for (const TGreedyStep& step : outcome.Steps) {
        gained += step.Gain;
        set.push_back(problem.Candidates[step.Candidate]);
    }
    EXPECT_NEAR(gained, quality(set) - base, 1e-9);
}

// The gains the greedy reports from its rank-one updates add up to the
// quality gained, recomputed from scratch with the voxel rows and the 3D
// smoothing: the updates follow the grid's own normal equations, with every
// row weighted for the noise floor or not.
TEST(GridDesign, GainsSumToTheQualityGained) {
    for (const double kNoise : {0.0, 50.0})
        ExpectGainsSumToTheQualityGained(kNoise);
}

TEST(GridDesign, RefusesAGridItCannotModelOrAReadingOffIt) {
    TDesignOptions options;
    options.Base = {{0, 1, 2, 16}};
    try {
        Design(GridSurvey(4, 4), options);
        FAIL() << "a reading off the grid was designed";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(
            error.what(),
            "Quadripole 0 1 2 16 (0-based) uses electrode 16, not on a grid of 4 lines x 4.");
    }
    EXPECT_THROW(Design(GridSurvey(3, 4, 0), {}), std::invalid_argument);
    EXPECT_THROW(Score(GridSurvey(3, 1, 1), {}), std::invalid_argument);
}

} // namespace
