/*
 * Checks that VersionText writes V followed by the three numbers, each as two zero-padded digits,
 * joined by points.
 */
#include "common/version.h"

#include <gtest/gtest.h>

namespace {

TEST(VersionTextTest, TwoDigitsForEachNumber) {
    const struct {
        int Major, Minor, Release;
        const char* Text;
    } cases[] = {
        {2, 5, 1, "V02.05.01"},
        {0, 0, 0, "V00.00.00"},
        {10, 12, 99, "V10.12.99"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionText(c.Major, c.Minor, c.Release), c.Text);
}

} // namespace
