#include "generation.h"

#include "electrode_locator.h"
#include "levels.h"
#include "reading_point.h"

#include <array>
#include <cmath>
#include <limits>

std::string GenerationProblem(const TSequence& s) {
    if (!(s.Spacing[0] > 0.001f)) return "the electrode spacing must be above 0.001";
    if (s.FirstElectrode < 1 || s.FirstElectrode > kMaxElectrodeNumber ||
        s.Electrodes[s.FirstElectrode].Kind == ekAbsent || !s.Cable.SegmentOf(s.FirstElectrode))
        return "the first electrode " + std::to_string(s.FirstElectrode) +
               " is not a node of the cable set";
    if (s.NbElectrode < 4) return "at least 4 electrodes must be used";
    if (s.LevelMask[0] == 0) return "select at least one level of the first length";
    return {};
}

int LengthsInUse(const TSequence& s) {
    int used = 0;
    while (used < kLengths && s.Spacing[used] != 0 && s.LevelMask[used] != 0)
        ++used;
    return used;
}

namespace {

bool WalksBackwards(int arrayType) {
    return arrayType == atWennerSchlumberger || arrayType == atWenner;
}

// How far along the line each shallower level starts, in units of
// (deepest - level) x a, so that a continuation drops what was measured.
double ContinuationStep(int arrayType) {
    switch (arrayType) {
    case atWennerSchlumberger:
        return 1.9998;
    case atWenner:
        return 2.9998;
    default:
        return 1.0;
    }
}

// Where an array's electrodes are searched after its first one: each search
// lies one dipole length D or one level step n x a beyond the previous one.
enum TStepKind { stDipole = 0, stLevel = 1, stNone = 2 };
enum TRole { roleB = 0, roleM = 1, roleN = 2 };
constexpr int kRoles = 3;

struct TSearch {
    TRole Role = roleB;
    TStepKind Step = stNone;
};

struct TArrayGeometry {
    int ArrayType;
    bool RemoteA;
    std::array<TSearch, 3> Searches;
};

constexpr TArrayGeometry kGeometries[] = {
    {atDipoleDipole, false, {{{roleB, stDipole}, {roleM, stLevel}, {roleN, stDipole}}}},
    {atPoleDipole, true, {{{roleM, stLevel}, {roleN, stDipole}}}},
    {atPolePole, true, {{{roleN, stLevel}}}},
    {atWennerSchlumberger, false, {{{roleM, stLevel}, {roleN, stDipole}, {roleB, stLevel}}}},
    {atWenner, false, {{{roleM, stLevel}, {roleN, stLevel}, {roleB, stLevel}}}},
};

// None for a code without an array (an imported sequence): it emits nothing.
const TArrayGeometry* GeometryOf(int arrayType) {
    for (const TArrayGeometry& geometry : kGeometries)
        if (geometry.ArrayType == arrayType) return &geometry;
    return nullptr;
}

class TWalk {
public:
    TWalk(TSequence& s, bool continuation, TQuadripoleSink* sink)
        : s_(s), continuation_(continuation), sink_(sink), geometry_(GeometryOf(s.ArrayType)),
          locator_(s), a_(s.Spacing[0]), y0_(s.LineY), hint_(s.FirstElectrode) {}

    bool Run() {
        // A length not in use starts past the end of the line.
        std::array<float, kLengths> pos;
        pos.fill(kPastEnd);
        const int used = LengthsInUse(s_);
        // The deep ends restart with the run; so does the first unused one's.
        for (int i = 0; i < kLengths; ++i) {
            s_.DeepEndX[i] = 0;
            if (i == used) break;
        }
        for (int i = 0; i < used; ++i)
            pos[i] = s_.Electrodes[s_.FirstElectrode].X;
        const bool backwards = WalksBackwards(s_.ArrayType);
        while (s_.NbQuadripole < kMaxQuadripoles) {
            if (PastEnd(pos[0]) && PastEnd(pos[1]) && PastEnd(pos[2])) return true;
            for (int k = 0; k < used; ++k) {
                const int i = backwards ? used - 1 - k : k;
                if (!VisitPosition(i, pos[i])) return false;
                pos[i] = Advance(pos[i]);
            }
        }
        return false;
    }

private:
    static constexpr float kPastEnd = std::numeric_limits<float>::infinity();

    // MaxX only grows, so it may lie far beyond this run's line (or be NaN
    // in a damaged record): the walk also ends where no electrode is left.
    bool PastEnd(float p) const {
        return !std::isfinite(p) || !(double(p) <= double(s_.MaxX) + kElectrodeReach) ||
               locator_.IsBeyondLine(p);
    }

    // On a line far from the origin a small a can vanish in float32
    // rounding; such a position would never reach the end of the line.
    float Advance(float p) const {
        const float next = p + a_;
        return next > p ? next : kPastEnd;
    }

    bool Find(float x) { return locator_.Find(x, y0_, hint_); }

    // All levels of length i with its first electrode searched at p; false
    // when the table became full.
    bool VisitPosition(int i, float p) {
        if (!Find(p)) return true;
        const int first = hint_;
        const uint32_t mask = s_.LevelMask[i];
        const int lowest = LowestLevel(mask) + 1;
        const int deepest = HighestLevel(mask) + 1;
        const bool backwards = WalksBackwards(s_.ArrayType);
        for (int k = 0; k <= deepest - lowest; ++k) {
            const int n = backwards ? deepest - k : lowest + k;
            if (!HasLevel(mask, n)) continue;
            TQuadripole q;
            if (!Locate(i, n, p, first, q)) continue;
            if (continuation_ && AlreadyMeasured(i, n, deepest, p)) continue;
            if (s_.NbQuadripole >= kMaxQuadripoles) return false;
            Store(q, p, n == deepest);
        }
        return true;
    }

    // Searches the other electrodes of the array for level n; each search
    // position steps from the previous one, rounded to float32 each time.
    bool Locate(int i, int n, float p, int first, TQuadripole& q) {
        if (!geometry_) return false;
        const float steps[] = {s_.Spacing[i], float(n) * a_};
        int16_t found[kRoles] = {0, 0, 0};
        float x = p;
        for (const TSearch& search : geometry_->Searches) {
            if (search.Step == stNone) break;
            x = x + steps[search.Step];
            if (!Find(x)) return false;
            found[search.Role] = static_cast<int16_t>(hint_);
        }
        q = TQuadripole::Cleared();
        // The pole arrays keep the remote electrode in A and the moving
        // current electrode in B; pole-pole's M stays remote too.
        q.A = static_cast<int16_t>(geometry_->RemoteA ? 0 : first);
        q.B = static_cast<int16_t>(geometry_->RemoteA ? first : found[roleB]);
        q.M = found[roleM];
        q.N = found[roleN];
        q.SpacingIndex = static_cast<int8_t>(i);
        q.Level = static_cast<int8_t>(n);
        return true;
    }

    // The column at the limit is measured again; so is one a float32 hair
    // before it, where a decimal a's sums land as often as on it.
    bool AlreadyMeasured(int i, int n, int deepest, float p) const {
        const long double limit = (long double)s_.RollLimitX[i] +
                                  (long double)(deepest - n) * ContinuationStep(s_.ArrayType) * a_;
        return limit > (long double)p + kElectrodeReach;
    }

    void Store(const TQuadripole& q, float p, bool deepestLevel) {
        s_.Quadripoles[s_.NbQuadripole] = q;
        if (deepestLevel) {
            s_.DeepEndX[q.SpacingIndex] = p;
            s_.DeepEndY[q.SpacingIndex] = y0_;
        }
        if (sink_) Draw(q);
        ++s_.NbQuadripole;
    }

    // The quadripole is already stored: a chart that fails to draw it must
    // not lose it.
    void Draw(const TQuadripole& q) {
        try {
            DrawReading(s_, q, *sink_);
        } catch (...) {
        }
    }

    TSequence& s_;
    const bool continuation_;
    TQuadripoleSink* const sink_;
    const TArrayGeometry* const geometry_;
    TElectrodeLocator locator_;
    const float a_;
    const float y0_;
    int hint_;
};

} // namespace

bool GenerateQuadripoles(TSequence& s, bool continuation, TQuadripoleSink* sink) {
    if (sink) sink->ClearChart();
    if (!GenerationProblem(s).empty()) {
        s.ClearQuadripoles();
        return true;
    }
    LayOutElectrodes(s);
    s.ClearQuadripoles();
    return TWalk(s, continuation, sink).Run();
}

bool WalkLine(TSequence& s) {
    return TWalk(s, false, nullptr).Run();
}
