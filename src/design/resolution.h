#pragma once

#include "design/design_grid.h"
#include "design/quadripole_row.h"
#include "design/voxel_grid.h"

#include <Eigen/Dense>
#include <Eigen/Sparse>
#include <vector>

inline constexpr double kDefaultLambda = 1e-3;

// D^T D for D the unit first differences between horizontally and
// vertically adjacent cells; on a voxel grid, between cells adjacent along
// the lines, across them and in depth.
Eigen::SparseMatrix<double> SmoothingMatrix(const TDesignGrid& grid);
Eigen::SparseMatrix<double> SmoothingMatrix(const TVoxelGrid& grid);

// J^T J of a set of quadripoles, built from the pole-pole rows: a large set
// is summed as S^T M S with M over pole pairs, never row by row.
Eigen::MatrixXd NormalMatrix(const Eigen::MatrixXd& sensitivities,
                             const std::vector<TPairRow>& rows);

// The diagonal of R = (J^T J + lambda C)^-1 J^T J, which is
// 1 - lambda diag((J^T J + lambda C)^-1 C).
Eigen::VectorXd ResolutionDiagonal(const Eigen::MatrixXd& normal,
                                   const Eigen::SparseMatrix<double>& smoothing, double lambda);

// The mean over cells of R_jj / Rc_jj.
double Quality(const Eigen::VectorXd& resolution, const Eigen::VectorXd& reference);
