/*
 * Finds where readings lie on the ground from the electrodes' X and Y. Each reading's listed
 * electrodes become optional ground points, and their spread across a row's direction decides
 * whether the reading is straight. The starting coordinates of straight readings are sorted and
 * gathered into lines and columns. LiesOnRow tests a reading against one of those rows with the
 * same Extent and Straight rules, so a reading that PlanRowsOf counted in a row is also found on
 * it.
 */
#include "plan_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A line holds Y fixed and a column holds X fixed, so the coordinate across a line is Y and across
// a column is X.
double Across(const TGroundPoint& p, TRowKind kind) {
    return kind == TRowKind::Line ? p.Y : p.X;
}

// The smallest and largest coordinate across the row's direction of the
// reading's real electrodes; none without one.
std::optional<TRow> Extent(const TGroundQuadripole& q, TRowKind kind) {
    std::optional<TRow> extent;
    for (const std::optional<TGroundPoint>& e : {q.A, q.B, q.M, q.N}) {
        if (!e) continue;
        const double c = Across(*e, kind);
        extent = extent ? TRow{std::min(extent->From, c), std::max(extent->To, c)} : TRow{c, c};
    }
    return extent;
}

bool Straight(const TRow& extent) {
    return extent.To - extent.From <= kElectrodeReach;
}

// Coordinates in increasing order gathered into rows wherever two in turn
// lie further apart than an electrode's reach.
std::vector<TRow> Gathered(std::vector<double> coordinates) {
    std::sort(coordinates.begin(), coordinates.end());
    std::vector<TRow> rows;
    for (double c : coordinates) {
        // Each coordinate is compared with the row's last coordinate, not its first, so a chain of
        // close coordinates forms one row however wide it grows in total.
        if (!rows.empty() && c - rows.back().To <= kElectrodeReach)
            rows.back().To = c;
        else
            rows.push_back({c, c});
    }
    return rows;
}

std::optional<TGroundPoint> GroundPointOf(const TElectrode& e) {
    if (!e.IsListed()) return std::nullopt;
    return TGroundPoint{e.X, e.Y};
}

} // namespace

bool LiesOnOneLine(const TSequence& s) {
    // The line generation lays its line out whatever the table held before:
    // what it draws while it works is a line's.
    if (s.HasArraySettings() && s.GridLineX == 0) return true;
    std::optional<TRow> extent;
    for (int n = 1; n <= kMaxElectrodeNumber; ++n) {
        const TElectrode& e = s.Electrodes[n];
        if (!e.IsListed()) continue;
        extent = extent
                     ? TRow{std::min<double>(extent->From, e.Y), std::max<double>(extent->To, e.Y)}
                     : TRow{e.Y, e.Y};
        // Returns as soon as the listed Y values spread beyond reach; a sequence with no listed
        // electrode counts as one line.
        if (!Straight(*extent)) return false;
    }
    return true;
}

TGroundQuadripole GroundQuadripoleOf(const TSequence& s, const TQuadripole& q) {
    return {GroundPointOf(s.ElectrodeOf(q.A)), GroundPointOf(s.ElectrodeOf(q.B)),
            GroundPointOf(s.ElectrodeOf(q.M)), GroundPointOf(s.ElectrodeOf(q.N))};
}

std::optional<TGroundPoint> MeanPlaceOf(const TGroundQuadripole& q) {
    TGroundPoint sum{0, 0};
    int count = 0;
    for (const std::optional<TGroundPoint>& e : {q.A, q.B, q.M, q.N}) {
        if (!e) continue;
        sum = {sum.X + e->X, sum.Y + e->Y};
        ++count;
    }
    // The count is zero only when no electrode is listed, which also keeps the division below from
    // dividing by zero.
    if (count == 0) return std::nullopt;
    return TGroundPoint{sum.X / count, sum.Y / count};
}

TPlanRows PlanRowsOf(const TSequence& s) {
    std::array<std::vector<double>, 2> found; // lines, columns
    const int count = std::clamp(s.NbQuadripole, 0, kMaxQuadripoles);
    for (int i = 0; i < count; ++i) {
        const TGroundQuadripole q = GroundQuadripoleOf(s, s.Quadripoles[i]);
        for (TRowKind kind : {TRowKind::Line, TRowKind::Column}) {
            const std::optional<TRow> extent = Extent(q, kind);
            // Only the From of a straight extent is kept, so a reading can join a line, a column,
            // both, or neither.
            if (extent && Straight(*extent)) found[static_cast<int>(kind)].push_back(extent->From);
        }
    }
    return {Gathered(std::move(found[0])), Gathered(std::move(found[1]))};
}

bool LiesOnRow(const TGroundQuadripole& q, TRowKind kind, const TRow& row) {
    const std::optional<TRow> extent = Extent(q, kind);
    return extent && Straight(*extent) && extent->From >= row.From && extent->From <= row.To;
}
