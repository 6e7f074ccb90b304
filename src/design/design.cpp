/*
 * Builds and scores measurement designs for a line or a grid of electrodes. Design and Score both
 * check their inputs, then Prepare fills a TPrepared with the pole-pole sensitivities, the
 * smoothing matrix and a TGreedyProblem whose Reference is the resolution of the whole candidate
 * pool. Design lets GreedyAdditions append candidates after the base set, trims the additions to
 * any injection budget, and scores the base, the final set and an equally large dipole-dipole set
 * with QualityOf. Score skips the greedy step and rates a set it is given.
 */
#include "design/design.h"

#include "design/design_grid.h"
#include "design/grid_base.h"
#include "design/resolution.h"
#include "design/sensitivity.h"
#include "design/voxel_sensitivities.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// The negated comparisons also catch NaN, since NaN fails `> 0`; lambda must in addition be
// finite, while an infinite kmax passes.
void CheckSettings(double lambda, double kmax) {
    if (!(lambda > 0) || !std::isfinite(lambda))
        throw std::invalid_argument("The smoothing weight must be above 0, not " +
                                    std::to_string(lambda) + ".");
    if (!(kmax > 0))
        throw std::invalid_argument("The largest geometric factor must be above 0, not " +
                                    std::to_string(kmax) + ".");
}

std::string Where(const TDesignSurvey& survey) {
    if (!survey.IsGrid()) return "a line of " + std::to_string(survey.Electrodes()) + " electrodes";
    return "a grid of " + std::to_string(survey.Lines) + " lines x " +
           std::to_string(survey.PerLine);
}

// Checks the survey first, then each quadripole's electrodes for range and repeats; each electrode
// is compared only with those before it, so 3 5 3 7 throws at M. Design passes options.Base here,
// so an empty base is checked only through the survey.
void CheckSurvey(const TDesignSurvey& survey, const std::vector<TDesignQuadripole>& set) {
    if (const std::string problem = SurveyProblem(survey); !problem.empty())
        throw std::invalid_argument(problem + ".");
    for (const TDesignQuadripole& q : set) {
        const int e[4] = {q.A, q.B, q.M, q.N};
        const std::string text = std::to_string(q.A) + " " + std::to_string(q.B) + " " +
                                 std::to_string(q.M) + " " + std::to_string(q.N);
        for (int i = 0; i < 4; ++i) {
            if (e[i] < 0 || e[i] >= survey.Electrodes())
                throw std::invalid_argument("Quadripole " + text + " (0-based) uses electrode " +
                                            std::to_string(e[i]) + ", not on " + Where(survey) +
                                            ".");
            for (int k = 0; k < i; ++k)
                if (e[i] == e[k])
                    throw std::invalid_argument("Quadripole " + text +
                                                " (0-based) uses one electrode twice.");
        }
    }
}

// Everything a design or a score of one survey needs before any choice.
struct TPrepared {
    Eigen::MatrixXd Sensitivities;
    Eigen::SparseMatrix<double> Smoothing;
    // Problem keeps pointers to Sensitivities and Smoothing of this same struct, so a TPrepared
    // must not be copied or moved while its problem is in use.
    TGreedyProblem Problem;
};

// The pole-pole rows and the smoothing: of the line with its strike
// integral, or of the grid's voxels.
void Model(TPrepared& prepared, const TDesignSurvey& survey) {
    if (survey.IsGrid()) {
        const TVoxelGrid grid = MakeVoxelGrid(survey.Lines, survey.PerLine, survey.LineSpacing);
        prepared.Sensitivities = VoxelPolePoleSensitivities(grid);
        prepared.Smoothing = SmoothingMatrix(grid);
    } else {
        const TDesignGrid grid = MakeDesignGrid(survey.Electrodes());
        prepared.Sensitivities = PolePoleSensitivities(grid);
        prepared.Smoothing = SmoothingMatrix(grid);
    }
}

// False when carryOn says stop between two long stages.
bool Prepare(TPrepared& prepared, const TDesignSurvey& survey, double lambda, double kmax,
             double kNoise, const std::function<bool()>& carryOn) {
    // carryOn is asked after each long stage; on false the struct is left half filled, and Design
    // returns at once without using it.
    Model(prepared, survey);
    if (!carryOn()) return false;
    TGreedyProblem& p = prepared.Problem;
    p.Survey = survey;
    p.Sensitivities = &prepared.Sensitivities;
    p.Smoothing = &prepared.Smoothing;
    p.Lambda = lambda;
    p.KNoise = kNoise;
    p.Candidates = SurveyCandidates(survey, kmax);
    // An empty pool leaves no rows for the reference resolution, so it is an error rather than a
    // zero.
    if (p.Candidates.empty())
        throw std::invalid_argument("No quadripole of " + Where(survey) +
                                    " has a geometric factor within " + std::to_string(kmax) + ".");
    std::vector<TPairRow> rows;
    rows.reserve(p.Candidates.size());
    // Rows carry the same KNoise weighting as QualityOf gives a scored set, so set and reference
    // are compared alike.
    for (const TDesignQuadripole& q : p.Candidates)
        rows.push_back(WeightedPairRow(q, survey, p.KNoise));
    if (!carryOn()) return false;
    const Eigen::MatrixXd normal = NormalMatrix(prepared.Sensitivities, rows);
    if (!carryOn()) return false;
    // The resolution diagonal with every candidate measured: the yardstick Quality measures each
    // set against.
    p.Reference = ResolutionDiagonal(normal, prepared.Smoothing, lambda);
    return carryOn();
}

// Rebuilds the set's weighted rows, forms their normal matrix on the same sensitivities and
// smoothing, and rates its resolution diagonal against the reference.
double QualityOf(const TPrepared& prepared, const std::vector<TDesignQuadripole>& set) {
    if (set.empty()) return 0; // no reading resolves anything (and A = lambda C is singular)
    const TGreedyProblem& p = prepared.Problem;
    std::vector<TPairRow> rows;
    for (const TDesignQuadripole& q : set)
        rows.push_back(WeightedPairRow(q, p.Survey, p.KNoise));
    return Quality(ResolutionDiagonal(NormalMatrix(prepared.Sensitivities, rows),
                                      prepared.Smoothing, p.Lambda),
                   p.Reference);
}

// The greedy counts injections pair by pair; the whole set is counted once
// more as the field time will count it, and the last additions give way if
// the two ever differ.
void KeepWithinBudget(const TDesignOptions& options, int baseCount, TDesignResult& result) {
    // No counter or a budget of 0 or less means no budget, as TDesignOptions documents.
    if (!options.Counter || options.InjectionBudget <= 0) return;
    std::vector<TDesignQuadripole>& set = result.Quadripoles;
    result.Injections = options.Counter->Count(set);
    // Only additions are dropped: the size check keeps the base whole even when the base alone
    // overruns the budget. Each drop is followed by a recount of the whole set.
    while (result.Injections > options.InjectionBudget &&
           static_cast<int>(set.size()) > baseCount) {
        set.pop_back();
        ++result.Dropped;
        // Set whenever a reading is dropped, replacing whatever limit the greedy reported.
        result.Limit = TGreedyLimit::InjectionBudget;
        result.Injections = options.Counter->Count(set);
    }
}

} // namespace

// A base given in the options is used as it stands; only an empty one falls back to the survey's
// default.
std::vector<TDesignQuadripole> BaseSet(const TDesignSurvey& survey, const TDesignOptions& options) {
    return options.Base.empty() ? SurveyBase(survey) : options.Base;
}

std::vector<TDesignQuadripole> BaseSet(int electrodes, const TDesignOptions& options) {
    return BaseSet(LineSurvey(electrodes), options);
}

int BaseCount(const TDesignSurvey& survey, const TDesignOptions& options) {
    return static_cast<int>(BaseSet(survey, options).size());
}

int BaseCount(int electrodes, const TDesignOptions& options) {
    return BaseCount(LineSurvey(electrodes), options);
}

// minmax makes A B and B A one pair, so readings injecting on 2 5 and 5 2 count once.
int CurrentPairCount(const std::vector<TDesignQuadripole>& set) {
    std::set<std::pair<int, int>> pairs;
    for (const TDesignQuadripole& q : set)
        pairs.insert(std::minmax(q.A, q.B));
    return static_cast<int>(pairs.size());
}

TDesignResult Design(const TDesignSurvey& survey, const TDesignOptions& options,
                     const TDesignProgress& progress) {
    CheckSurvey(survey, options.Base);
    CheckSettings(options.Lambda, options.KMax);
    TDesignResult result;
    result.Quadripoles = BaseSet(survey, options);
    const int baseCount = static_cast<int>(result.Quadripoles.size());
    TGreedyOptions greedy;
    // A Target of 0 doubles the base: a base of 30 gives a target of 60 and 30 additions.
    // additions only feeds the progress total while preparing and is never below 0.
    greedy.Target = options.Target > 0 ? options.Target : 2 * baseCount;
    const int additions = std::max(0, greedy.Target - baseCount);
    TPrepared prepared;
    if (!Prepare(prepared, survey, options.Lambda, options.KMax, options.KNoise,
                 [&] { return !progress || progress(0, additions); })) {
        // A run cancelled while preparing returns just the base set, with every quality left at 0.
        result.Cancelled = true;
        return result;
    }
    greedy.MaxInjections = options.MaxInjections;
    greedy.RoleSwap = options.RoleSwap;
    greedy.InjectionBudget = options.InjectionBudget;
    greedy.Counter = options.Counter.get();
    const TGreedyOutcome outcome =
        GreedyAdditions(prepared.Problem, result.Quadripoles, greedy, progress);
    result.Cancelled = outcome.Stopped;
    result.Limit = outcome.Limit;
    for (const TGreedyStep& step : outcome.Steps) {
        // Each step indexes the candidate pool; a swapped step is appended with its roles
        // exchanged.
        const TDesignQuadripole& q = prepared.Problem.Candidates[step.Candidate];
        result.Quadripoles.push_back(step.Swapped ? RolesSwapped(q) : q);
    }
    // A cancelled greedy returns its partial set without the budget trim or the qualities.
    if (result.Cancelled) return result;
    KeepWithinBudget(options, baseCount, result);
    // The first baseCount readings are still the base, since the trim removes only additions.
    result.BaseQuality =
        QualityOf(prepared, {result.Quadripoles.begin(), result.Quadripoles.begin() + baseCount});
    result.FinalQuality = QualityOf(prepared, result.Quadripoles);
    // A dipole-dipole set of as many readings as the final design, as the benchmark.
    result.DipoleDipoleQuality = QualityOf(
        prepared, SurveyDipoleDipoleOfCount(survey, result.Quadripoles.size(), options.KMax));
    return result;
}

TDesignResult Design(int electrodes, const TDesignOptions& options,
                     const TDesignProgress& progress) {
    return Design(LineSurvey(electrodes), options, progress);
}

double Score(const TDesignSurvey& survey, const std::vector<TDesignQuadripole>& quadripoles,
             double lambda, double kmax, double kNoise) {
    CheckSurvey(survey, quadripoles);
    CheckSettings(lambda, kmax);
    TPrepared prepared;
    // The return is ignored because this carryOn never asks to stop.
    Prepare(prepared, survey, lambda, kmax, kNoise, [] { return true; });
    return QualityOf(prepared, quadripoles);
}

double Score(int electrodes, const std::vector<TDesignQuadripole>& quadripoles, double lambda,
             double kmax) {
    return Score(LineSurvey(electrodes), quadripoles, lambda, kmax);
}
