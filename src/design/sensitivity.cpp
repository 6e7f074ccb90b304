#include "design/sensitivity.h"

#include "design/cell_sensitivity.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A pair's sensitivity on a cell depends only on where the cell lies relative
// to the pair: with C at 0 and P at the pair's length L, on the column
// starting at x = offset / 2 (columns are half a spacing, electrodes whole
// spacings apart). One table per length serves every pair of that length,
// and mirroring the line about the pair's middle maps offset u onto
// 2L - 1 - u, so only half of each table is integrated.
class TOffsetTables {
public:
    explicit TOffsetTables(const TDesignGrid& grid) : Grid(grid), Tables(grid.Electrodes) {
        for (int length = 1; length < grid.Electrodes; ++length)
            Tables[length].assign(static_cast<size_t>(OffsetCount(length)) * grid.Layers, 0.0);
    }

    // Offsets run from -2(n-1-L), the pair at the right end of the line and
    // the first column, to 2(n-1) - 1, the pair at the left end and the last.
    int FirstOffset(int length) const { return -2 * (Grid.Electrodes - 1 - length); }
    int OffsetCount(int length) const { return 2 * (Grid.Electrodes - 1) - FirstOffset(length); }

    double& At(int length, int offset, int layer) {
        return Tables[length]
                     [static_cast<size_t>(offset - FirstOffset(length)) * Grid.Layers + layer];
    }

    // Integrates the column at `offset` for every layer, and fills its mirror.
    void Integrate(int length, int offset) {
        for (int layer = 0; layer < Grid.Layers; ++layer) {
            const int j = layer * Grid.Columns;
            const TCell cell{kDesignColumnWidth * offset, kDesignColumnWidth * (offset + 1),
                             Grid.CellTop(j), Grid.CellBottom(j)};
            At(length, 2 * length - 1 - offset, layer) = At(length, offset, layer) =
                CellSensitivity(cell, 0, length);
        }
    }

private:
    const TDesignGrid& Grid;
    std::vector<std::vector<double>> Tables; // by length, [offset][layer]
};

// Every (length, offset) whose column lies left of the pair's middle.
std::vector<std::pair<int, int>> HalfColumns(const TOffsetTables& tables, int electrodes) {
    std::vector<std::pair<int, int>> columns;
    for (int length = 1; length < electrodes; ++length)
        for (int offset = tables.FirstOffset(length); offset <= length - 1; ++offset)
            columns.emplace_back(length, offset);
    return columns;
}

// Runs task(i) for i in [0, count) on every core.
template <class TTask> void OnAllCores(size_t count, const TTask& task) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++)
            task(i);
    };
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::jthread> helpers;
    for (unsigned t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
}

} // namespace

int PairIndex(int c, int p, int electrodes) {
    if (c > p) std::swap(c, p);
    if (c < 0 || c == p || p >= electrodes)
        throw std::invalid_argument("No electrode pair " + std::to_string(c) + ", " +
                                    std::to_string(p) + " on a line of " +
                                    std::to_string(electrodes) + " electrodes.");
    return c * (2 * electrodes - c - 1) / 2 + (p - c - 1);
}

Eigen::MatrixXd PolePoleSensitivities(const TDesignGrid& grid) {
    const int n = grid.Electrodes;
    TOffsetTables tables(grid);
    const auto columns = HalfColumns(tables, n);
    OnAllCores(columns.size(),
               [&](size_t i) { tables.Integrate(columns[i].first, columns[i].second); });
    // Filled a cell at a time: the pairs of one cell lie next to each other in
    // the column-major matrix, in the order of their rows.
    Eigen::MatrixXd sensitivities(n * (n - 1) / 2, grid.Cells());
    OnAllCores(static_cast<size_t>(grid.Cells()), [&](size_t cell) {
        const int j = static_cast<int>(cell);
        double* entry = sensitivities.col(j).data();
        for (int c = 0; c < n; ++c)
            for (int p = c + 1; p < n; ++p)
                *entry++ = tables.At(p - c, j % grid.Columns - 2 * c, j / grid.Columns);
    });
    return sensitivities;
}
