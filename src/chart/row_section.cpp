/*
 * Cuts one line or column out of a sequence. RowSection copies the whole sequence and keeps, in
 * their order, only the quadripoles whose ground placement lies on the row. For a column,
 * TurnAlongX then swaps every electrode's X and Y and rescales the spacing lengths by the node
 * spacing that NodeSpacing measures on the swapped X.
 */
#include "row_section.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace {

// The smallest distance between two nodes of the section's readings.
std::optional<double> NodeSpacing(const TSequence& section) {
    // A set sorts the positions and merges equal ones, so a node shared by several readings counts
    // once and no zero gap arises.
    std::set<float> along;
    for (int i = 0; i < section.NbQuadripole; ++i) {
        const TQuadripole& q = section.Quadripoles[i];
        for (int n : {q.A, q.B, q.M, q.N}) {
            const TElectrode& e = section.ElectrodeOf(n);
            if (e.IsListed() && std::isfinite(e.X)) along.insert(e.X);
        }
    }
    std::optional<double> spacing;
    for (auto it = along.begin(); it != along.end() && std::next(it) != along.end(); ++it) {
        const double gap = double(*std::next(it)) - *it;
        // Gaps of at most kElectrodeReach are skipped; when every gap is skipped the result stays
        // empty.
        if (gap > kElectrodeReach) spacing = std::min(spacing.value_or(gap), gap);
    }
    return spacing;
}

void TurnAlongX(TSequence& section) {
    for (TElectrode& e : section.Electrodes)
        std::swap(e.X, e.Y);
    const std::optional<double> spacing = NodeSpacing(section);
    // Without a measured spacing or a positive first length (NaN fails the test too), the lengths
    // are kept as they were.
    if (!spacing || !(section.Spacing[0] > 0)) return;
    // Every length scales by one factor: node spacing 10 and Spacing[0] 5 give 2, so lengths 5 and
    // 2.5 become 10 and 5.
    const double scale = *spacing / section.Spacing[0];
    for (float& length : section.Spacing)
        length = static_cast<float>(length * scale);
}

} // namespace

std::unique_ptr<TSequence> RowSection(const TSequence& s, TRowKind kind, const TRow& row) {
    auto section = std::make_unique<TSequence>(s);
    section->NbQuadripole = 0;
    // The clamp keeps a damaged NbQuadripole from reading past the quadripole table.
    const int count = std::clamp(s.NbQuadripole, 0, kMaxQuadripoles);
    for (int i = 0; i < count; ++i)
        if (LiesOnRow(GroundQuadripoleOf(s, s.Quadripoles[i]), kind, row))
            section->Quadripoles[section->NbQuadripole++] = s.Quadripoles[i];
    // Done after filtering, so NodeSpacing sees only the kept readings, measured along the column.
    if (kind == TRowKind::Column) TurnAlongX(*section);
    return section;
}
