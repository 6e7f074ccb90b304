#include "design/design.h"

#include "design/candidates.h"
#include "design/design_grid.h"
#include "design/resolution.h"
#include "design/sensitivity.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

void CheckSettings(double lambda, double kmax) {
    if (!(lambda > 0) || !std::isfinite(lambda))
        throw std::invalid_argument("The smoothing weight must be above 0, not " +
                                    std::to_string(lambda) + ".");
    if (!(kmax > 0))
        throw std::invalid_argument("The largest geometric factor must be above 0, not " +
                                    std::to_string(kmax) + ".");
}

void CheckLine(int electrodes, const std::vector<TDesignQuadripole>& set) {
    if (electrodes < 4)
        throw std::invalid_argument("A design needs at least 4 electrodes, not " +
                                    std::to_string(electrodes) + ".");
    for (const TDesignQuadripole& q : set) {
        const int e[4] = {q.A, q.B, q.M, q.N};
        const std::string text = std::to_string(q.A) + " " + std::to_string(q.B) + " " +
                                 std::to_string(q.M) + " " + std::to_string(q.N);
        for (int i = 0; i < 4; ++i) {
            if (e[i] < 0 || e[i] >= electrodes)
                throw std::invalid_argument("Quadripole " + text + " (0-based) uses electrode " +
                                            std::to_string(e[i]) + ", not on a line of " +
                                            std::to_string(electrodes) + " electrodes.");
            for (int k = 0; k < i; ++k)
                if (e[i] == e[k])
                    throw std::invalid_argument("Quadripole " + text +
                                                " (0-based) uses one electrode twice.");
        }
    }
}

// Everything a design or a score of one line needs before any choice.
struct TLine {
    TDesignGrid Grid;
    Eigen::MatrixXd Sensitivities;
    Eigen::SparseMatrix<double> Smoothing;
    TGreedyProblem Problem;
};

// False when carryOn says stop between two long stages.
bool Prepare(TLine& line, int electrodes, double lambda, double kmax,
             const std::function<bool()>& carryOn) {
    line.Grid = MakeDesignGrid(electrodes);
    line.Sensitivities = PolePoleSensitivities(line.Grid);
    if (!carryOn()) return false;
    line.Smoothing = SmoothingMatrix(line.Grid);
    TGreedyProblem& p = line.Problem;
    p.Electrodes = electrodes;
    p.Sensitivities = &line.Sensitivities;
    p.Smoothing = &line.Smoothing;
    p.Lambda = lambda;
    p.Candidates = Candidates(electrodes, kmax);
    if (p.Candidates.empty())
        throw std::invalid_argument("No quadripole of the line has a geometric factor within " +
                                    std::to_string(kmax) + ".");
    std::vector<TPairRow> rows;
    rows.reserve(p.Candidates.size());
    for (const TDesignQuadripole& q : p.Candidates)
        rows.push_back(PairRow(q, electrodes));
    if (!carryOn()) return false;
    const Eigen::MatrixXd normal = NormalMatrix(line.Sensitivities, rows);
    if (!carryOn()) return false;
    p.Reference = ResolutionDiagonal(normal, line.Smoothing, lambda);
    return carryOn();
}

double QualityOf(const TLine& line, const std::vector<TDesignQuadripole>& set) {
    if (set.empty()) return 0; // no reading resolves anything (and A = lambda C is singular)
    std::vector<TPairRow> rows;
    for (const TDesignQuadripole& q : set)
        rows.push_back(PairRow(q, line.Problem.Electrodes));
    return Quality(ResolutionDiagonal(NormalMatrix(line.Sensitivities, rows), line.Smoothing,
                                      line.Problem.Lambda),
                   line.Problem.Reference);
}

// The greedy counts injections pair by pair; the whole set is counted once
// more as the field time will count it, and the last additions give way if
// the two ever differ.
void KeepWithinBudget(const TDesignOptions& options, int baseCount, TDesignResult& result) {
    if (!options.Counter || options.InjectionBudget <= 0) return;
    std::vector<TDesignQuadripole>& set = result.Quadripoles;
    result.Injections = options.Counter->Count(set);
    while (result.Injections > options.InjectionBudget &&
           static_cast<int>(set.size()) > baseCount) {
        set.pop_back();
        ++result.Dropped;
        result.Limit = TGreedyLimit::InjectionBudget;
        result.Injections = options.Counter->Count(set);
    }
}

} // namespace

std::vector<TDesignQuadripole> BaseSet(int electrodes, const TDesignOptions& options) {
    return options.Base.empty() ? DipoleDipole(electrodes, 6) : options.Base;
}

int BaseCount(int electrodes, const TDesignOptions& options) {
    return static_cast<int>(BaseSet(electrodes, options).size());
}

int CurrentPairCount(const std::vector<TDesignQuadripole>& set) {
    std::set<std::pair<int, int>> pairs;
    for (const TDesignQuadripole& q : set)
        pairs.insert(std::minmax(q.A, q.B));
    return static_cast<int>(pairs.size());
}

TDesignResult Design(int electrodes, const TDesignOptions& options,
                     const TDesignProgress& progress) {
    CheckLine(electrodes, options.Base);
    CheckSettings(options.Lambda, options.KMax);
    TDesignResult result;
    result.Quadripoles = BaseSet(electrodes, options);
    const int baseCount = static_cast<int>(result.Quadripoles.size());
    TGreedyOptions greedy;
    greedy.Target = options.Target > 0 ? options.Target : 2 * baseCount;
    const int additions = std::max(0, greedy.Target - baseCount);
    TLine line;
    if (!Prepare(line, electrodes, options.Lambda, options.KMax,
                 [&] { return !progress || progress(0, additions); })) {
        result.Cancelled = true;
        return result;
    }
    greedy.MaxInjections = options.MaxInjections;
    greedy.RoleSwap = options.RoleSwap;
    greedy.InjectionBudget = options.InjectionBudget;
    greedy.Counter = options.Counter.get();
    const TGreedyOutcome outcome =
        GreedyAdditions(line.Problem, result.Quadripoles, greedy, progress);
    result.Cancelled = outcome.Stopped;
    result.Limit = outcome.Limit;
    for (const TGreedyStep& step : outcome.Steps) {
        const TDesignQuadripole& q = line.Problem.Candidates[step.Candidate];
        result.Quadripoles.push_back(step.Swapped ? RolesSwapped(q) : q);
    }
    if (result.Cancelled) return result;
    KeepWithinBudget(options, baseCount, result);
    result.BaseQuality =
        QualityOf(line, {result.Quadripoles.begin(), result.Quadripoles.begin() + baseCount});
    result.FinalQuality = QualityOf(line, result.Quadripoles);
    result.DipoleDipoleQuality =
        QualityOf(line, DipoleDipoleOfCount(electrodes, result.Quadripoles.size()));
    return result;
}

double Score(int electrodes, const std::vector<TDesignQuadripole>& quadripoles, double lambda,
             double kmax) {
    CheckLine(electrodes, quadripoles);
    CheckSettings(lambda, kmax);
    TLine line;
    Prepare(line, electrodes, lambda, kmax, [] { return true; });
    return QualityOf(line, quadripoles);
}
