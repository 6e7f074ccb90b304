#pragma once

// The pole-pole sensitivity density of a homogeneous half-space summed along
// the strike: the integral over y from -inf to inf of
// ((r-C).(r-P)) / (|r-C|^3 |r-P|^3) at r = (x, y, z), for C and P on the
// surface at x = c and x = p (c != p, z >= 0, r on neither electrode).
// Near an electrode it grows as 1 / distance.
double StrikeKernel(double x, double z, double c, double p);
