#pragma once

#include "comm/port_com.h"
#include "comm/qt_serial_control.h"
#include "sim/vortan_sim.h"
#include "support/scripted_messages.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Real time, but pauses cost none: each is recorded and moves the clock on,
// so dialogues full of protocol pauses run at the speed of the line.
class TSkippingClock : public TLinkClock {
public:
    std::chrono::steady_clock::time_point Now() const override {
        return std::chrono::steady_clock::now() + skipped_;
    }
    void Pause(int milliseconds, const std::function<void()>& pump) override {
        pauses.push_back(milliseconds);
        skipped_ += std::chrono::milliseconds(milliseconds);
        if (pump) pump();
    }

    std::vector<int> pauses;

private:
    std::chrono::milliseconds skipped_{0};
};

// Short limits, so the tests of a silent line take seconds, not minutes.
inline TLinkLimits ShortLimits() {
    TLinkLimits limits;
    limits.ModemReply = std::chrono::milliseconds(500);
    limits.ModemConnect = std::chrono::milliseconds(500);
    limits.WakeUp = std::chrono::milliseconds(3000);
    limits.ClosingCommand = std::chrono::milliseconds(500);
    return limits;
}

// A serial port on port number 1 wired to a simulated instrument over a
// pseudo-terminal. `pump` runs inside every wait, as the window's events do;
// tests use it to press Stop.
struct TSimulatedLink {
    explicit TSimulatedLink(TSimOptions options)
        : sim(std::move(options)),
          port(std::make_unique<TQtSerialControl>([this](int) { return sim.Path(); })) {
        TLinkHost host;
        host.Messages = &messages;
        host.Clock = &clock;
        host.Pump = [this] {
            if (pump) pump();
        };
        port.SetHost(host);
        port.SetLimits(ShortLimits());
    }

    int32_t Open(int32_t baud, const std::string& phone = {}) {
        return port.OpenPort(1, baud, 0, "", phone);
    }

    TVortanSim sim;
    TScriptedMessages messages;
    TSkippingClock clock;
    std::function<void()> pump;
    TPortCOM port;
};
