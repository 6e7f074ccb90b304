#pragma once

#include "design/greedy.h"
#include "design/injection_load.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Every candidate's row is K c^T S for a sparse c over pole pairs, so with
// Z = A^-1 S^T (A = J^T J + lambda C of the current set) its gain is
//   F = lambda K^2 c^T Z^T Wc Z c / (1 + K^2 c^T S Z c),
// Wc the symmetric part of diag(1 / (cells Rc)) C, because the numerator of
// dR_jj, z_j (g_j - y_j), is lambda z_j (C z)_j. Each addition changes Z by
// a Sherman-Morrison term, so both quadratic forms change by rank-one terms:
// a candidate costs eight look-ups per step instead of a pass over the cells.
class TGreedyState {
    // Every addition streams through all the candidates: each one's row and
    // forms lie together, the row packed (a pair index fits 16 bits on the
    // largest survey).
    struct TCandidate {
        std::array<uint16_t, 4> Pairs;
        double K;
        double Denominator; // K^2 c^T S Z c = g.z
        double Numerator;   // K^2 c^T Z^T Wc Z c
    };

public:
    TGreedyState(const TGreedyProblem& problem, const TGreedyOptions& options);

    // Puts the base in the set (its candidates leave the choice) and builds
    // the state from scratch.
    void AddBase(const std::vector<TDesignQuadripole>& base);
    // The allowed candidate of largest gain, the lowest index among near
    // ties; -1 when none is left. swapped: measured with its roles swapped.
    int Best(bool& swapped);
    void Add(int candidate, bool swapped);
    // Why Best found none.
    TGreedyLimit Limit() const;

    // F of a candidate for the current set.
    double GainOf(long candidate) const {
        const TCandidate& f = Entries[candidate];
        return Problem.Lambda * f.Numerator / (1 + f.Denominator);
    }
    // A^-1 S^T of the current set.
    const Eigen::MatrixXd& InverseTimesRows() const { return Z; }
    int Injections() const { return InjectionCount; }
    // The receiver's injections of the set; 0 without a budget.
    int ReceiverInjections() const { return Load ? Load->Injections() : 0; }

private:
    bool Allowed(size_t i) const;
    // Allowed, and not known to overrun the injection budget.
    bool MayBeAllowed(size_t i) const;
    bool FitsBudget(size_t i);
    // Measured with its pairs' roles swapped, onto a pair already injecting.
    bool SwapsRoles(size_t i) const;
    int InjectingPair(size_t i) const;
    int BestWithinBudget(bool& swapped);
    // The allowed candidates not known to overrun the budget, count at most,
    // largest gain first.
    std::vector<long> LargestGains(size_t count) const;
    void UseCurrentPair(int pair);
    void Rebuild();
    // Gains from the quadratic forms after update(c) on each candidate c,
    // and the largest allowed one.
    template <typename Update> void UpdateGains(const Update& update);
    void FillForms(double TCandidate::*form, const Eigen::MatrixXd& q);

    const TGreedyProblem& Problem;
    const Eigen::MatrixXd& S;
    const TGreedyOptions& Options;
    Eigen::SparseMatrix<double> WeightedSmoothing;
    std::vector<TCandidate> Entries;
    std::vector<int> Current, Potential;
    std::vector<uint8_t> InSet, Used;
    std::vector<TPairRow> SetRows;
    std::optional<TInjectionLoad> Load;
    Eigen::MatrixXd Z;
    double Top = 0;
    long TopIndex = -1;
    std::vector<std::pair<double, long>> NearTop; // allowed, gain and index
    int InjectionCount = 0;
    int SinceRebuild = 0;
};
