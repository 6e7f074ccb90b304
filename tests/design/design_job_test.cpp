#include "design/design_job.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Polls as a window would; a run that never ends fails instead of hanging.
bool WaitForEnd(const TDesignJob& job) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!job.Finished()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(DesignJob, GivesWhatTheDesignGivesOnTheCallersThread) {
    TDesignOptions options;
    options.Target = 60;
    const TDesignJob job(LineSurvey(12), options);
    ASSERT_TRUE(WaitForEnd(job));
    const TDesignResult direct = Design(12, options);
    EXPECT_EQ(job.Error(), "");
    EXPECT_FALSE(job.Result().Cancelled);
    EXPECT_EQ(job.Result().Quadripoles, direct.Quadripoles);
    EXPECT_EQ(job.Result().FinalQuality, direct.FinalQuality);
    EXPECT_EQ(job.Done(), job.Total());
    EXPECT_EQ(job.Total(), 60 - BaseCount(12, options));
}

TEST(DesignJob, ACancelStopsTheRunWithWhatItHad) {
    TDesignOptions options;
    options.Target = 2000;
    TDesignJob job(LineSurvey(24), options);
    while (job.Done() == 0 && !job.Finished())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    job.Cancel();
    ASSERT_TRUE(WaitForEnd(job));
    EXPECT_TRUE(job.Result().Cancelled);
    EXPECT_LT(job.Result().Quadripoles.size(), 2000u);
    EXPECT_EQ(job.Error(), "");
}

// The design's refusal reaches the window as a text, not as an exception
// on another thread (which would end the program).
TEST(DesignJob, ARefusedDesignEndsWithItsReason) {
    TDesignOptions options;
    options.Base = {{0, 1, 2, 12}};
    const TDesignJob job(LineSurvey(12), options);
    ASSERT_TRUE(WaitForEnd(job));
    EXPECT_NE(job.Error().find("not on a line of 12 electrodes"), std::string::npos) << job.Error();
}

} // namespace
