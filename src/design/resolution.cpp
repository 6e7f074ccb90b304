#include "design/resolution.h"

#include "design/parallel.h"

namespace {

// D^T D for D the unit first differences between cells adjacent along x,
// along y and in depth, cell j = (k x rows + iy) x columns + ix.
Eigen::SparseMatrix<double> FirstDifferences(int columns, int rows, int layers) {
    std::vector<Eigen::Triplet<double>> d;
    int row = 0;
    const auto difference = [&](int a, int b) {
        d.emplace_back(row, a, 1.0);
        d.emplace_back(row++, b, -1.0);
    };
    const int layer = columns * rows;
    for (int k = 0; k < layers; ++k)
        for (int iy = 0; iy < rows; ++iy)
            for (int ix = 0; ix < columns; ++ix) {
                const int j = (k * rows + iy) * columns + ix;
                if (ix + 1 < columns) difference(j, j + 1);
                if (iy + 1 < rows) difference(j, j + columns);
                if (k + 1 < layers) difference(j, j + layer);
            }
    Eigen::SparseMatrix<double> D(row, layer * layers);
    D.setFromTriplets(d.begin(), d.end());
    return Eigen::SparseMatrix<double>(D.transpose() * D);
}

} // namespace

Eigen::SparseMatrix<double> SmoothingMatrix(const TDesignGrid& grid) {
    return FirstDifferences(grid.Columns, 1, grid.Layers);
}

Eigen::SparseMatrix<double> SmoothingMatrix(const TVoxelGrid& grid) {
    return FirstDifferences(grid.Columns, grid.Rows, grid.Layers);
}

Eigen::MatrixXd NormalMatrix(const Eigen::MatrixXd& sensitivities,
                             const std::vector<TPairRow>& rows) {
    const long pairs = sensitivities.rows();
    if (static_cast<long>(rows.size()) < pairs) {
        Eigen::MatrixXd j =
            Eigen::MatrixXd::Zero(static_cast<long>(rows.size()), sensitivities.cols());
        for (size_t r = 0; r < rows.size(); ++r)
            for (int t = 0; t < 4; ++t)
                j.row(r) += rows[r].K * kPairSigns[t] * sensitivities.row(rows[r].Pairs[t]);
        Eigen::MatrixXd normal = ParallelLowerProduct(j, j);
        normal.triangularView<Eigen::StrictlyUpper>() = normal.transpose();
        return normal;
    }
    Eigen::MatrixXd weights = Eigen::MatrixXd::Zero(pairs, pairs);
    for (const TPairRow& row : rows)
        for (int s = 0; s < 4; ++s)
            for (int t = 0; t < 4; ++t)
                weights(row.Pairs[s], row.Pairs[t]) +=
                    row.K * row.K * kPairSigns[s] * kPairSigns[t];
    Eigen::MatrixXd normal =
        ParallelLowerProduct(sensitivities, ParallelProduct(weights, sensitivities));
    normal.triangularView<Eigen::StrictlyUpper>() = normal.transpose();
    return normal;
}

Eigen::VectorXd ResolutionDiagonal(const Eigen::MatrixXd& normal,
                                   const Eigen::SparseMatrix<double>& smoothing, double lambda) {
    // (A^-1)_jk = L^-1 column j . L^-1 column k for A = L L^T, and C needs
    // A^-1 only where two cells touch.
    const Eigen::LLT<Eigen::MatrixXd> factor(normal + lambda * Eigen::MatrixXd(smoothing));
    const long cells = normal.rows();
    Eigen::MatrixXd inverse = Eigen::MatrixXd::Identity(cells, cells);
    // L^-1 is lower triangular: columns from c on are solved below row c
    // only, a third of the full solve. Blocks go round the threads, which
    // evens out their shrinking cost.
    constexpr long kBlock = 64;
    const long blocks = (cells + kBlock - 1) / kBlock;
    const int threads = DesignThreads();
    ParallelRanges(threads, [&](int, long first, long last) {
        for (long t = first; t < last; ++t)
            for (long b = t; b < blocks; b += threads) {
                const long c = b * kBlock, rows = cells - c;
                auto columns = inverse.block(c, c, rows, std::min(kBlock, rows));
                factor.matrixLLT()
                    .bottomRightCorner(rows, rows)
                    .triangularView<Eigen::Lower>()
                    .solveInPlace(columns);
            }
    });
    Eigen::VectorXd r(cells);
    for (long j = 0; j < cells; ++j) {
        double sum = 0;
        for (Eigen::SparseMatrix<double>::InnerIterator it(smoothing, j); it; ++it) {
            const long from = std::max<long>(j, it.row());
            sum += it.value() *
                   inverse.col(j).tail(cells - from).dot(inverse.col(it.row()).tail(cells - from));
        }
        r(j) = 1 - lambda * sum;
    }
    return r;
}

double Quality(const Eigen::VectorXd& resolution, const Eigen::VectorXd& reference) {
    return resolution.cwiseQuotient(reference).mean();
}
