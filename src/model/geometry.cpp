#include "geometry.h"

#include "grid.h"
#include "median_depth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long double kTwoPi = 6.283185307179586L;

bool IsReal(const TElectrode& e) {
    return e.Kind == ekActive || e.Kind == ekSkipped;
}

// 1/r between two electrodes as a float32, 0 unless both are real and apart.
float InverseDistance(const TElectrode& p, const TElectrode& q) {
    if (!IsReal(p) || !IsReal(q)) return 0.0f;
    const float dx = p.X - q.X;
    const float dy = p.Y - q.Y;
    const float dz = p.Z - q.Z;
    const double r = std::sqrt(double(dx) * dx + double(dy) * dy + double(dz) * dz);
    return r == 0 ? 0.0f : static_cast<float>(1.0 / r);
}

// Mean X of the real electrodes of a dipole, 0 when neither is real.
double DipoleCentre(const TElectrode& p, const TElectrode& q) {
    if (IsReal(p) && IsReal(q)) return (double(p.X) + double(q.X)) * 0.5;
    if (IsReal(p)) return p.X;
    if (IsReal(q)) return q.X;
    return 0.0;
}

} // namespace

long double GeometricFactor(const TSequence& s, int index) {
    if (index < 0 || index >= s.NbQuadripole) return 0;
    return GeometricFactorOf(s, s.Quadripoles[index]);
}

long double GeometricSum(const TSequence& s, const TQuadripole& q) {
    const TElectrode& a = s.ElectrodeOf(q.A);
    const TElectrode& b = s.ElectrodeOf(q.B);
    const TElectrode& m = s.ElectrodeOf(q.M);
    const TElectrode& n = s.ElectrodeOf(q.N);
    const float am = InverseDistance(a, m);
    const float an = InverseDistance(a, n);
    const float bm = InverseDistance(b, m);
    const float bn = InverseDistance(b, n);
    return (long double)am - an - bm + bn;
}

long double GeometricFactorOf(const TSequence& s, const TQuadripole& q) {
    const long double g = GeometricSum(s, q);
    if (g == 0) return 1;
    return kTwoPi / g;
}

float QuadripoleAbscissa(const TSequence& s, const TQuadripole& q, int kind) {
    const TElectrode& a = s.ElectrodeOf(q.A);
    const TElectrode& m = s.ElectrodeOf(q.M);
    const double cAB = DipoleCentre(a, s.ElectrodeOf(q.B));
    const double cMN = DipoleCentre(m, s.ElectrodeOf(q.N));
    switch (kind) {
    case akPlotPosition:
        return static_cast<float>((cAB + cMN) * 0.5);
    case akCurrentHalf:
        return static_cast<float>(cAB - a.X);
    case akPotentialHalf:
        return static_cast<float>(cMN - m.X);
    case akDipoleDistance:
        return static_cast<float>(std::fabs(cMN - cAB));
    default:
        return 0.0f;
    }
}

namespace {

// Empirical depth of investigation as a polynomial in the level counted in
// dipole lengths; evaluated in extended precision like the factor.
long double DepthPolynomial(long double d, long double f, double c2, double c1, double c0) {
    return d * (f * (f * c2 + c1) + c0);
}

} // namespace

namespace {

// The level counted along the line (e = n x a) and in dipole lengths
// (f = n x a / D); both are the bare level where the length is unknown.
struct TLevelMeasures {
    long double E;
    long double F;
    long double D;
};

TLevelMeasures MeasuresOf(const TSequence& s, const TQuadripole& q) {
    const long double n = q.Level;
    const long double a = s.Spacing[0];
    const bool knownLength = q.SpacingIndex >= 0 && q.SpacingIndex < kLengths;
    const long double d = knownLength ? s.Spacing[q.SpacingIndex] : 0.0L;
    if (d == 0) return {n, n, d};
    return {n * a, n * a / d, d};
}

// Half the length of the inner dipole of a Wenner-Schlumberger quadripole:
// MN as generated, AB in its reciprocal (current on the inner pair), so that
// a reciprocal reading is drawn at the point of the normal one.
float InnerHalfLength(const TSequence& s, const TQuadripole& q) {
    const TElectrode& a = s.ElectrodeOf(q.A);
    const TElectrode& b = s.ElectrodeOf(q.B);
    const TElectrode& m = s.ElectrodeOf(q.M);
    const TElectrode& n = s.ElectrodeOf(q.N);
    const auto inside = [&](const TElectrode& e) {
        return e.X > std::min(m.X, n.X) && e.X < std::max(m.X, n.X);
    };
    const bool currentInside =
        IsReal(a) && IsReal(b) && IsReal(m) && IsReal(n) && inside(a) && inside(b);
    return QuadripoleAbscissa(s, q, currentInside ? akCurrentHalf : akPotentialHalf);
}

// The median depth of investigation over a homogeneous half-space, along
// the line's X, or on a grid over the distances in the plane: the one depth
// that means the same for any four electrodes.
float OptimisedDepth(const TSequence& s, const TQuadripole& q) {
    if (IsGrid(s)) {
        const auto at = [&s](int number) -> std::optional<TGroundPoint> {
            const TElectrode& e = s.ElectrodeOf(number);
            if (!IsReal(e)) return std::nullopt;
            return TGroundPoint{e.X, e.Y};
        };
        return static_cast<float>(
            MedianDepth(TGroundQuadripole{at(q.A), at(q.B), at(q.M), at(q.N)}));
    }
    const auto along = [&s](int number) -> std::optional<double> {
        const TElectrode& e = s.ElectrodeOf(number);
        if (!IsReal(e)) return std::nullopt;
        return e.X;
    };
    return static_cast<float>(MedianDepth({along(q.A), along(q.B), along(q.M), along(q.N)}));
}

float GeometricDepth(const TSequence& s, const TQuadripole& q) {
    switch (s.ArrayType) {
    case atOptimised:
        return OptimisedDepth(s, q);
    case atDipoleDipole:
    case atPoleDipole:
    case atPolePole:
        return QuadripoleAbscissa(s, q, akDipoleDistance) * 0.5f;
    case atWennerSchlumberger:
        return static_cast<float>(InnerHalfLength(s, q) + MeasuresOf(s, q).E * 0.5L);
    case atWenner:
        return static_cast<float>(MeasuresOf(s, q).E);
    default:
        return static_cast<float>(q.Level);
    }
}

float InvestigationDepth(const TSequence& s, const TQuadripole& q) {
    if (s.ArrayType == atOptimised) return OptimisedDepth(s, q);
    const TLevelMeasures m = MeasuresOf(s, q);
    switch (s.ArrayType) {
    case atDipoleDipole:
        return static_cast<float>(DepthPolynomial(m.D, m.F, -0.0018333, 0.27642, 0.1416933));
    case atPoleDipole:
    case atWennerSchlumberger:
        return static_cast<float>(
            DepthPolynomial(m.D, m.F, -0.000915179, 0.397614583, 0.127613095));
    case atPolePole:
        return static_cast<float>(m.E * 0.867);
    case atWenner:
        return static_cast<float>(m.E * 0.519);
    default:
        return static_cast<float>(m.E);
    }
}

} // namespace

float PseudoDepth(const TSequence& s, const TQuadripole& q, int view) {
    switch (view) {
    case dvLevel:
        return GeometricDepth(s, q);
    case dvInvestigationDepth:
        return InvestigationDepth(s, q);
    case dvGeometricFactor:
        return static_cast<float>(std::fabs(GeometricFactorOf(s, q)));
    default:
        return 0.0f;
    }
}
