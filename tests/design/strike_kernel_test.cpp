#include "design/strike_kernel.h"

#include <gtest/gtest.h>

TEST(StrikeKernel, Placeholder) {
    EXPECT_GT(StrikeKernel(5, 7, 1, 2), 0);
}
