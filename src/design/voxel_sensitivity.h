#pragma once

#include "design/voxel_grid.h"

// A place on the ground surface (depth 0).
struct TSurfacePoint {
    double X = 0;
    double Y = 0;
};

// How finely a voxel is integrated. The default keeps every voxel far within
// 1e-9 of the largest value of its row; a finer rule serves as a reference.
struct TVoxelRule {
    double Tolerance = 1e-12; // relative error each Gauss rule is sized for
    int Split = 1;            // cut each voxel into Split^3 parts first
};

// S_CP of one voxel: 1/(4 pi^2) x the integral over it of
// ((r-C).(r-P)) / (|r-C|^3 |r-P|^3), the pole-pole sensitivity density of a
// homogeneous half-space, for surface electrodes C != P. An electrode on the
// top face is an integrable singularity (the density grows as 1/distance^2):
// the voxel is cut so that it sits at a corner, and the cube at that corner
// is integrated by a rule that cancels it.
double VoxelSensitivity(const TVoxel& voxel, TSurfacePoint c, TSurfacePoint p,
                        const TVoxelRule& rule = {});
