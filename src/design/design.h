#pragma once

#include "design/greedy.h"
#include "design/quadripole_row.h"

#include <vector>

struct TDesignOptions {
    double Lambda = 1e-3;
    double KMax = 720 * 3.14159265358979323846;
    std::vector<TDesignQuadripole> Base; // empty: dipole-dipole a = 1, n = 1..6
    int Target = 0;                      // 0: twice the base
    int MaxInjections = 0;               // 0: no limit
    bool RoleSwap = false;
};

struct TDesignResult {
    std::vector<TDesignQuadripole> Quadripoles; // the base, then the additions in order
    double BaseQuality = 0;
    double FinalQuality = 0;
    bool Cancelled = false;
};

// The base set grown to the target with the candidates that add most to the
// resolution of a smoothness-constrained inversion.
TDesignResult Design(int electrodes, const TDesignOptions& options,
                     const TDesignProgress& progress = {});

// The mean over cells of the set's resolution relative to that of every
// candidate: 1 for the full candidate set.
double Score(int electrodes, const std::vector<TDesignQuadripole>& quadripoles,
             double lambda = 1e-3, double kmax = 720 * 3.14159265358979323846);
