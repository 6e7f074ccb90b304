#include "design/greedy_state.h"

#include "design/parallel.h"
#include "design/resolution.h"
#include "design/sensitivity.h"

#include <algorithm>
#include <limits>
#include <set>
#include <tuple>
#include <utility>

namespace {

// Ties within this relative margin go to the lower candidate index.
constexpr double kTie = 1e-9;

double Combine(const TPairRow& row, const Eigen::VectorXd& x) {
    return x[row.Pairs[0]] - x[row.Pairs[1]] - x[row.Pairs[2]] + x[row.Pairs[3]];
}

// K^2 c^T q c, q symmetric and known by its lower triangle
double Form(const TPairRow& row, const Eigen::MatrixXd& q) {
    double sum = 0;
    for (int s = 0; s < 4; ++s)
        for (int t = 0; t < 4; ++t)
            sum += kPairSigns[s] * kPairSigns[t] *
                   q(std::max(row.Pairs[s], row.Pairs[t]), std::min(row.Pairs[s], row.Pairs[t]));
    return row.K * row.K * sum;
}

} // namespace

TGreedyState::TGreedyState(const TGreedyProblem& problem, const TGreedyOptions& options)
    : Problem(problem), S(*problem.Sensitivities), Options(options) {
    const long cells = S.cols();
    const Eigen::VectorXd w = (cells * problem.Reference.array()).inverse().matrix();
    const Eigen::SparseMatrix<double>& c = *problem.Smoothing;
    WeightedSmoothing = 0.5 * (Eigen::SparseMatrix<double>(w.asDiagonal() * c) +
                               Eigen::SparseMatrix<double>(c * w.asDiagonal()));
    const size_t count = problem.Candidates.size();
    Rows.resize(count);
    Current.resize(count);
    Potential.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const TDesignQuadripole& q = problem.Candidates[i];
        Rows[i] = PairRow(q, problem.Electrodes);
        Current[i] = PairIndex(q.A, q.B, problem.Electrodes);
        Potential[i] = PairIndex(q.M, q.N, problem.Electrodes);
    }
    InSet.assign(count, 0);
    Denominator.resize(count);
    Numerator.resize(count);
    Gain.resize(count);
    Used.assign(S.rows(), 0);
}

void TGreedyState::AddBase(const std::vector<TDesignQuadripole>& base) {
    std::set<std::array<int, 4>> inBase;
    for (const TDesignQuadripole& q : base) {
        const TDesignQuadripole c = Canonical(q);
        inBase.insert({c.A, c.B, c.M, c.N});
        SetRows.push_back(PairRow(q, Problem.Electrodes));
        UseCurrentPair(PairIndex(q.A, q.B, Problem.Electrodes));
    }
    for (size_t i = 0; i < Problem.Candidates.size(); ++i) {
        const TDesignQuadripole& q = Problem.Candidates[i];
        InSet[i] = inBase.count({q.A, q.B, q.M, q.N});
    }
    Rebuild();
}

int TGreedyState::Best(bool& swapped) const {
    if (TopIndex < 0) return -1;
    const double tied = Top - std::abs(Top) * kTie;
    for (long i = 0; i <= TopIndex; ++i)
        if (Gain[i] >= tied && Allowed(i)) {
            swapped = !Used[Current[i]] && Options.RoleSwap && Used[Potential[i]];
            return static_cast<int>(i);
        }
    return -1;
}

template <typename Update> void TGreedyState::UpdateGains(const Update& update) {
    constexpr double none = -std::numeric_limits<double>::infinity();
    std::vector<std::pair<double, long>> best(DesignThreads(), {none, -1L});
    ParallelRanges(static_cast<long>(Gain.size()), [&](int t, long begin, long end) {
        std::pair<double, long> top = {none, -1L};
        for (long c = begin; c < end; ++c) {
            update(c);
            Gain[c] = Problem.Lambda * Numerator[c] / (1 + Denominator[c]);
            if (Gain[c] > top.first && Allowed(c)) top = {Gain[c], c};
        }
        best[t] = top;
    });
    Top = none;
    TopIndex = -1;
    for (const auto& [gain, at] : best)
        if (gain > Top) std::tie(Top, TopIndex) = std::tie(gain, at);
}

void TGreedyState::Add(int candidate, bool swapped) {
    InSet[candidate] = 1;
    UseCurrentPair(swapped ? Potential[candidate] : Current[candidate]);
    SetRows.push_back(Rows[candidate]);
    if (++SinceRebuild >= Options.RefreshEvery) {
        Rebuild();
        return;
    }
    const TPairRow& row = Rows[candidate];
    Eigen::VectorXd u = Eigen::VectorXd::Zero(Z.rows());
    for (int t = 0; t < 4; ++t)
        u += row.K * kPairSigns[t] * Z.col(row.Pairs[t]);
    const Eigen::VectorXd v = S * u;
    const Eigen::VectorXd weighted = WeightedSmoothing * u;
    const Eigen::VectorXd s = Z.transpose() * weighted;
    const double d = 1 / (1 + row.K * Combine(row, v));
    const double alpha = u.dot(weighted);
    ParallelRanges(Z.cols(), [&](int, long begin, long end) {
        Z.middleCols(begin, end - begin).noalias() -=
            (d * u) * v.segment(begin, end - begin).transpose();
    });
    UpdateGains([&](long c) {
        const double k2 = Rows[c].K * Rows[c].K;
        const double cv = Combine(Rows[c], v), cs = Combine(Rows[c], s);
        Denominator[c] -= d * k2 * cv * cv;
        Numerator[c] += k2 * cv * (d * d * alpha * cv - 2 * d * cs);
    });
}

bool TGreedyState::Allowed(size_t i) const {
    if (InSet[i]) return false;
    if (Options.MaxInjections <= 0 || Used[Current[i]] || InjectionCount < Options.MaxInjections)
        return true;
    return Options.RoleSwap && Used[Potential[i]];
}

void TGreedyState::UseCurrentPair(int pair) {
    if (!Used[pair]) ++InjectionCount;
    Used[pair] = 1;
}

void TGreedyState::Rebuild() {
    SinceRebuild = 0;
    const Eigen::MatrixXd normal = NormalMatrix(S, SetRows);
    const Eigen::LLT<Eigen::MatrixXd> factor(normal +
                                             Problem.Lambda * Eigen::MatrixXd(*Problem.Smoothing));
    // With A = L L^T and X = L^-1 S^T: S A^-1 S^T = X^T X and Z = L^-T X.
    Z = S.transpose();
    ParallelRanges(Z.cols(), [&](int, long begin, long end) {
        auto columns = Z.middleCols(begin, end - begin);
        factor.matrixL().solveInPlace(columns);
    });
    FillForms(Denominator, ParallelLowerProduct(Z, Z));
    ParallelRanges(Z.cols(), [&](int, long begin, long end) {
        auto columns = Z.middleCols(begin, end - begin);
        factor.matrixU().solveInPlace(columns);
    });
    FillForms(Numerator, ParallelLowerProduct(Z, WeightedSmoothing * Z));
    UpdateGains([](long) {});
}

void TGreedyState::FillForms(std::vector<double>& forms, const Eigen::MatrixXd& q) const {
    ParallelRanges(static_cast<long>(Rows.size()), [&](int, long begin, long end) {
        for (long c = begin; c < end; ++c)
            forms[c] = Form(Rows[c], q);
    });
}
