#pragma once

#include "common/messages.h"

#include <chrono>
#include <functional>

// The bar the transfers move. The windows use a progress bar; the command
// line prints a percentage; tests record positions.
class TProgressBar {
public:
    virtual ~TProgressBar() = default;
    virtual void SetRange(int minimum, int maximum) = 0;
    virtual void SetPosition(int position) = 0;
    virtual int Position() const = 0;
    virtual int Maximum() const = 0;
};

// Time as the link sees it. Pauses are part of the protocol (the instrument
// needs them); tests may replace the clock to run the same dialogues without
// sleeping.
class TLinkClock {
public:
    virtual ~TLinkClock() = default;
    virtual std::chrono::steady_clock::time_point Now() const = 0;
    // Pauses for the given time; the pump keeps running meanwhile.
    virtual void Pause(int milliseconds, const std::function<void()>& pump) = 0;
};

// The real clock: sleeps in short slices, pumping between them.
class TSystemClock : public TLinkClock {
public:
    std::chrono::steady_clock::time_point Now() const override;
    void Pause(int milliseconds, const std::function<void()>& pump) override;
};

// What a port borrows from its program: where messages go, how pending
// window events are delivered inside waits (the Stop upload button works
// through it), the busy cursor and the clock. Every member has a usable
// default, so a bare port works in tests.
struct TLinkHost {
    TMessages* Messages = nullptr; // nullptr: messages are dropped, questions take their default
    std::function<void()> Pump;    // called between polls; may call ClosePort
    std::function<void(bool busy)> BusyCursor; // hourglass on (true) or normal (false)
    TLinkClock* Clock = nullptr;               // nullptr: the system clock
};

// Waits the instrument's protocol leaves open-ended while no Stop upload
// button is available. Each ends as a lost link when it passes. The values
// keep a silent or unplugged line from holding any command longer than two
// minutes: dialling (5 + 45 s), then waking the instrument (55 s), then the
// closing command (10 s).
struct TLinkLimits {
    std::chrono::milliseconds ModemReply{5000};    // "OK" after each AT command
    std::chrono::milliseconds ModemConnect{45000}; // "CONNECT" after dialling
    std::chrono::milliseconds WakeUp{55000};       // Synchronize, the version word, and the
                                             // commands and blocks sent before Stop is offered
    std::chrono::milliseconds ClosingCommand{10000}; // the command that ends a dialogue
    // How long opening the USB link keeps asking for a converter to be
    // plugged in; 0: until the user cancels (a window has someone to do so).
    std::chrono::milliseconds DeviceSearch{0};
};
