// A design made for a time in the field fits that time as the field time
// counts it: the sequence written, grouped for the receiver's channels,
// takes no longer than the budget at the worst case of the stacks.

#include "cli.h"
#include "cli/sequence_files.h"
#include "common/field_time.h"
#include "planning/sequence_field_time.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

struct TBudgetCase {
    int Electrodes;
    int Minutes;
    int Channels;
};

class DesignTimeBudget : public ::testing::TestWithParam<TBudgetCase> {};

TEST_P(DesignTimeBudget, FitsTheTimeAsTheFieldTimeCountsIt) {
    const TBudgetCase& c = GetParam();
    TTempFolder folder;
    const std::string sqx = (folder.Path() / "d.sqx").string();
    std::ostringstream out, err;
    ASSERT_EQ(RunOrdanixCli({"design", "--electrodes", std::to_string(c.Electrodes), "--minutes",
                             std::to_string(c.Minutes), "--channels", std::to_string(c.Channels),
                             "--sqx", sqx, "--quiet"},
                            out, err),
              kExitOk)
        << err.str();
    const auto s = ReadSqx(sqx);
    const TSequenceInjections injections = SequenceInjections(*s, c.Channels);
    const int taken = c.Channels == 1 ? injections.Quadripoles : injections.Grouped;
    const double seconds = FieldTime(taken, AcquisitionOf(*s), {}).WithStackMax;
    EXPECT_LE(seconds, c.Minutes * 60.0) << taken << " injections";
    if (c.Channels > 1) {
        EXPECT_NE(err.str().find("note: the design takes " + std::to_string(taken) +
                                 " injections on " + std::to_string(c.Channels) + " channels"),
                  std::string::npos)
            << err.str();
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, DesignTimeBudget,
                         // One channel reads one reading an injection: 40 min hold fewer readings
                         // than the base of 48 electrodes.
                         ::testing::Values(TBudgetCase{24, 40, 1}, TBudgetCase{24, 10, 4},
                                           TBudgetCase{24, 20, 10}, TBudgetCase{32, 40, 1},
                                           TBudgetCase{32, 15, 4}, TBudgetCase{32, 40, 10},
                                           TBudgetCase{48, 30, 4}, TBudgetCase{48, 10, 10}),
                         [](const auto& info) {
                             return std::to_string(info.param.Electrodes) + "_electrodes_" +
                                    std::to_string(info.param.Minutes) + "_min_" +
                                    std::to_string(info.param.Channels) + "_channels";
                         });

} // namespace
