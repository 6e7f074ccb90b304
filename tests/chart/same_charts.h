#pragma once

#include "chart/chart_model.h"

#include <gtest/gtest.h>

// Two charts drawn alike: title, axis direction and every point of every
// series in place and colour, and with their labels unless they name
// electrodes numbered otherwise.
inline void ExpectSameCharts(const TChartModel& a, const TChartModel& b, bool sameLabels = true) {
    EXPECT_EQ(a.Title(), b.Title());
    EXPECT_EQ(a.DepthAxisInverted(), b.DepthAxisInverted());
    ASSERT_EQ(a.Series().size(), b.Series().size());
    for (std::size_t s = 0; s < a.Series().size(); ++s) {
        const auto& pa = a.Series()[s].Points;
        const auto& pb = b.Series()[s].Points;
        ASSERT_EQ(pa.size(), pb.size()) << "series " << s + 1;
        for (std::size_t i = 0; i < pa.size(); ++i) {
            EXPECT_EQ(pa[i].X, pb[i].X);
            EXPECT_EQ(pa[i].Y, pb[i].Y);
            EXPECT_EQ(pa[i].Colour, pb[i].Colour);
            if (sameLabels) {
                EXPECT_EQ(pa[i].Label, pb[i].Label);
            }
        }
    }
}
