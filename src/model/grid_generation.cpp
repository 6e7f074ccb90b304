#include "grid_generation.h"

#include "common/numbers.h"
#include "generation.h"
#include "geometry.h"
#include "levels.h"
#include "texts.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// The active nodes of every line, column by column in +X. Lines share their
// columns (the layout refuses a grid whose lines differ), so entry c of every
// line lies at the same X.
using TColumns = std::vector<std::vector<int>>;

TColumns ActiveColumns(const TSequence& s, const TGridShape& shape) {
    TColumns lines = GridNodesByLine(s, shape);
    for (std::vector<int>& line : lines)
        std::erase_if(line, [&](int w) { return s.Electrodes[w].Kind != ekActive; });
    return lines;
}

// A copy of the grid in which only `nodes` are active, laid as a line from
// X = 0 at `step` apart, or at their own X when step is 0.
void KeepOnly(const TSequence& grid, const std::vector<int>& nodes, float step,
              TSequence& scratch) {
    scratch = grid;
    for (TElectrode& e : scratch.Electrodes)
        if (e.Kind == ekActive) e.Kind = ekOnCable;
    scratch.MaxX = kNotLaidOut;
    for (size_t i = 0; i < nodes.size(); ++i) {
        TElectrode& e = scratch.Electrodes[nodes[i]];
        e.Kind = ekActive;
        if (step != 0) {
            e.X = float(i) * step;
            e.Y = 0;
        }
        scratch.MaxX = std::max(scratch.MaxX, e.X);
    }
    scratch.LineY = scratch.Electrodes[nodes.front()].Y;
    scratch.FirstElectrode = nodes.front();
    scratch.ClearQuadripoles();
}

void Append(const TSequence& walked, std::vector<TQuadripole>& readings) {
    readings.insert(readings.end(), walked.Quadripoles, walked.Quadripoles + walked.NbQuadripole);
}

// A line or column of at most 100 nodes makes far fewer readings than a
// table holds, so the walk always completes.
void Walk(TSequence& scratch, std::vector<TQuadripole>& readings) {
    WalkLine(scratch);
    Append(scratch, readings);
}

void AlongLines(const TSequence& grid, const TColumns& lines, std::vector<TQuadripole>& readings,
                TSequence& scratch) {
    for (const std::vector<int>& line : lines) {
        if (line.empty()) continue;
        KeepOnly(grid, line, 0, scratch);
        Walk(scratch, readings);
    }
}

// Each column is a line of its own with the line spacing as a; the lengths
// keep their multiples of a.
void AcrossLines(const TSequence& grid, const TGridShape& shape, const TColumns& lines,
                 std::vector<TQuadripole>& readings, TSequence& scratch) {
    for (size_t c = 0; c < lines.front().size(); ++c) {
        std::vector<int> column;
        for (const std::vector<int>& line : lines)
            column.push_back(line[c]);
        KeepOnly(grid, column, shape.LineSpacing, scratch);
        for (int i = 0; i < kLengths; ++i)
            scratch.Spacing[i] =
                grid.Spacing[i] == 0
                    ? 0
                    : std::round(grid.Spacing[i] / grid.Spacing[0]) * shape.LineSpacing;
        Walk(scratch, readings);
    }
}

// Current dipole on a line, potential dipole on a later line, offset along
// the lines by whole dipole lengths up to the deepest level less one.
int BetweenLines(const TSequence& grid, const TColumns& lines, const TGridReadings& options,
                 std::vector<TQuadripole>& readings) {
    if (lines.empty()) return 0;
    // A record read from a file may hold lines of unequal use.
    size_t shortest = lines.front().size();
    for (const std::vector<int>& line : lines)
        shortest = std::min(shortest, line.size());
    const int columns = int(shortest);
    const int deepest = HighestLevel(grid.LevelMask[0]) + 1;
    const double maxK = MaxKOf(grid, options);
    int leftOut = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        for (int c = 0; c + 1 < columns; ++c)
            for (size_t j = i + 1; j < lines.size() && j <= i + size_t(options.BetweenLines); ++j)
                for (int k = -(deepest - 1); k <= deepest - 1; ++k) {
                    const int m = c + k;
                    if (m < 0 || m + 1 >= columns) continue;
                    TQuadripole q = TQuadripole::Cleared();
                    q.A = int16_t(lines[i][c]);
                    q.B = int16_t(lines[i][c + 1]);
                    q.M = int16_t(lines[j][m]);
                    q.N = int16_t(lines[j][m + 1]);
                    q.Level = int8_t(std::abs(k) + 1);
                    if (std::fabs(double(GeometricFactorOf(grid, q))) > maxK) {
                        ++leftOut;
                        continue;
                    }
                    readings.push_back(q);
                }
    return leftOut;
}

std::string ReadingCount(size_t count) {
    return "the grid would make " + std::to_string(count) + " readings; a sequence holds at most " +
           std::to_string(kMaxQuadripoles);
}

} // namespace

TGridReadings DefaultGridReadings(int lines) {
    return TGridReadings{lines >= 4, 1, 0};
}

double DefaultMaxK(const TSequence& s) {
    return 720 * std::numbers::pi * double(s.Spacing[0]);
}

double MaxKOf(const TSequence& s, const TGridReadings& readings) {
    return readings.MaxK > 0 ? readings.MaxK : DefaultMaxK(s);
}

std::string GridCountsText(const TGridCounts& counts, double maxK) {
    std::string text = std::to_string(counts.Along) + " readings along the lines, " +
                       std::to_string(counts.Across) + " across them, " +
                       std::to_string(counts.Between) + " between lines";
    if (counts.LeftOut > 0)
        text += "; " + std::to_string(counts.LeftOut) + " between-line readings up to " +
                std::to_string(counts.BetweenLines) +
                (counts.BetweenLines == 1 ? " line" : " lines") +
                " apart left out: their |K| is above Max |K| " + ComputedDecimal(maxK) +
                ", too weak a signal to measure";
    return text;
}

TGridOutcome GenerateGrid(TSequence& s, const TGridShape& shape, const TGridReadings& options) {
    TGridOutcome outcome;
    if (!s.HasArraySettings() || !ArrayListIndex(s.ArrayType)) {
        outcome.Problem = "a grid is measured with one of the five arrays";
        return outcome;
    }
    auto grid = std::make_unique<TSequence>(s);
    if (outcome.Problem = LayOutGrid(*grid, shape); !outcome.Problem.empty()) return outcome;
    if (outcome.Problem = GenerationProblem(*grid); !outcome.Problem.empty()) return outcome;
    const TColumns lines = ActiveColumns(*grid, shape);
    auto scratch = std::make_unique<TSequence>();
    std::vector<TQuadripole> readings;
    AlongLines(*grid, lines, readings, *scratch);
    outcome.Counts.Along = int(readings.size());
    if (options.Across && !lines.front().empty())
        AcrossLines(*grid, shape, lines, readings, *scratch);
    outcome.Counts.Across = int(readings.size()) - outcome.Counts.Along;
    if (grid->ArrayType == atDipoleDipole && options.BetweenLines > 0 && !lines.front().empty()) {
        outcome.Counts.LeftOut = BetweenLines(*grid, lines, options, readings);
        outcome.Counts.BetweenLines = options.BetweenLines;
    }
    outcome.Counts.Between = int(readings.size()) - outcome.Counts.Along - outcome.Counts.Across;
    if (readings.size() > size_t(kMaxQuadripoles)) {
        outcome.Problem = ReadingCount(readings.size());
        return outcome;
    }
    grid->ClearQuadripoles();
    std::copy(readings.begin(), readings.end(), grid->Quadripoles);
    grid->NbQuadripole = int(readings.size());
    for (int i = 0; i < kLengths; ++i) {
        grid->DeepEndX[i] = 0;
        grid->DeepEndY[i] = 0;
    }
    s = *grid;
    return outcome;
}

TGridReadingKind GridReadingKind(const TSequence& s, const TQuadripole& q) {
    bool sameY = true, sameX = true;
    const TElectrode* first = nullptr;
    for (int number : {q.A, q.B, q.M, q.N}) {
        if (number <= 0 || number > kMaxElectrodeNumber) continue;
        const TElectrode& e = s.Electrodes[number];
        if (!first) first = &e;
        sameY = sameY && std::fabs(double(e.Y) - first->Y) < kElectrodeReach;
        sameX = sameX && std::fabs(double(e.X) - first->X) < kElectrodeReach;
    }
    if (sameY) return TGridReadingKind::Along;
    return sameX ? TGridReadingKind::Across : TGridReadingKind::Between;
}

namespace {

// What the between-line readings of a table say of the settings that made
// them: R is the farthest pair of lines a reading spans.
struct TStoredBetween {
    int Count = 0;
    int Lines = 0;
    double LargestK = 0;
};

TStoredBetween StoredBetween(const TSequence& s, const TGridShape& shape) {
    TStoredBetween stored;
    for (int i = 0; i < s.NbQuadripole; ++i) {
        const TQuadripole& q = s.Quadripoles[i];
        if (GridReadingKind(s, q) != TGridReadingKind::Between) continue;
        ++stored.Count;
        const double apart = std::fabs(double(s.Electrodes[q.M].Y) - s.Electrodes[q.A].Y);
        stored.Lines = std::max(stored.Lines, int(std::lround(apart / shape.LineSpacing)));
        stored.LargestK = std::max(stored.LargestK, std::fabs(double(GeometricFactorOf(s, q))));
    }
    return stored;
}

// The |K| of the between-line readings R lines apart the grid offers below
// maxK.
std::vector<double> BetweenCandidateKs(const TSequence& s, const TGridShape& shape, int lines,
                                       double maxK) {
    std::vector<TQuadripole> readings;
    BetweenLines(s, ActiveColumns(s, shape), TGridReadings{false, lines, maxK}, readings);
    std::vector<double> ks;
    for (const TQuadripole& q : readings)
        ks.push_back(std::fabs(double(GeometricFactorOf(s, q))));
    return ks;
}

// The number of fewest significant digits in [low, high): of all the limits
// that keep the same readings, the one a person most likely typed.
double RoundestBetween(double low, double high) {
    if (!(low > 0) || !std::isfinite(low)) return low;
    const int magnitude = int(std::floor(std::log10(low)));
    for (int digits = 1; digits <= 17; ++digits) {
        const int exponent = digits - 1 - magnitude;
        const double scale = std::pow(10.0, std::abs(exponent));
        const double value =
            exponent >= 0 ? std::ceil(low * scale) / scale : std::ceil(low / scale) * scale;
        if (value >= low && value < high) return value;
    }
    return low;
}

} // namespace

TGridCounts CountGridReadings(const TSequence& s) {
    TGridCounts counts;
    for (int i = 0; i < s.NbQuadripole; ++i)
        switch (GridReadingKind(s, s.Quadripoles[i])) {
        case TGridReadingKind::Along:
            ++counts.Along;
            break;
        case TGridReadingKind::Across:
            ++counts.Across;
            break;
        case TGridReadingKind::Between:
            ++counts.Between;
            break;
        }
    // Only the grid's own dipole-dipole leaves readings out by Max |K|: an
    // optimised design chose its readings among all the others.
    const std::optional<TGridShape> shape = GridShapeOf(s);
    if (shape && counts.Between > 0 && s.ArrayType == atDipoleDipole) {
        const TStoredBetween stored = StoredBetween(s, *shape);
        const int offered = int(BetweenCandidateKs(s, *shape, stored.Lines, HUGE_VAL).size());
        counts.LeftOut = std::max(0, offered - stored.Count);
        counts.BetweenLines = stored.Lines;
    }
    return counts;
}

TGridReadings GridReadingsOf(const TSequence& s) {
    TGridReadings options = DefaultGridReadings(s.GridLineX);
    const std::optional<TGridShape> shape = GridShapeOf(s);
    if (!shape) return options;
    options.Across = CountGridReadings(s).Across > 0;
    if (s.ArrayType != atDipoleDipole) return options;
    // Max |K| comes back as the default when the default keeps the same
    // readings; otherwise as the roundest limit between the largest |K| kept
    // and the smallest left out, which keeps exactly the same readings.
    const TStoredBetween stored = StoredBetween(s, *shape);
    options.BetweenLines = stored.Lines;
    if (int(BetweenCandidateKs(s, *shape, stored.Lines, 0).size()) == stored.Count) return options;
    double smallestLeftOut = HUGE_VAL;
    for (double k : BetweenCandidateKs(s, *shape, stored.Lines, HUGE_VAL))
        if (k > stored.LargestK) smallestLeftOut = std::min(smallestLeftOut, k);
    options.MaxK = RoundestBetween(stored.LargestK, smallestLeftOut);
    return options;
}
