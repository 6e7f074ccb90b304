#pragma once

#include <Eigen/Dense>
#include <array>

// Four surface electrodes, 0-based: current on A B, potential on M N.
struct TDesignQuadripole {
    int A = 0, B = 0, M = 0, N = 0;
    bool operator==(const TDesignQuadripole&) const = default;
};

// The same reading with current and potential pairs exchanged: the same
// Jacobian row, by reciprocity.
inline TDesignQuadripole RolesSwapped(const TDesignQuadripole& q) {
    return {q.M, q.N, q.A, q.B};
}

// The geometric factor 2 pi / G of electrodes at x = index on a surface,
// G = 1/AM - 1/AN - 1/BM + 1/BN.
double GeometricFactor(const TDesignQuadripole& q);

// A quadripole as a signed sum of pole-pole rows: its Jacobian row is
// K (S[AM] - S[AN] - S[BM] + S[BN]) for the pole-pole rows S.
struct TPairRow {
    std::array<int, 4> Pairs; // AM, AN, BM, BN; signs + - - +
    double K;
};
inline constexpr std::array<double, 4> kPairSigns = {1.0, -1.0, -1.0, 1.0};

// The rows AM, AN, BM, BN of PairRow.
std::array<int, 4> PairsOf(const TDesignQuadripole& q, int electrodes);
TPairRow PairRow(const TDesignQuadripole& q, int electrodes);

// The row of d ln(apparent resistivity) / d ln(cell resistivity).
Eigen::VectorXd JacobianRow(const Eigen::MatrixXd& sensitivities, const TDesignQuadripole& q,
                            int electrodes);

// The form every candidate takes: the pair holding the lowest electrode
// injects, each pair in increasing order. Reciprocity makes the Jacobian row
// of any arrangement of the same two pairs the same up to sign.
TDesignQuadripole Canonical(const TDesignQuadripole& q);
