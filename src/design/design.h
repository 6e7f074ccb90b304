#pragma once

#include "design/candidates.h"
#include "design/greedy.h"
#include "design/resolution.h"
#include "design/survey.h"

#include <memory>
#include <vector>

// The pair matrices of a design grow with the square of the pairs: 96
// electrodes already take over a gigabyte and minutes.
inline constexpr int kMaxDesignElectrodes = 96;

struct TDesignOptions {
    double Lambda = kDefaultLambda;
    double KMax = kDefaultKMax;
    // empty: dipole-dipole a = 1, n = 1..6 along the line, or along the
    // lines and then the columns of a grid
    std::vector<TDesignQuadripole> Base;
    int Target = 0;        // 0: twice the base
    int MaxInjections = 0; // distinct current pairs; 0: no limit
    bool RoleSwap = false;
    // Every row weighted for the receiver's noise floor (WeightedPairRow);
    // 0: none, and the design is the same to the byte as without it.
    double KNoise = 0;
    // Injections a multi-channel receiver may take for the whole design,
    // counted by Counter as the field time counts them; 0: no limit.
    int InjectionBudget = 0;
    std::shared_ptr<const TInjectionCounter> Counter;
};

struct TDesignResult {
    std::vector<TDesignQuadripole> Quadripoles; // the base, then the additions in order
    double BaseQuality = 0;
    double FinalQuality = 0;
    // Of dipole-dipole with as many readings (SurveyDipoleDipoleOfCount):
    // what the design is worth against the habit.
    double DipoleDipoleQuality = 0;
    bool Cancelled = false;
    // What ended the design short of its target.
    TGreedyLimit Limit = TGreedyLimit::None;
    // With an injection budget: the receiver's injections of the design, and
    // the last additions dropped because the count of the whole set overran
    // what the count by current pairs allowed.
    int Injections = 0;
    int Dropped = 0;
};

// The readings of the set a design starts from. A number of electrodes
// stands for a line of them.
int BaseCount(const TDesignSurvey& survey, const TDesignOptions& options);
int BaseCount(int electrodes, const TDesignOptions& options);
std::vector<TDesignQuadripole> BaseSet(const TDesignSurvey& survey, const TDesignOptions& options);
std::vector<TDesignQuadripole> BaseSet(int electrodes, const TDesignOptions& options);

// Distinct current pairs of a set: a receiver injects at least once on each.
int CurrentPairCount(const std::vector<TDesignQuadripole>& set);

// The base set grown to the target with the candidates that add most to the
// resolution of a smoothness-constrained inversion.
TDesignResult Design(const TDesignSurvey& survey, const TDesignOptions& options,
                     const TDesignProgress& progress = {});
TDesignResult Design(int electrodes, const TDesignOptions& options,
                     const TDesignProgress& progress = {});

// The mean over cells of the set's resolution relative to that of every
// candidate: 1 for the full candidate set.
double Score(const TDesignSurvey& survey, const std::vector<TDesignQuadripole>& quadripoles,
             double lambda = kDefaultLambda, double kmax = kDefaultKMax, double kNoise = 0);
double Score(int electrodes, const std::vector<TDesignQuadripole>& quadripoles,
             double lambda = kDefaultLambda, double kmax = kDefaultKMax);
