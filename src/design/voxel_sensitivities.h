#pragma once

#include "design/voxel_grid.h"

#include <Eigen/Dense>

// The pole-pole sensitivities of every electrode pair of a grid on every
// voxel: one row per unordered pair in the order of PairIndex over the
// grid's electrodes (electrode e = iy x Electrodes + ix), column j = cell j,
// each value as VoxelSensitivity gives it. A value depends only on where the
// voxel lies relative to the pair, so each placement is integrated once, and
// once only for all the placements that a mirror of the grid, the exchange
// of the pair's electrodes or (with square cells) the exchange of x and y
// make of it: a grid symmetric in any of these gets rows exactly as
// symmetric, and its readings of equal worth tie exactly. Runs on all cores.
Eigen::MatrixXd VoxelPolePoleSensitivities(const TVoxelGrid& grid);
