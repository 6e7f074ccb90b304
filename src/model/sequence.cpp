/*
 * Implements the sequence record's methods: default construction with a cleared quadripole table,
 * title access through the fixed-size Name field, and electrode lookup by number or by position.
 * ChooseCableSet rebuilds the electrode table from a cable. After that, FindElectrodeAt finds only
 * electrodes whose Kind has since been set to active. IsOffLine bounds the search by MaxX and
 * LineY, which stay at kNotLaidOut until a layout sets them, so nothing is found before then.
 */
#include "sequence.h"

#include "common/fixed_text.h"

#include <algorithm>
#include <cmath>

TSequence::TSequence()
    : Cable(), Version(kSequenceVersion), Name{}, Area(0), Line(0), QMax(0), StackMin(3),
      StackMax(6), Time(1000), Mode(0), ModePadding{}, VmnRange(4),
      ArrayType(atDipoleDipole), Spacing{}, LevelMask{1, 0, 0},
      RollLimitX{kNoRollLimit, kNoRollLimit, kNoRollLimit}, DeepEndX{}, DeepEndY{},
      MaxX(kNotLaidOut), LineY(kNotLaidOut), GridLineX(0), GridLineY(0), Electrodes{},
      NbElectrode(0), FirstElectrode(0), LastElectrode(0), NbQuadripole(0) {
    SetTitle(kNoName);
    // Every entry is written here once rather than zeroed first: a set of a
    // hundred sequences constructs 19 MB of table.
    ClearQuadripoles();
}

// Compares in double so that the 0.01 reach is applied to the exact float values.
bool TElectrode::IsActiveAt(float x, float y) const {
    return Kind == ekActive && std::fabs(double(X) - double(x)) < kElectrodeReach &&
           std::fabs(double(Y) - double(y)) < kElectrodeReach;
}

std::string TSequence::Title() const {
    return FixedText(Name);
}

void TSequence::SetTitle(std::string_view title) {
    SetFixedText(Name, title);
}

const TElectrode& TSequence::ElectrodeOf(int number) const {
    static const TElectrode absent{};
    // Numbers outside the table get one shared default electrode, whose zeroed Kind is ekAbsent,
    // rather than an out-of-range read.
    if (number < 0 || number >= kElectrodeSlots) return absent;
    return Electrodes[number];
}

void TSequence::ClearQuadripoles() {
    std::fill(std::begin(Quadripoles), std::end(Quadripoles), TQuadripole::Cleared());
    NbQuadripole = 0;
}

bool TSequence::IsOffLine(float x, float y) const {
    // Only the upper ends are tested, so a point below the line in x or y is not reported off line
    // here.
    return double(x) > double(MaxX) + kElectrodeReach ||
           double(y) > double(LineY) + kElectrodeReach;
}

bool TSequence::FindElectrodeAt(float x, float y, int& hint) const {
    if (IsOffLine(x, y)) return false;
    // The scan covers the cable's node range; a cable part read from a file
    // may name nodes beyond the table, which have no slot to look at.
    const int lowest = std::max(0, Cable.LowestNode());
    const int highest = std::min(kMaxElectrodeNumber, Cable.HighestNode());
    // A hint from an earlier call resumes the scan there, so successive lookups along a line stay
    // short.
    const int start = hint == -1 ? lowest : hint;
    auto scan = [&](int from, int to) {
        for (int slot = std::max(from, 0); slot <= to; ++slot)
            if (Electrodes[slot].IsActiveAt(x, y)) {
                hint = Electrodes[slot].Number;
                return true;
            }
        return false;
    };
    // The second pass covers the slots below start that the first pass skipped. With hint -1,
    // start is the lowest node and this pass is empty.
    return scan(start, highest) || scan(lowest, std::min(start - 1, highest));
}

void TSequence::ChooseCableSet(const TCable& cable) {
    Cable = cable;
    std::fill(std::begin(Electrodes), std::end(Electrodes), TElectrode{});
    NbElectrode = 0;
    for (const TSegment& segment : Cable.Segments) {
        if (segment.IsEmpty()) continue;
        // NbElectrode counts every node of the segment, including those that the clamp below
        // leaves without a slot.
        NbElectrode += segment.NodeCount();
        const int first = std::max<int>(segment.FirstNode, 1);
        const int last = std::min<int>(segment.LastNode, kMaxElectrodeNumber);
        for (int node = first; node <= last; ++node)
            Electrodes[node] = TElectrode{ekOnCable, static_cast<int16_t>(node), 0, 0, 0};
    }
    // FirstElectrode comes from segment 0, whatever the node ranges of the later segments.
    FirstElectrode = Cable.Segments[0].FirstNode;
}
