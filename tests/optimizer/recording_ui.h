#pragma once

#include "optimizer/optimizer_ui.h"
#include "support/scripted_messages.h"

#include <optional>
#include <string>
#include <vector>

// Records what a run shows and clicks Stop when told to, so that tests see
// the captions, the gauge and the boxes without a window.
class TRecordingUi : public TOptimizerUi {
public:
    void SetCaption(const std::string& caption) override { captions.push_back(caption); }
    void Pump() override {
        ++pumps;
        if (stopAtPump && pumps >= *stopAtPump) stop = true;
        if (stopDuring && !captions.empty() && captions.back() == *stopDuring) stop = true;
    }
    void SetBusyCursor(bool busy) override { this->busy = busy; }
    void SetGaugeMax(int maximum) override { gaugeMax = maximum; }
    void SetGauge(int position) override { gauge.push_back(position); }
    void SetStopEnabled(bool enabled) override { stopEnabled.push_back(enabled); }
    bool StopRequested() override { return stop; }
    TMessages& Messages() override { return messages; }

    std::vector<std::string> captions;
    std::vector<int> gauge;
    std::vector<bool> stopEnabled;
    int gaugeMax = 0;
    int pumps = 0;
    bool busy = false;
    bool stop = false;
    std::optional<int> stopAtPump;         // Stop is clicked during this pump
    std::optional<std::string> stopDuring; // or while this caption shows
    TScriptedMessages messages;
};
