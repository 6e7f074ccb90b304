#pragma once

#include "design/design.h"

#include <atomic>
#include <string>
#include <thread>

// A design run on a thread of its own, so that a window stays live while it
// works: the window polls the progress and the end, and may cancel at any
// time. A cancel takes effect at the next addition, or at the end of the
// preparation stage under way (seconds on the longest lines).
class TDesignJob {
public:
    TDesignJob(TDesignSurvey survey, TDesignOptions options);
    // Cancels and waits for the thread: the run never outlives its owner.
    ~TDesignJob();
    TDesignJob(const TDesignJob&) = delete;
    TDesignJob& operator=(const TDesignJob&) = delete;

    void Cancel() { cancel_ = true; }
    bool Cancelling() const { return cancel_; }
    bool Finished() const { return finished_; }
    // Readings added so far and to add; 0 of the total while preparing.
    int Done() const { return done_; }
    int Total() const { return total_; }

    // Once finished: the design (Cancelled when stopped), or why it could
    // not be made, in Error.
    const TDesignResult& Result() const { return result_; }
    const std::string& Error() const { return error_; }

private:
    void Run(const TDesignSurvey& survey, const TDesignOptions& options);

    std::atomic<bool> cancel_{false};
    std::atomic<bool> finished_{false};
    std::atomic<int> done_{0};
    std::atomic<int> total_{0};
    TDesignResult result_;
    std::string error_;
    std::thread thread_;
};
