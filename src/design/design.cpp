#include "design/design.h"

#include "design/candidates.h"
#include "design/design_grid.h"
#include "design/resolution.h"
#include "design/sensitivity.h"

#include <stdexcept>
#include <string>

namespace {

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
                throw std::invalid_argument("Quadripole " + text +
                                            " uses an electrode beyond the " +
                                            std::to_string(electrodes) + " of the line.");
            for (int k = 0; k < i; ++k)
                if (e[i] == e[k])
                    throw std::invalid_argument("Quadripole " + text +
                                                " uses one electrode twice.");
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

void Prepare(TLine& line, int electrodes, double lambda, double kmax) {
    line.Grid = MakeDesignGrid(electrodes);
    line.Sensitivities = PolePoleSensitivities(line.Grid);
    line.Smoothing = SmoothingMatrix(line.Grid);
    TGreedyProblem& p = line.Problem;
    p.Electrodes = electrodes;
    p.Sensitivities = &line.Sensitivities;
    p.Smoothing = &line.Smoothing;
    p.Lambda = lambda;
    p.Candidates = Candidates(electrodes, kmax);
    std::vector<TPairRow> rows;
    rows.reserve(p.Candidates.size());
    for (const TDesignQuadripole& q : p.Candidates)
        rows.push_back(PairRow(q, electrodes));
    p.Reference =
        ResolutionDiagonal(NormalMatrix(line.Sensitivities, rows), line.Smoothing, lambda);
}

double QualityOf(const TLine& line, const std::vector<TDesignQuadripole>& set) {
    std::vector<TPairRow> rows;
    for (const TDesignQuadripole& q : set)
        rows.push_back(PairRow(q, line.Problem.Electrodes));
    return Quality(ResolutionDiagonal(NormalMatrix(line.Sensitivities, rows), line.Smoothing,
                                      line.Problem.Lambda),
                   line.Problem.Reference);
}

} // namespace

TDesignResult Design(int electrodes, const TDesignOptions& options,
                     const TDesignProgress& progress) {
    CheckLine(electrodes, options.Base);
    TDesignResult result;
    if (progress && !progress(0, 0)) {
        result.Cancelled = true;
        return result;
    }
    TLine line;
    Prepare(line, electrodes, options.Lambda, options.KMax);
    result.Quadripoles = options.Base.empty() ? DipoleDipole(electrodes, 6) : options.Base;
    const int baseCount = static_cast<int>(result.Quadripoles.size());
    TGreedyOptions greedy;
    greedy.Target = options.Target > 0 ? options.Target : 2 * baseCount;
    greedy.MaxInjections = options.MaxInjections;
    greedy.RoleSwap = options.RoleSwap;
    const TGreedyOutcome outcome =
        GreedyAdditions(line.Problem, result.Quadripoles, greedy, progress);
    result.Cancelled = outcome.Stopped;
    for (const TGreedyStep& step : outcome.Steps) {
        const TDesignQuadripole& q = line.Problem.Candidates[step.Candidate];
        result.Quadripoles.push_back(step.Swapped ? TDesignQuadripole{q.M, q.N, q.A, q.B} : q);
    }
    if (result.Cancelled) return result;
    result.BaseQuality =
        QualityOf(line, {result.Quadripoles.begin(), result.Quadripoles.begin() + baseCount});
    result.FinalQuality = QualityOf(line, result.Quadripoles);
    return result;
}

double Score(int electrodes, const std::vector<TDesignQuadripole>& quadripoles, double lambda,
             double kmax) {
    CheckLine(electrodes, quadripoles);
    TLine line;
    Prepare(line, electrodes, lambda, kmax);
    return QualityOf(line, quadripoles);
}
