#include "grid_generation.h"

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
    TColumns lines(shape.Lines);
    for (int line = 0; line < shape.Lines; ++line)
        for (int column = 0; column < shape.NodesPerLine; ++column) {
            const int w = GridNode(s, shape, line, column);
            if (s.Electrodes[w].Kind == ekActive) lines[line].push_back(w);
        }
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
    const int columns = int(lines.front().size());
    const int deepest = HighestLevel(grid.LevelMask[0]) + 1;
    const double maxK = options.MaxK > 0 ? options.MaxK : DefaultMaxK(grid);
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
    if (grid->ArrayType == atDipoleDipole && options.BetweenLines > 0 && !lines.front().empty())
        outcome.Counts.LeftOut = BetweenLines(*grid, lines, options, readings);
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
    return counts;
}

TGridReadings GridReadingsOf(const TSequence& s) {
    TGridReadings options = DefaultGridReadings(s.GridLineX);
    const std::optional<TGridShape> shape = GridShapeOf(s);
    if (!shape) return options;
    options.Across = CountGridReadings(s).Across > 0;
    if (s.ArrayType != atDipoleDipole) return options;
    // The farthest pair of lines a reading spans says R; the largest |K| kept
    // says Max |K| when the default would have kept more or fewer.
    options.BetweenLines = 0;
    double largestK = 0;
    int between = 0;
    for (int i = 0; i < s.NbQuadripole; ++i) {
        const TQuadripole& q = s.Quadripoles[i];
        if (GridReadingKind(s, q) != TGridReadingKind::Between) continue;
        ++between;
        const double apart = std::fabs(double(s.Electrodes[q.M].Y) - s.Electrodes[q.A].Y);
        options.BetweenLines =
            std::max(options.BetweenLines, int(std::lround(apart / shape->LineSpacing)));
        largestK = std::max(largestK, std::fabs(double(GeometricFactorOf(s, q))));
    }
    std::vector<TQuadripole> byDefault;
    BetweenLines(s, ActiveColumns(s, *shape), TGridReadings{false, options.BetweenLines, 0},
                 byDefault);
    if (int(byDefault.size()) != between) options.MaxK = largestK;
    return options;
}
