#pragma once

#include "model/median_depth.h"
#include "model/sequence.h"

#include <optional>
#include <vector>

// Where a sequence's readings lie on the ground, for the plan view and for
// the pseudo-sections of the straight rows of a grid. Coordinates closer
// than kElectrodeReach are the same.

// True for a sequence the line generation makes (an array's settings, no
// grid), and for any other when every listed electrode has one Y: the
// pseudo-section's distance along the line is then X and the sequence has no
// plan view.
bool LiesOnOneLine(const TSequence& s);

// The real (listed) electrodes of a reading on the ground; the remote
// electrode and any other is none.
TGroundQuadripole GroundQuadripoleOf(const TSequence& s, const TQuadripole& q);

// The mean X and Y of the reading's real electrodes; none without one.
std::optional<TGroundPoint> MeanPlaceOf(const TGroundQuadripole& q);

// A straight row of readings across the ground: a line (every real electrode
// of each reading at one Y) or a column (at one X). The row's coordinate
// lies within [From, To].
struct TRow {
    double From;
    double To;
};

enum class TRowKind { Line, Column };

// The lines in increasing Y and the columns in increasing X that hold at
// least one reading each.
struct TPlanRows {
    std::vector<TRow> Lines;
    std::vector<TRow> Columns;
    const std::vector<TRow>& Of(TRowKind kind) const {
        return kind == TRowKind::Line ? Lines : Columns;
    }
};

TPlanRows PlanRowsOf(const TSequence& s);

// Whether every real electrode of the reading lies on the row.
bool LiesOnRow(const TGroundQuadripole& q, TRowKind kind, const TRow& row);
