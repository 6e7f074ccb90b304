#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <unordered_map>

// Where a quadripole of surface electrodes looks: the median depth of
// investigation over a homogeneous half-space, the depth above which half
// of the reading's sensitivity lies. It serves every four-electrode
// configuration alike, where the pseudo-depth rules only know the standard
// arrays.
//
// A pole-pole pair C, P at distance r contributes, integrated over the
// horizontal plane at depth z, 2 z / (pi (4 z^2 + r^2)^(3/2)) per unit
// thickness; down to depth z that sums to (1/r - 1/sqrt(4 z^2 + r^2)) / (2 pi).
// The quadripole's share above z is then
//   1 - (1/AM' - 1/AN' - 1/BM' + 1/BN') / G,  with 1/XY' = 1/sqrt(4 z^2 + XY^2)
// and G the usual 1/AM - 1/AN - 1/BM + 1/BN: 0 at the surface, 1 at depth.
// Only the horizontal distances r enter, so electrodes anywhere on the
// ground's plane are measured the same way as those of a line.

struct TSurfaceQuadripole {
    // X of each electrode along the line; none for the remote electrode.
    std::optional<double> A, B, M, N;
};

struct TGroundPoint {
    double X;
    double Y;
};

struct TGroundQuadripole {
    // Each electrode's place on the ground; none for the remote electrode.
    std::optional<TGroundPoint> A, B, M, N;
};

// The smallest depth at which the share above reaches one half, in the unit
// of X (and Y); 0 when the configuration has no sensitivity (G = 0). A line's
// quadripole has the depth of the same electrodes laid along X on the ground.
double MedianDepth(const TSurfaceQuadripole& q);
double MedianDepth(const TGroundQuadripole& q);

// The share of the sensitivity above depth z (1 at infinite depth).
double SensitivityAbove(const TSurfaceQuadripole& q, double z);
double SensitivityAbove(const TGroundQuadripole& q, double z);

// Median depths of many quadripoles, each shape solved once: a grid repeats
// a few shapes thousands of times. A shape is its four pair distances, so a
// quadripole moved or turned is the same shape; the depth is MedianDepth's
// to the last bit.
class TMedianDepths {
public:
    double operator()(const TGroundQuadripole& q);

private:
    // The squared distances A M, A N, B M, B N; -1 for a remote pair.
    using TShape = std::array<double, 4>;
    struct THash {
        std::size_t operator()(const TShape& shape) const;
    };
    std::unordered_map<TShape, double, THash> known_;
};
