#include "generation.h"

#include <array>
#include <limits>

#include "electrode_locator.h"
#include "geometry.h"
#include "levels.h"
#include "texts.h"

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

namespace {

bool WalksBackwards(int arrayType) {
    return arrayType == atWennerSchlumberger || arrayType == atWenner;
}

// How far along the line each shallower level starts, in units of
// (deepest - level) x a, so that a continuation drops what was measured.
double ContinuationStep(int arrayType) {
    switch (arrayType) {
    case atWennerSchlumberger: return 1.9998;
    case atWenner: return 2.9998;
    default: return 1.0;
    }
}

class TWalk {
public:
    TWalk(TSequence& s, bool continuation, TQuadripoleSink* sink)
        : s_(s), continuation_(continuation), sink_(sink), locator_(s), a_(s.Spacing[0]),
          y0_(s.LineY), hint_(s.FirstElectrode) {}

    bool Run() {
        // A length not in use starts past the end of the line.
        std::array<float, kLengths> pos;
        pos.fill(kPastEnd);
        int used = 0;
        for (int i = 0; i < kLengths; ++i) {
            s_.DeepEndX[i] = 0;
            if (s_.Spacing[i] == 0 || s_.LevelMask[i] == 0) break;
            pos[i] = s_.Electrodes[s_.FirstElectrode].X;
            ++used;
        }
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

    // Written so that a damaged record (a NaN MaxX) ends the walk too.
    bool PastEnd(float p) const { return !(p <= s_.MaxX); }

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
        const float d = s_.Spacing[i];
        const float na = float(n) * a_;
        int b = 0, m = 0, nn = 0;
        auto at = [&](float x, int& electrode) {
            if (!Find(x)) return false;
            electrode = hint_;
            return true;
        };
        q = TQuadripole::Cleared();
        switch (s_.ArrayType) {
        case atDipoleDipole: {
            const float xb = p + d, xm = xb + na, xn = xm + d;
            if (!at(xb, b) || !at(xm, m) || !at(xn, nn)) return false;
            q = Quadripole(first, b, m, nn);
            break;
        }
        case atPoleDipole: {
            const float xm = p + na, xn = xm + d;
            if (!at(xm, m) || !at(xn, nn)) return false;
            q = Quadripole(0, first, m, nn);
            break;
        }
        case atPolePole: {
            const float xn = p + na;
            if (!at(xn, nn)) return false;
            q = Quadripole(0, first, 0, nn);
            break;
        }
        case atWennerSchlumberger: {
            const float xm = p + na, xn = xm + d, xb = xn + na;
            if (!at(xm, m) || !at(xn, nn) || !at(xb, b)) return false;
            q = Quadripole(first, b, m, nn);
            break;
        }
        case atWenner: {
            const float xm = p + na, xn = xm + na, xb = xn + na;
            if (!at(xm, m) || !at(xn, nn) || !at(xb, b)) return false;
            q = Quadripole(first, b, m, nn);
            break;
        }
        default: return false;
        }
        q.SpacingIndex = static_cast<int8_t>(i);
        q.Level = static_cast<int8_t>(n);
        return true;
    }

    static TQuadripole Quadripole(int a, int b, int m, int n) {
        TQuadripole q = TQuadripole::Cleared();
        q.A = static_cast<int16_t>(a);
        q.B = static_cast<int16_t>(b);
        q.M = static_cast<int16_t>(m);
        q.N = static_cast<int16_t>(n);
        return q;
    }

    bool AlreadyMeasured(int i, int n, int deepest, float p) const {
        const long double limit = (long double)s_.RollLimitX[i] +
                                  (long double)(deepest - n) * ContinuationStep(s_.ArrayType) * a_;
        return limit > p;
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
            const int i = q.SpacingIndex;
            sink_->AddPoint((i + 1) * q.Level, i, QuadripoleAbscissa(s_, q, akPlotPosition),
                            PseudoDepth(s_, q, sink_->CurrentView()), QuadripoleLabel(q, "-"),
                            true);
        } catch (...) {
        }
    }

    TSequence& s_;
    const bool continuation_;
    TQuadripoleSink* const sink_;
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
