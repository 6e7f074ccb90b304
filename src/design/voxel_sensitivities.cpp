/*
 * Fills the matrix of pole-pole sensitivities, one row per pair and one column per cell,
 * integrating each distinct voxel placement only once. For each displacement of P from C,
 * TPlacementTable lists every voxel offset that some C with that displacement can see. It reduces
 * each offset to its symmetry representative and numbers the distinct ones. Integrate then
 * evaluates those values in parallel, and VoxelPolePoleSensitivities reads each matrix entry out
 * of the value table by pair and cell.
 */
#include "design/voxel_sensitivities.h"

#include "design/parallel.h"
#include "design/voxel_sensitivity.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

// A voxel relative to a pair, in half spacings (columns and rows are half a
// spacing wide, electrodes whole spacings apart): C at the origin, P at
// (Px, Py), the voxel's low corner at (Vx, Vy).
struct TPlacement {
    // All four offsets are in half spacings; Layer is the layer index.
    int Px = 0, Py = 0, Vx = 0, Vy = 0, Layer = 0;

    // Mirroring maps the cell [Vx, Vx + 1] to [-Vx - 1, -Vx], so the low corner becomes -Vx - 1:
    // for example, Vx 2 becomes -3.
    TPlacement MirroredX() const { return {-Px, Py, -Vx - 1, Vy, Layer}; }
    TPlacement MirroredY() const { return {Px, -Py, Vx, -Vy - 1, Layer}; }
    // Swapping C and P moves the origin to the old P, so offsets are taken from it and the new P
    // sits at minus the old one.
    TPlacement Exchanged() const { return {-Px, -Py, Vx - Px, Vy - Py, Layer}; }
    TPlacement Transposed() const { return {Py, Px, Vy, Vx, Layer}; }

    uint64_t Key() const {
        // Each offset is biased to be non-negative and gets 12 bits, so values from -2048 to 2047
        // stay distinct. Layer takes the low 16 bits.
        constexpr int kBias = 1 << 11; // offsets stay within +-4 x 100 electrodes
        const auto field = [](int v) { return static_cast<uint64_t>(v + kBias); };
        return field(Px) << 52 | field(Py) << 40 | field(Vx) << 28 | field(Vy) << 16 |
               static_cast<uint64_t>(Layer);
    }
};

// The placement that stands for all its images: the one of least key.
TPlacement Representative(const TPlacement& p, bool square) {
    // Tries 8 combinations of exchange and the two mirrors, each also transposed when cells are
    // square: 16 images in all.
    TPlacement best = p;
    const auto consider = [&](const TPlacement& image) {
        if (image.Key() < best.Key()) best = image;
    };
    for (const TPlacement& exchanged : {p, p.Exchanged()})
        for (const TPlacement& x : {exchanged, exchanged.MirroredX()})
            for (const TPlacement& xy : {x, x.MirroredY()}) {
                consider(xy);
                if (square) consider(xy.Transposed());
            }
    return best;
}

// The pairs whose P lies at one displacement from C: their placements
// run over the voxel offsets from each C in turn.
struct TDisplacement {
    int LowX = 0, LowY = 0; // least voxel offset in half spacings
    int Width = 0, Height = 0;
    std::vector<int> Slots; // [layer][vy][vx] -> distinct placement
};

class TPlacementTable {
public:
    // Cells are square only when the line spacing equals the electrode spacing. Across counts dx
    // from -(n - 1) to n - 1, and unused slots of ByDisplacement stay -1.
    explicit TPlacementTable(const TVoxelGrid& grid)
        : Grid(grid), Square(grid.LineSpacing == 1), Across(2 * grid.Electrodes - 1),
          ByDisplacement(static_cast<size_t>(Across) * grid.Lines, -1) {
        const int n = grid.Electrodes;
        // With electrodes numbered line by line, each unordered pair has its P after its C, which
        // gives exactly these displacements.
        for (int dy = 0; dy < grid.Lines; ++dy)
            for (int dx = dy == 0 ? 1 : 1 - n; dx < n; ++dx)
                Add(dx, dy);
    }

    // P at (dx, dy) electrodes from C, dy >= 0, dx > 0 when dy = 0.
    const TDisplacement& Of(int dx, int dy) const {
        return Displacements[ByDisplacement[Place(dx, dy)]];
    }

    std::vector<double> Integrate() const {
        std::vector<double> values(Placements.size());
        ParallelRanges(static_cast<long>(values.size()), [&](int, long begin, long end) {
            for (long i = begin; i < end; ++i)
                values[i] = Value(Placements[i]);
        });
        return values;
    }

private:
    size_t Place(int dx, int dy) const {
        // Shifts dx by Electrodes - 1 so the index starts at 0. For example, n 5, dx -4 and dy 1
        // give 9 + 0 = 9.
        return static_cast<size_t>(dy) * Across + dx + Grid.Electrodes - 1;
    }

    void Add(int dx, int dy) {
        const int n = Grid.Electrodes;
        TDisplacement d;
        // C ranges over the columns and lines that keep P on the grid.
        const int cxFirst = std::max(0, -dx), cxLast = n - 1 - std::max(0, dx);
        const int cyLast = Grid.Lines - 1 - dy;
        // The offset ix - 2cx is least at ix 0 with the last C. For example, with 4 columns, n 3
        // and dx 1, cx runs from 0 to 1, LowX is -2 and Width is 6, covering offsets -2 to 3.
        d.LowX = -2 * cxLast;
        d.LowY = -2 * cyLast;
        d.Width = Grid.Columns + 2 * (cxLast - cxFirst);
        d.Height = Grid.Rows + 2 * cyLast;
        d.Slots.reserve(static_cast<size_t>(d.Width) * d.Height * Grid.Layers);
        // The slot order, layer then vy then vx, must match the lookup in
        // VoxelPolePoleSensitivities.
        for (int layer = 0; layer < Grid.Layers; ++layer)
            for (int vy = d.LowY; vy < d.LowY + d.Height; ++vy)
                for (int vx = d.LowX; vx < d.LowX + d.Width; ++vx)
                    d.Slots.push_back(
                        Slot(Representative({2 * dx, 2 * dy, vx, vy, layer}, Square)));
        ByDisplacement[Place(dx, dy)] = static_cast<int>(Displacements.size());
        Displacements.push_back(std::move(d));
    }

    int Slot(const TPlacement& p) {
        // A key seen before keeps its first index; a new placement is appended, so its index is
        // its position in Placements.
        const auto [it, added] = Index.try_emplace(p.Key(), static_cast<int>(Placements.size()));
        if (added) Placements.push_back(p);
        return it->second;
    }

    double Value(const TPlacement& p) const {
        // Turns half spacings into ground units, with C at the origin.
        const double halfX = 0.5, halfY = 0.5 * Grid.LineSpacing;
        const int k = p.Layer;
        const TVoxel voxel{p.Vx * halfX,
                           (p.Vx + 1) * halfX,
                           p.Vy * halfY,
                           (p.Vy + 1) * halfY,
                           k == 0 ? 0.0 : Grid.LayerBottoms[k - 1],
                           Grid.LayerBottoms[k]};
        return VoxelSensitivity(voxel, {0, 0}, {p.Px * halfX, p.Py * halfY});
    }

    // Only a reference is held, so the grid must outlive the table.
    const TVoxelGrid& Grid;
    const bool Square;
    const int Across;
    std::vector<int> ByDisplacement;
    std::vector<TDisplacement> Displacements;
    std::unordered_map<uint64_t, int> Index;
    std::vector<TPlacement> Placements;
};

// A pair's row as offsets into its displacement's slots.
struct TPairPlace {
    const TDisplacement* Table = nullptr;
    int Cx = 0, Cy = 0;
};

} // namespace

Eigen::MatrixXd VoxelPolePoleSensitivities(const TVoxelGrid& grid) {
    const int n = grid.Electrodes, count = grid.Lines * n;
    const TPlacementTable table(grid);
    const std::vector<double> values = table.Integrate();
    std::vector<TPairPlace> pairs; // in the order of PairIndex
    // Since p > c in electrode order, p's line is never before c's, and on the same line its
    // column is later: this gives the dx and dy that Of accepts.
    for (int c = 0; c < count; ++c)
        for (int p = c + 1; p < count; ++p)
            pairs.push_back({&table.Of(p % n - c % n, p / n - c / n), c % n, c / n});
    Eigen::MatrixXd sensitivities(static_cast<long>(pairs.size()), grid.Cells());
    // Each cell's column is written by one range only, so ranges share no writes.
    ParallelRanges(grid.Cells(), [&](int, long begin, long end) {
        for (long j = begin; j < end; ++j) {
            const int ix = static_cast<int>(j % grid.Columns);
            const int iy = static_cast<int>(j / grid.Columns % grid.Rows);
            const int layer = static_cast<int>(j / (grid.Columns * grid.Rows));
            // Eigen stores columns contiguously by default, so stepping entry walks the rows in
            // pair order.
            double* entry = sensitivities.col(j).data();
            for (const TPairPlace& pair : pairs) {
                const TDisplacement& d = *pair.Table;
                // Moves the cell to its offset from C, then by the lows so that indices start at
                // 0. For example, ix 0, Cx 1 and LowX -2 give vx 0.
                const int vx = ix - 2 * pair.Cx - d.LowX, vy = iy - 2 * pair.Cy - d.LowY;
                *entry++ =
                    values[d.Slots[(static_cast<size_t>(layer) * d.Height + vy) * d.Width + vx]];
            }
        }
    });
    return sensitivities;
}
