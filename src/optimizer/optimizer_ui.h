#pragma once

#include "common/messages.h"

#include <string>

// What a run asks of whoever shows it: the window, the batch mode, or a
// test's recorder. Everything is called on the one thread of the run.
class TOptimizerUi {
public:
    virtual ~TOptimizerUi() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    // Repaints and handles pending input, which is when Stop gets clicked.
    virtual void Pump() = 0;
    virtual void SetBusyCursor(bool busy) = 0;
    virtual void SetGaugeMax(int maximum) = 0;
    virtual void SetGauge(int position) = 0;
    virtual void SetStopEnabled(bool enabled) = 0;
    virtual bool StopRequested() = 0;
    virtual TMessages& Messages() = 0;
};
