#include "design/greedy_state.h"

#include "design/parallel.h"
#include "design/resolution.h"
#include "design/sensitivity.h"

#include <algorithm>
#include <limits>
#include <map>

namespace {

// Ties within this relative margin go to the lower candidate index.
constexpr double kTie = 1e-9;

double Combine(const TPairRow& row, const Eigen::VectorXd& x) {
    return x[row.Pairs[0]] - x[row.Pairs[1]] - x[row.Pairs[2]] + x[row.Pairs[3]];
}

// K^2 c^T q c
double Form(const TPairRow& row, const Eigen::MatrixXd& q) {
    double sum = 0;
    for (int s = 0; s < 4; ++s)
        for (int t = 0; t < 4; ++t)
            sum += kPairSigns[s] * kPairSigns[t] * q(row.Pairs[s], row.Pairs[t]);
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
    std::map<std::array<int, 4>, int> index;
    for (size_t i = 0; i < Problem.Candidates.size(); ++i) {
        const TDesignQuadripole& q = Problem.Candidates[i];
        index[{q.A, q.B, q.M, q.N}] = static_cast<int>(i);
    }
    for (const TDesignQuadripole& q : base) {
        const TDesignQuadripole c = Canonical(q);
        if (const auto it = index.find({c.A, c.B, c.M, c.N}); it != index.end())
            InSet[it->second] = 1;
        SetRows.push_back(PairRow(q, Problem.Electrodes));
        UseCurrentPair(PairIndex(std::min(q.A, q.B), std::max(q.A, q.B), Problem.Electrodes));
    }
    Rebuild();
}

int TGreedyState::Best(bool& swapped) const {
    constexpr double none = -std::numeric_limits<double>::infinity();
    std::vector<double> best(DesignThreads(), none);
    ParallelRanges(static_cast<long>(Gain.size()), [&](int t, long begin, long end) {
        for (long i = begin; i < end; ++i)
            if (Allowed(i) && Gain[i] > best[t]) best[t] = Gain[i];
    });
    const double top = *std::max_element(best.begin(), best.end());
    if (top == none) return -1;
    const double tied = top - std::abs(top) * kTie;
    for (size_t i = 0; i < Gain.size(); ++i)
        if (Allowed(i) && Gain[i] >= tied) {
            swapped = !Used[Current[i]] && Options.RoleSwap && Used[Potential[i]];
            return static_cast<int>(i);
        }
    return -1;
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
    ParallelRanges(static_cast<long>(Rows.size()), [&](int, long begin, long end) {
        for (long c = begin; c < end; ++c) {
            const double k2 = Rows[c].K * Rows[c].K;
            const double cv = Combine(Rows[c], v), cs = Combine(Rows[c], s);
            Denominator[c] -= d * k2 * cv * cv;
            Numerator[c] += k2 * cv * (d * d * alpha * cv - 2 * d * cs);
            Gain[c] = Problem.Lambda * Numerator[c] / (1 + Denominator[c]);
        }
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
    Z.resize(S.cols(), S.rows());
    ParallelRanges(S.rows(), [&](int, long begin, long end) {
        Z.middleCols(begin, end - begin) =
            factor.solve(S.middleRows(begin, end - begin).transpose());
    });
    {
        const Eigen::MatrixXd q = ParallelProduct(S, Z);
        ParallelRanges(static_cast<long>(Rows.size()), [&](int, long begin, long end) {
            for (long c = begin; c < end; ++c)
                Denominator[c] = Form(Rows[c], q);
        });
    }
    const Eigen::MatrixXd q = ParallelProduct(Z.transpose(), WeightedSmoothing * Z);
    ParallelRanges(static_cast<long>(Rows.size()), [&](int, long begin, long end) {
        for (long c = begin; c < end; ++c) {
            Numerator[c] = Form(Rows[c], q);
            Gain[c] = Problem.Lambda * Numerator[c] / (1 + Denominator[c]);
        }
    });
}
