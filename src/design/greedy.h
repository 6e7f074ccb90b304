#pragma once

#include "design/injection_counter.h"
#include "design/quadripole_row.h"
#include "design/survey.h"

#include <Eigen/Dense>
#include <Eigen/Sparse>
#include <functional>
#include <vector>

// What the greedy works on: the pole-pole rows of the survey, the smoothing,
// the resolution of the full candidate set and the candidates themselves.
struct TGreedyProblem {
    TDesignSurvey Survey;
    const Eigen::MatrixXd* Sensitivities = nullptr;
    const Eigen::SparseMatrix<double>* Smoothing = nullptr;
    Eigen::VectorXd Reference; // Rc_jj
    std::vector<TDesignQuadripole> Candidates;
    double Lambda = 0;
    double KNoise = 0; // every row weighted for the noise floor; 0: none
};

struct TGreedyOptions {
    int Target = 0;        // size of the final set, base included
    int MaxInjections = 0; // distinct current pairs; 0: no limit
    // A candidate whose potential pair already injects may be read with its
    // pairs' roles swapped (the same row, by reciprocity), taking no new
    // injection.
    bool RoleSwap = false;
    // Injections the receiver may take for the whole set, base included, as
    // Counter counts them; 0: no limit.
    int InjectionBudget = 0;
    const TInjectionCounter* Counter = nullptr;
    int RefreshEvery = 1024; // additions between rebuilds from scratch
};

struct TGreedyStep {
    int Candidate = 0;
    double Gain = 0; // F at the time of the choice
    bool Swapped = false;
};

// What ended the additions before the target.
enum class TGreedyLimit {
    None,           // the target was reached, or the progress stopped it
    NoCandidate,    // every candidate is in the set
    CurrentPairs,   // MaxInjections
    InjectionBudget // InjectionBudget
};

struct TGreedyOutcome {
    std::vector<TGreedyStep> Steps;
    bool Stopped = false; // by the progress callback
    TGreedyLimit Limit = TGreedyLimit::None;
};

// Returns false to stop the design.
using TDesignProgress = std::function<bool(int done, int total)>;

// Adds candidates one at a time, each the one whose row adds most to the
// mean relative resolution; the base may hold quadripoles that are not
// candidates.
TGreedyOutcome GreedyAdditions(const TGreedyProblem& problem,
                               const std::vector<TDesignQuadripole>& base,
                               const TGreedyOptions& options, const TDesignProgress& progress);
