/*
 * Builds the read-only text tables of the sequence dialog from a record. QuadripoleTable lists
 * each reading with its geometric factor, and ElectrodeTable lists the electrodes that lie in the
 * cable set. The first cell of each row is its key, the column TTextTableModel shades.
 */
#include "sequence_tables.h"

#include "common/numbers.h"
#include "model/geometry.h"

TTextTable QuadripoleTable(const TSequence& s) {
    TTextTable table{{"", "# Ca", "# Cb", "# Pm", "# Pn", "K factor"}, {}};
    // A negative count reserves nothing.
    table.Rows.reserve(static_cast<std::size_t>(std::max(s.NbQuadripole, 0)));
    // Rows stop at kMaxQuadripoles even when NbQuadripole is larger.
    for (int i = 0; i < s.NbQuadripole && i < kMaxQuadripoles; ++i) {
        const TQuadripole& q = s.Quadripoles[i];
        table.Rows.push_back({std::to_string(i + 1), std::to_string(q.A), std::to_string(q.B),
                              std::to_string(q.M), std::to_string(q.N),
                              ComputedDecimal(static_cast<double>(GeometricFactor(s, i)))});
    }
    return table;
}

TTextTable ElectrodeTable(const TSequence& s) {
    TTextTable table{{"", "X (m)", "Y (m)", "Z (m)", "Segment"}, {}};
    // Electrode numbers start at 1, so slot 0 of Electrodes is never read.
    for (int number = 1; number <= kMaxElectrodeNumber; ++number) {
        const TElectrode& e = s.Electrodes[number];
        const TSegment* segment = s.Cable.SegmentOf(number);
        // An electrode that is not listed, or that lies in no segment, gives no row.
        if (!e.IsListed() || !segment) continue;
        table.Rows.push_back({std::to_string(e.Number), FormatFixed2(e.X), FormatFixed2(e.Y),
                              FormatFixed2(e.Z), segment->Name()});
    }
    return table;
}
