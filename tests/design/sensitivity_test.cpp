#include "design/sensitivity.h"

#include <gtest/gtest.h>

TEST(PolePoleSensitivities, Placeholder) {
    const TDesignGrid grid = MakeDesignGrid(16);
    const Eigen::MatrixXd s = PolePoleSensitivities(grid);
    EXPECT_EQ(s.rows(), 120);
    EXPECT_EQ(s.cols(), 150);
}
