/*
 * Test fixture for a short line. It builds the design grid, its pole-pole sensitivities and
 * smoothing, and a greedy problem over all candidates whose reference is the dense resolution
 * diagonal of those candidates. Its helpers compute the Jacobian, the regularised system, the
 * resolution and the quality with dense matrices.
 */
#pragma once

#include "design/candidates.h"
#include "design/greedy.h"
#include "design/resolution.h"
#include "design/sensitivity.h"

#include <vector>

// A short line with its candidates, and the resolution computed the plain
// way: dense rows, dense inverses.
struct TSmallLine {
    // Members initialise in declaration order (Grid, S, Smoothing, Lambda), so S can be built from
    // Grid.
    explicit TSmallLine(int electrodes, double lambda = kDefaultLambda)
        : Grid(MakeDesignGrid(electrodes)), S(PolePoleSensitivities(Grid)),
          Smoothing(SmoothingMatrix(Grid)), Lambda(lambda) {
        Problem.Survey = LineSurvey(electrodes);
        Problem.Sensitivities = &S;
        Problem.Smoothing = &Smoothing;
        Problem.Lambda = lambda;
        Problem.Candidates = Candidates(electrodes);
        // Candidates must be set before this line, and Rows relies on S and Grid being built
        // already.
        Problem.Reference = Resolution(Rows(Problem.Candidates)).diagonal();
    }
    // Problem points at this object's S and Smoothing, so a copy would point back at the original.
    TSmallLine(const TSmallLine&) = delete;

    Eigen::MatrixXd Rows(const std::vector<TDesignQuadripole>& set) const {
        Eigen::MatrixXd j(static_cast<long>(set.size()), S.cols());
        for (size_t r = 0; r < set.size(); ++r)
            j.row(r) = JacobianRow(S, set[r], Grid.Electrodes).transpose();
        return j;
    }
    Eigen::MatrixXd System(const Eigen::MatrixXd& j) const {
        return j.transpose() * j + Lambda * Eigen::MatrixXd(Smoothing);
    }
    Eigen::MatrixXd Resolution(const Eigen::MatrixXd& j) const {
        return System(j).inverse() * (j.transpose() * j);
    }
    double Quality(const Eigen::MatrixXd& j) const {
        // Quality is the mean ratio of each diagonal entry to the reference, so the full candidate
        // set gives exactly 1.
        return Resolution(j).diagonal().cwiseQuotient(Problem.Reference).mean();
    }

    TDesignGrid Grid;
    Eigen::MatrixXd S;
    Eigen::SparseMatrix<double> Smoothing;
    double Lambda;
    TGreedyProblem Problem;
};
