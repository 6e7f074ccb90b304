#include "design/strike_kernel.h"

#include <cmath>
#include <numbers>
#include <utility>

// With A = (x-c)^2 + z^2, B = (x-p)^2 + z^2 and d = (x-c)(x-p) + z^2 the
// integrand is (d + y^2) / ((A+y^2)^3/2 (B+y^2)^3/2). Write
//   F(A, B) = integral dy / sqrt((A+y^2)(B+y^2)),
//   J0     = integral dy / ((A+y^2)^3/2 (B+y^2)^3/2).
// Splitting y^2 = (A+y^2) - A, and alike with B, and taking the mean of both:
//   integral y^2 / (...) = -(F_A + F_B) - (A+B)/2 J0,
// where F_A = dF/dA = -1/2 integral dy / ((A+y^2)^3/2 (B+y^2)^1/2). Since
// d - (A+B)/2 = -|C-P|^2 / 2 = -L^2/2, the kernel is
//   I = -(L^2/2) J0 - (F_A + F_B).
// Partial fractions, 1/((A+y^2)(B+y^2)) = (1/(B+y^2) - 1/(A+y^2)) / (A-B),
// give J0 = 2 (F_A - F_B) / (A - B).
// The kernel is symmetric in A and B: let A >= B, Q the electrode nearer to
// the point (B = |r-Q|^2) and F the farther. The classical integral is then
// F = 2 K(k) / sqrt(A) with modulus k^2 = m = 1 - B/A. Differentiating with
// dK/dm = (E - (1-m) K) / (2m(1-m)), dm/dA = B/A^2 and dm/dB = -1/A:
//   F_A = (E - K) / (sqrt(A) (A-B)),
//   F_B = -(A E - B K) / (sqrt(A) (A-B) B),
// so F_A + F_B = -E / (B sqrt(A)) and
//   J0 = 2 ((A+B) E - 2 B K) / (sqrt(A) (A-B)^2 B),
//   I  = (E (A-B)^2 - L^2 ((A+B) E - 2 B K)) / (B sqrt(A) (A-B)^2).
// Next to Q both terms of the numerator grow as L^4 while I grows only as
// 1/|r-Q|: written with xi = (r-Q).(Q-F) / L, so that A = B + L^2 + 2 L xi,
// the L^4 terms cancel exactly and
//   I  = 2 L^2 (E (L xi + 2 xi^2 - B) + B K) / (B sqrt(A) (A-B)^2).
// K and E come from the arithmetic-geometric mean started at sqrt(A), sqrt(B)
// rather than from the modulus: next to an electrode B/A falls below the
// double's resolution and k would round to 1, where K is infinite.
// Near the bisector of CP (m -> 0) the bracket vanishes as (A-B)^2 and loses
// its leading orders to cancellation; there J0 comes from the binomial series
// of (B+y^2)^-3/2 = (A+y^2)^-3/2 (1 - m A/(A+y^2))^-3/2 integrated term by
// term, and I = E / (B sqrt(A)) - (L^2/2) J0 with
//   J0 = A^-5/2 sum_n t_n,  t_0 = 3 pi / 8,
//   t_n+1 = t_n m (n + 3/2)(n + 5/2) / ((n + 1)(n + 3)).

namespace {

constexpr double kPi = std::numbers::pi;

struct TEllipticPair {
    double K = 0;
    double E = 0;
};

// K(k) and E(k) for k^2 = 1 - b^2/a^2, a >= b > 0: K = pi a / (2 M(a, b)),
// E = K (1 - sum 2^(n-1) c_n^2 / a^2) with c_0^2 = a^2 - b^2 and
// c_n+1 = (a_n - b_n) / 2.
TEllipticPair EllipticFromMean(double a, double b, double c0Squared) {
    const double a0 = a;
    double sum = 0.5 * c0Squared;
    double weight = 0.5;
    for (int n = 0; n < 64; ++n) {
        const double c = 0.5 * (a - b);
        weight *= 2;
        sum += weight * c * c;
        const double mean = 0.5 * (a + b);
        b = std::sqrt(a * b);
        a = mean;
        if (c <= 1e-9 * a) // the mean is then exact to 1e-18
            break;
    }
    const double K = kPi * a0 / (2 * a);
    return {K, K * (1 - sum / (a0 * a0))};
}

double J0Series(double A, double m) {
    double term = 3 * kPi / 8;
    double sum = term;
    for (int n = 0; n < 200 && term > 1e-18 * sum; ++n) {
        term *= m * (n + 1.5) * (n + 2.5) / ((n + 1) * (n + 3));
        sum += term;
    }
    return sum / (A * A * std::sqrt(A));
}

} // namespace

double StrikeKernel(double x, double z, double c, double p) {
    double near = c;
    double far = p;
    if (std::abs(x - c) > std::abs(x - p)) std::swap(near, far);
    const double A = (x - far) * (x - far) + z * z;
    const double B = (x - near) * (x - near) + z * z;
    const double L = std::abs(p - c);
    // A - B as a product: no cancellation where the point is nearly as far
    // from both.
    const double difference = (near - far) * (2 * x - near - far);
    const double m = difference / A;
    const double rootA = std::sqrt(A);
    const auto [K, E] = EllipticFromMean(rootA, std::sqrt(B), difference);
    if (m < 0.1) return E / (B * rootA) - 0.5 * L * L * J0Series(A, m);
    const double xi = (x - near) * (near - far) / L;
    return 2 * L * L * (E * (L * xi + 2 * xi * xi - B) + B * K) /
           (B * rootA * difference * difference);
}
