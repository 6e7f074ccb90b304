#pragma once

#include "common/messages.h"
#include "optimizer_ui.h"

// A run without a window (batch mode, benchmarks, fuzzing): captions, the
// gauge and the cursor go nowhere, nobody clicks Stop, and the messages go
// where the caller says (nowhere by default).
class TUnattendedUi : public TOptimizerUi {
public:
    TUnattendedUi() : messages_(&silent_) {}
    explicit TUnattendedUi(TMessages& messages) : messages_(&messages) {}

    void SetCaption(const std::string&) override {}
    void Pump() override {}
    void SetBusyCursor(bool) override {}
    void SetGaugeMax(int) override {}
    void SetGauge(int) override {}
    void SetStopEnabled(bool) override {}
    bool StopRequested() override { return false; }
    TMessages& Messages() override { return *messages_; }

private:
    TSilentMessages silent_;
    TMessages* messages_;
};
