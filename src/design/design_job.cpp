#include "design/design_job.h"

#include <exception>
#include <new>

TDesignJob::TDesignJob(int electrodes, TDesignOptions options)
    : thread_([this, electrodes, options = std::move(options)] { Run(electrodes, options); }) {}

TDesignJob::~TDesignJob() {
    Cancel();
    thread_.join();
}

// The result and the error are written before finished_ is set, and read
// only after it is seen set: the atomic orders them.
void TDesignJob::Run(int electrodes, const TDesignOptions& options) {
    try {
        result_ = Design(electrodes, options, [this](int done, int total) {
            done_ = done;
            total_ = total;
            return !cancel_;
        });
    } catch (const std::bad_alloc&) {
        error_ = "Not enough memory for a design of " + std::to_string(electrodes) +
                 " electrodes: try fewer electrodes.";
    } catch (const std::exception& error) {
        error_ = error.what();
    }
    finished_ = true;
}
