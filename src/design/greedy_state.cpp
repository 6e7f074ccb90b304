#include "design/greedy_state.h"

#include "design/parallel.h"
#include "design/resolution.h"
#include "design/sensitivity.h"

#include <algorithm>
#include <limits>
#include <set>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace {

// Ties within this relative margin go to the lower candidate index.
constexpr double kTie = 1e-9;

// Candidates counted at once against an injection budget.
constexpr size_t kShortList = 64;

// Columns of A^-1 S^T handled at once after an addition.
constexpr long kBlock = 32;

template <typename Row> double Combine(const Row& row, const Eigen::VectorXd& x) {
    return x[row.Pairs[0]] - x[row.Pairs[1]] - x[row.Pairs[2]] + x[row.Pairs[3]];
}

// c^T v and c^T s at once, from v and s interleaved.
template <typename Row>
std::array<double, 2> CombinePair(const Row& row, const std::vector<std::array<double, 2>>& vs) {
    const std::array<double, 2>&am = vs[row.Pairs[0]], &an = vs[row.Pairs[1]],
                             &bm = vs[row.Pairs[2]], &bn = vs[row.Pairs[3]];
    return {am[0] - an[0] - bm[0] + bn[0], am[1] - an[1] - bm[1] + bn[1]};
}

// K^2 c^T q c, q symmetric and known by its lower triangle
template <typename Row> double Form(const Row& row, const Eigen::MatrixXd& q) {
    double sum = 0;
    for (int s = 0; s < 4; ++s)
        for (int t = 0; t < 4; ++t)
            sum += kPairSigns[s] * kPairSigns[t] *
                   q(std::max(row.Pairs[s], row.Pairs[t]), std::min(row.Pairs[s], row.Pairs[t]));
    return row.K * row.K * sum;
}

// A thread's largest allowed gain and the allowed candidates within the tie
// margin of it, in order of index.
struct TThreadTop {
    double Gain = -std::numeric_limits<double>::infinity();
    long Index = -1;
    std::vector<std::pair<double, long>> Near;
};

} // namespace

TGreedyState::TGreedyState(const TGreedyProblem& problem, const TGreedyOptions& options)
    : Problem(problem), S(*problem.Sensitivities), Options(options) {
    const long cells = S.cols();
    const Eigen::VectorXd w = (cells * problem.Reference.array()).inverse().matrix();
    const Eigen::SparseMatrix<double>& c = *problem.Smoothing;
    WeightedSmoothing = 0.5 * (Eigen::SparseMatrix<double>(w.asDiagonal() * c) +
                               Eigen::SparseMatrix<double>(c * w.asDiagonal()));
    if (S.rows() > std::numeric_limits<uint16_t>::max() + 1L)
        throw std::invalid_argument("A design takes at most 362 electrodes.");
    const size_t count = problem.Candidates.size();
    Entries.resize(count);
    Current.resize(count);
    Potential.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const TDesignQuadripole& q = problem.Candidates[i];
        const TPairRow row = WeightedPairRow(q, problem.Survey, problem.KNoise);
        Entries[i] = {{static_cast<uint16_t>(row.Pairs[0]), static_cast<uint16_t>(row.Pairs[1]),
                       static_cast<uint16_t>(row.Pairs[2]), static_cast<uint16_t>(row.Pairs[3])},
                      row.K,
                      0,
                      0};
        Current[i] = PairIndex(q.A, q.B, problem.Survey.Electrodes());
        Potential[i] = PairIndex(q.M, q.N, problem.Survey.Electrodes());
    }
    InSet.assign(count, 0);
    Used.assign(S.rows(), 0);
    if (options.InjectionBudget > 0 && options.Counter)
        Load.emplace(*options.Counter, options.InjectionBudget, static_cast<int>(S.rows()), count);
}

void TGreedyState::AddBase(const std::vector<TDesignQuadripole>& base) {
    std::set<std::array<int, 4>> inBase;
    for (const TDesignQuadripole& q : base) {
        const TDesignQuadripole c = Canonical(q);
        inBase.insert({c.A, c.B, c.M, c.N});
        SetRows.push_back(WeightedPairRow(q, Problem.Survey, Problem.KNoise));
        const int pair = PairIndex(q.A, q.B, Problem.Survey.Electrodes());
        UseCurrentPair(pair);
        if (Load) Load->Add(pair, q);
    }
    for (size_t i = 0; i < Problem.Candidates.size(); ++i) {
        const TDesignQuadripole& q = Problem.Candidates[i];
        InSet[i] = inBase.count({q.A, q.B, q.M, q.N});
    }
    Rebuild();
}

int TGreedyState::Best(bool& swapped) {
    if (Load) return BestWithinBudget(swapped);
    if (TopIndex < 0) return -1;
    const double tied = Top - std::abs(Top) * kTie;
    long best = TopIndex;
    for (const auto& [gain, at] : NearTop)
        if (gain >= tied && at < best) best = at;
    swapped = SwapsRoles(best);
    return static_cast<int>(best);
}

// Near the budget many of the largest gains belong to candidates whose cost
// in injections is not known and turns out too high: they are counted from
// a short list of the largest gains, the list made again only when all of
// it is too costly. The near ties are those of the largest gain that fits.
int TGreedyState::BestWithinBudget(bool& swapped) {
    // A list all too costly is followed by a longer one: the readings of a
    // pair that just took one are all counted again, hundreds on long lines.
    for (size_t length = kShortList;; length *= 4) {
        const std::vector<long> list = LargestGains(length);
        if (list.empty()) return -1;
        const auto fit = std::ranges::find_if(list, [&](long c) { return FitsBudget(c); });
        if (fit == list.end()) continue; // now known too costly, each of them
        const double tied = GainOf(*fit) - std::abs(GainOf(*fit)) * kTie;
        long best = *fit;
        const bool pastList = list.size() == length && GainOf(list.back()) >= tied;
        const auto consider = [&](long c) {
            if (c < best && GainOf(c) >= tied && MayBeAllowed(c) && FitsBudget(c)) best = c;
        };
        if (pastList) {
            for (long c = 0; c < best; ++c)
                consider(c);
        } else {
            std::ranges::for_each(list, consider);
        }
        swapped = SwapsRoles(best);
        return static_cast<int>(best);
    }
}

std::vector<long> TGreedyState::LargestGains(size_t count) const {
    // Larger gain first, the lower index among equal gains.
    const auto before = [this](long a, long b) {
        return GainOf(a) > GainOf(b) || (GainOf(a) == GainOf(b) && a < b);
    };
    std::vector<std::vector<long>> lists(DesignThreads());
    ParallelRanges(static_cast<long>(Entries.size()), [&](int t, long begin, long end) {
        std::vector<long>& heap = lists[t]; // its worst on top
        for (long c = begin; c < end; ++c) {
            const bool full = heap.size() == count;
            if ((full && !before(c, heap.front())) || !MayBeAllowed(c)) continue;
            if (full) {
                std::ranges::pop_heap(heap, before);
                heap.pop_back();
            }
            heap.push_back(c);
            std::ranges::push_heap(heap, before);
        }
    });
    std::vector<long> all;
    for (const std::vector<long>& list : lists)
        all.insert(all.end(), list.begin(), list.end());
    std::ranges::sort(all, before);
    if (all.size() > count) all.resize(count);
    return all;
}

TGreedyLimit TGreedyState::Limit() const {
    if (std::ranges::all_of(InSet, [](uint8_t in) { return in != 0; }))
        return TGreedyLimit::NoCandidate;
    if (Options.MaxInjections > 0 && InjectionCount >= Options.MaxInjections)
        return TGreedyLimit::CurrentPairs;
    return TGreedyLimit::InjectionBudget;
}

// Each thread keeps, besides its largest gain, the allowed candidates near
// it: those within the tie margin of the thread's largest are a superset of
// those within the margin of the largest of all, so Best finds the lowest
// index among near ties without another pass over the candidates.
template <typename Update> void TGreedyState::UpdateGains(const Update& update) {
    constexpr double none = -std::numeric_limits<double>::infinity();
    std::vector<TThreadTop> tops(DesignThreads());
    ParallelRanges(static_cast<long>(Entries.size()), [&](int t, long begin, long end) {
        TThreadTop& top = tops[t];
        double margin = none;
        for (long c = begin; c < end; ++c) {
            update(c);
            const double gain = GainOf(c);
            if (!(gain >= margin) || !MayBeAllowed(c)) continue;
            if (gain > top.Gain) {
                top.Gain = gain;
                top.Index = c;
                margin = gain - std::abs(gain) * kTie;
                std::erase_if(top.Near, [&](const auto& near) { return near.first < margin; });
            }
            top.Near.emplace_back(gain, c);
        }
    });
    Top = none;
    TopIndex = -1;
    NearTop.clear();
    for (const TThreadTop& top : tops) {
        if (top.Gain > Top) std::tie(Top, TopIndex) = std::tie(top.Gain, top.Index);
        NearTop.insert(NearTop.end(), top.Near.begin(), top.Near.end());
    }
}

void TGreedyState::Add(int candidate, bool swapped) {
    InSet[candidate] = 1;
    const int pair = swapped ? Potential[candidate] : Current[candidate];
    if (Load) {
        const TDesignQuadripole& q = Problem.Candidates[candidate];
        Load->Add(pair, swapped ? RolesSwapped(q) : q);
    }
    UseCurrentPair(pair);
    const TCandidate& row = Entries[candidate];
    SetRows.push_back({{row.Pairs[0], row.Pairs[1], row.Pairs[2], row.Pairs[3]}, row.K});
    if (++SinceRebuild >= Options.RefreshEvery) {
        Rebuild();
        return;
    }
    Eigen::VectorXd u = Eigen::VectorXd::Zero(Z.rows());
    for (int t = 0; t < 4; ++t)
        u += row.K * kPairSigns[t] * Z.col(row.Pairs[t]);
    Eigen::VectorXd v(S.rows());
    ParallelRanges(S.rows(), [&](int, long begin, long end) {
        v.segment(begin, end - begin).noalias() = S.middleRows(begin, end - begin) * u;
    });
    const Eigen::VectorXd weighted = WeightedSmoothing * u;
    const double d = 1 / (1 + row.K * Combine(row, v));
    const double alpha = u.dot(weighted);
    // s = Z^T Wc u before the Sherman-Morrison term, taken in blocks small
    // enough to stay in cache for the update that follows.
    Eigen::VectorXd s(Z.cols());
    ParallelRanges(Z.cols(), [&](int, long begin, long end) {
        for (long c = begin; c < end; c += kBlock) {
            const long width = std::min(kBlock, end - c);
            auto block = Z.middleCols(c, width);
            s.segment(c, width).noalias() = block.transpose() * weighted;
            block.noalias() -= (d * u) * v.segment(c, width).transpose();
        }
    });
    // v and s side by side: a candidate's four look-ups then touch four
    // cache lines, not eight.
    std::vector<std::array<double, 2>> vs(v.size());
    for (long p = 0; p < v.size(); ++p)
        vs[p] = {v[p], s[p]};
    UpdateGains([&](long c) {
        const double k2 = Entries[c].K * Entries[c].K;
        const auto [cv, cs] = CombinePair(Entries[c], vs);
        Entries[c].Denominator -= d * k2 * cv * cv;
        Entries[c].Numerator += k2 * cv * (d * d * alpha * cv - 2 * d * cs);
    });
}

bool TGreedyState::Allowed(size_t i) const {
    if (InSet[i]) return false;
    if (Options.MaxInjections <= 0 || Used[Current[i]] || InjectionCount < Options.MaxInjections)
        return true;
    return Options.RoleSwap && Used[Potential[i]];
}

bool TGreedyState::SwapsRoles(size_t i) const {
    return !Used[Current[i]] && Options.RoleSwap && Used[Potential[i]];
}

int TGreedyState::InjectingPair(size_t i) const {
    return SwapsRoles(i) ? Potential[i] : Current[i];
}

bool TGreedyState::MayBeAllowed(size_t i) const {
    return Allowed(i) && (!Load || Load->MayFit(i, InjectingPair(i)));
}

bool TGreedyState::FitsBudget(size_t i) {
    if (!Load) return true;
    const TDesignQuadripole& q = Problem.Candidates[i];
    return Load->Fits(i, InjectingPair(i), SwapsRoles(i) ? RolesSwapped(q) : q);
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
    FillForms(&TCandidate::Denominator, ParallelLowerProduct(Z, Z));
    ParallelRanges(Z.cols(), [&](int, long begin, long end) {
        auto columns = Z.middleCols(begin, end - begin);
        factor.matrixU().solveInPlace(columns);
    });
    const Eigen::MatrixXd weighted = WeightedSmoothing * Z; // once, not once per block
    FillForms(&TCandidate::Numerator, ParallelLowerProduct(Z, weighted));
    UpdateGains([](long) {});
}

void TGreedyState::FillForms(double TCandidate::*form, const Eigen::MatrixXd& q) {
    ParallelRanges(static_cast<long>(Entries.size()), [&](int, long begin, long end) {
        for (long c = begin; c < end; ++c)
            Entries[c].*form = Form(Entries[c], q);
    });
}
