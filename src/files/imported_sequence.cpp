/*
 * Turns the electrodes and quadripoles an importer read into a sequence record.
 * BuildImportedSequence fills slot 0 with the remote electrode and copies the electrodes numbered
 * 1..kMaxElectrodeNumber as skipped. It derives the spacing a from the first two electrodes in
 * file order and names a one-segment cable after the title. It then adds the quadripoles, marking
 * their electrodes active and deriving each length index and level from X positions. Spacing[0]
 * must be set before the cable and the quadripoles, since both read it. FindUnplacedElectrode is a
 * separate check that leaves the record alone.
 */
#include "imported_sequence.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr int kNoElectrodeYet = kElectrodeSlots;
constexpr double kCoincident = 0.001;
constexpr double kRemoteDistance = 900000.0;

bool IsRealNumber(int number) {
    return number >= 1 && number <= kMaxElectrodeNumber;
}

void PlaceRemoteElectrode(TSequence& s) {
    s.Electrodes[0] = TElectrode{ekRemote, 0, kRemoteCoordinate, kRemoteCoordinate, 0};
}

// The first and "second" electrode follow the order of the file, not the
// numbers: in a file listed downwards "second" is never found.
void ReadElectrodes(TSequence& s, const std::vector<TImportedElectrode>& electrodes, int& second) {
    s.FirstElectrode = kNoElectrodeYet;
    second = kNoElectrodeYet;
    s.NbElectrode = 0;
    for (const TImportedElectrode& e : electrodes) {
        // Slot 0 is the remote electrode and there is no slot past 1999.
        if (!IsRealNumber(e.Number)) continue;
        const int n = e.Number;
        // A file listed upwards, 5, 6, 7, gives first 5 and second 6. A lower number arriving
        // later replaces first and drops the old first instead of moving it to second.
        if (n < s.FirstElectrode)
            s.FirstElectrode = n;
        else if (n < second)
            second = n;
        s.LastElectrode = std::max(s.LastElectrode, n);
        s.Electrodes[n] = TElectrode{ekSkipped, static_cast<int16_t>(n), e.X, e.Y, e.Z};
        ++s.NbElectrode;
    }
}

float SpacingFrom(const TSequence& s, int second) {
    if (second == kNoElectrodeYet) return 1.0f;
    const float a = s.Electrodes[second].X - s.Electrodes[s.FirstElectrode].X;
    // Negative or near-zero differences also fall back to 1. First at X 0 and second at 2.5 give a
    // = 2.5; second at 0.0005 gives 1.
    return a >= kCoincident ? a : 1.0f;
}

void DescribeLineAsCable(TSequence& s) {
    const std::string title = s.Title();
    s.Cable.SetName(title);
    TSegment& segment = s.Cable.Segments[0];
    segment.SetName(title);
    segment.FirstNode = static_cast<int16_t>(s.FirstElectrode);
    segment.LastNode = static_cast<int16_t>(s.LastElectrode);
    segment.NodeSpacing = s.Spacing[0];
}

// Numbers beyond int16 saturate rather than wrap, so that they can never
// turn into the number of another electrode.
int16_t StoredNumber(int number) {
    return static_cast<int16_t>(std::clamp<int>(number, std::numeric_limits<int16_t>::min(),
                                                std::numeric_limits<int16_t>::max()));
}

void MarkActive(TSequence& s, int number) {
    if (IsRealNumber(number)) s.Electrodes[number].Kind = ekActive;
}

void AddQuadripole(TSequence& s, const TImportedQuadripole& read) {
    const int index = s.NbQuadripole;
    TQuadripole& q = s.Quadripoles[index];
    q.A = StoredNumber(read.A);
    q.B = StoredNumber(read.B);
    q.M = StoredNumber(read.M);
    q.N = StoredNumber(read.N);
    // The unclamped numbers are marked, so a number that saturated in storage, or 0 for the remote
    // electrode, marks nothing.
    for (int number : {read.A, read.B, read.M, read.N})
        MarkActive(s, number);
    DeriveSpacingAndLevel(s, index);
    // Runs after the quadripole is stored at index NbQuadripole, which is not yet incremented.
    // Length index 2 with a = 5 sets Spacing[2] to 15.
    s.Spacing[q.SpacingIndex] = static_cast<float>(q.SpacingIndex + 1) * s.Spacing[0];
    ++s.NbQuadripole;
}

double XOf(const TSequence& s, int number) {
    return s.ElectrodeOf(number).X;
}

// Distance from a current electrode to the nearer potential electrode,
// ignoring one it coincides with.
double DistanceToDipole(const TSequence& s, int current, int m, int n) {
    const double toM = std::fabs(XOf(s, m) - XOf(s, current));
    const double toN = std::fabs(XOf(s, n) - XOf(s, current));
    // Current at 0, M at 0 and N at 10 give 10, not 0.
    if (toM < kCoincident) return toN;
    if (toN < kCoincident) return toM;
    return std::min(toM, toN);
}

// Truncates toward zero within [low, high]. Clamping before the conversion
// keeps it defined for any float a file may hold; NaN gives low.
int TruncatedWithin(double value, int low, int high) {
    if (!(value >= low)) return low;
    if (value >= high) return high;
    return static_cast<int>(value);
}

} // namespace

std::optional<TUnplacedElectrode>
FindUnplacedElectrode(const std::vector<TImportedQuadripole>& quadripoles,
                      const std::vector<TImportedElectrode>& electrodes) {
    std::vector<bool> placed(kElectrodeSlots, false);
    for (const TImportedElectrode& e : electrodes)
        if (IsRealNumber(e.Number)) placed[e.Number] = true;
    for (std::size_t i = 0; i < quadripoles.size(); ++i) {
        const TImportedQuadripole& q = quadripoles[i];
        // Number 0 names the remote electrode and passes. The first fault in list order is
        // reported, taking A, B, M, N in turn within a quadripole.
        for (int number : {q.A, q.B, q.M, q.N})
            if (number != 0 && !(IsRealNumber(number) && placed[number]))
                return TUnplacedElectrode{i, number};
    }
    return std::nullopt;
}

void BuildImportedSequence(TSequence& s, const std::vector<TImportedElectrode>& electrodes,
                           const std::vector<TImportedQuadripole>& quadripoles) {
    s.ArrayType = atNone;
    PlaceRemoteElectrode(s);
    int second = kNoElectrodeYet;
    ReadElectrodes(s, electrodes, second);
    s.Spacing[0] = SpacingFrom(s, second);
    DescribeLineAsCable(s);
    const std::size_t count = std::min<std::size_t>(quadripoles.size(), kMaxQuadripoles);
    for (std::size_t i = 0; i < count; ++i)
        AddQuadripole(s, quadripoles[i]);
}

void DeriveSpacingAndLevel(TSequence& s, int index) {
    if (index < 0 || index >= kMaxQuadripoles) return;
    TQuadripole& q = s.Quadripoles[index];
    const double a = s.Spacing[0];
    // Both early returns leave SpacingIndex and Level as they were.
    if (a == 0) return;
    const double mn = std::fabs(XOf(s, q.M) - XOf(s, q.N));
    const double d =
        std::min(DistanceToDipole(s, q.A, q.M, q.N), DistanceToDipole(s, q.B, q.M, q.N));
    // A dipole of at least 900000 counts as v = 1, giving length index 0. With a = 5, M at 10 and
    // N at 20, v = 2 and the index is 1; A at 0 then makes d = 10 and level 2.
    const double v = mn >= kRemoteDistance ? 1.0 : mn / a;
    q.SpacingIndex = static_cast<int8_t>(TruncatedWithin(std::fabs(v - 1.0), 0, kLengths - 1));
    q.Level = static_cast<int8_t>(TruncatedWithin(d / a, 1, kMaxLevels));
}
