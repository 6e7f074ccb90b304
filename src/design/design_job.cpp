#include "design/design_job.h"

#include <exception>
#include <new>

TDesignJob::TDesignJob(TDesignSurvey survey, TDesignOptions options)
    : thread_([this, survey, options = std::move(options)] { Run(survey, options); }) {}

TDesignJob::~TDesignJob() {
    Cancel();
    thread_.join();
}

// The result and the error are written before finished_ is set, and read
// only after it is seen set: the atomic orders them.
void TDesignJob::Run(const TDesignSurvey& survey, const TDesignOptions& options) {
    try {
        result_ = Design(survey, options, [this](int done, int total) {
            done_ = done;
            total_ = total;
            return !cancel_;
        });
    } catch (const std::bad_alloc&) {
        error_ = "Not enough memory for a design of " + std::to_string(survey.Electrodes()) +
                 " electrodes: try fewer electrodes.";
    } catch (const std::exception& error) {
        error_ = error.what();
    }
    finished_ = true;
}
