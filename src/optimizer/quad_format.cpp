/*
 * Turns the split fields of an input line (index, A, B, M, N) into the TQuad the optimized file
 * writes. It orders the current and potential pairs either by ElectrodeValue or around the remote
 * electrode, and it also compares and prints such lines.
 */
#include "quad_format.h"

#include "fields.h"

namespace {

TQuad SortedCurrent(const std::vector<std::string>& fields, const std::string& m,
                    const std::string& n) {
    // On equal values fields[2] comes first.
    if (ElectrodeValue(fields[1]) < ElectrodeValue(fields[2])) return {fields[1], fields[2], m, n};
    return {fields[2], fields[1], m, n};
}

int CompareValues(const std::string& first, const std::string& second) {
    const int a = ElectrodeValue(first);
    const int b = ElectrodeValue(second);
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

TQuad FormatSortedInjection(const std::vector<std::string>& fields) {
    return SortedCurrent(fields, fields[3], fields[4]);
}

TQuad FormatChainedQuad(const std::vector<std::string>& fields, bool swap) {
    return swap ? SortedCurrent(fields, fields[4], fields[3]) : FormatSortedInjection(fields);
}

TQuad FormatSortedQuad(const std::vector<std::string>& fields) {
    // Equal values also count as out of order, so M and N are exchanged then too.
    return FormatChainedQuad(fields, ElectrodeValue(fields[3]) >= ElectrodeValue(fields[4]));
}

TQuad FormatPoleQuad(const std::vector<std::string>& fields, bool remoteLast) {
    // When neither current electrode is remote, they come out as B, A.
    TQuad quad = IsRemoteElectrode(fields[1]) ? TQuad{fields[1], fields[2], "", ""}
                                              : TQuad{fields[2], fields[1], "", ""};
    // The potential pair stays as read when the slot it must fill already holds a remote
    // electrode; otherwise M and N are exchanged. Example: M remote and N 5 with remoteLast gives
    // M 5, N remote.
    const bool asRead = IsRemoteElectrode(remoteLast ? fields[4] : fields[3]);
    quad.M = asRead ? fields[3] : fields[4];
    quad.N = asRead ? fields[4] : fields[3];
    return quad;
}

bool SameInjection(const TQuad& first, const TQuad& second) {
    return (first.A == second.A && first.B == second.B) ||
           (first.A == second.B && first.B == second.A);
}

int CompareQuadripoles(std::string_view line1, std::string_view line2) {
    const std::vector<std::string> first = SplitFields(line1);
    const std::vector<std::string> second = SplitFields(line2);
    // Each line needs at least five fields; field 0, the index, takes no part in the order.
    for (std::size_t i = 1; i <= 4; ++i)
        if (const int order = CompareValues(first[i], second[i]); order != 0) return order;
    return 0;
}

std::string OptimizedLineText(const TOptimizedLine& line) {
    const TQuad& q = line.Quad;
    // Only lines from the input get the trailing space; dummies end at N.
    return q.A + '\t' + q.B + '\t' + q.M + '\t' + q.N + (line.Dummy ? "" : " ");
}
