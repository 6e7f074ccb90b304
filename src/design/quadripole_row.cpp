/*
 * Turns a quadripole on one line into its Jacobian row: the geometric factor with electrode
 * indices as positions, the four pole-pole rows it combines, and K times their signed sum.
 * Canonical puts a quadripole's two pairs into one standard arrangement.
 */
#include "design/quadripole_row.h"

#include "design/sensitivity.h"

#include <algorithm>
#include <cmath>
#include <utility>

double GeometricFactor(const TDesignQuadripole& q) {
    const auto inv = [](int a, int b) { return 1.0 / std::abs(a - b); };
    const double g = inv(q.A, q.M) - inv(q.A, q.N) - inv(q.B, q.M) + inv(q.B, q.N);
    return 2 * M_PI / g;
}

std::array<int, 4> PairsOf(const TDesignQuadripole& q, int electrodes) {
    const auto pair = [electrodes](int a, int b) {
        return PairIndex(std::min(a, b), std::max(a, b), electrodes);
    };
    return {pair(q.A, q.M), pair(q.A, q.N), pair(q.B, q.M), pair(q.B, q.N)};
}

TPairRow PairRow(const TDesignQuadripole& q, int electrodes) {
    return {PairsOf(q, electrodes), GeometricFactor(q)};
}

Eigen::VectorXd JacobianRow(const Eigen::MatrixXd& sensitivities, const TDesignQuadripole& q,
                            int electrodes) {
    const TPairRow row = PairRow(q, electrodes);
    Eigen::VectorXd j = Eigen::VectorXd::Zero(sensitivities.cols());
    for (int t = 0; t < 4; ++t)
        j += kPairSigns[t] * sensitivities.row(row.Pairs[t]).transpose();
    return row.K * j;
}

TDesignQuadripole Canonical(const TDesignQuadripole& q) {
    // Example: {5, 2, 7, 1} gives current (2, 5) and potential (1, 7); as 1 < 2 the pairs swap,
    // giving {1, 7, 2, 5}, the pair with the lowest electrode injecting.
    std::pair<int, int> current = std::minmax(q.A, q.B), potential = std::minmax(q.M, q.N);
    if (potential.first < current.first) std::swap(current, potential);
    return {current.first, current.second, potential.first, potential.second};
}
