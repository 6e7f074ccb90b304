#pragma once

#include "comm/dialogue_ui.h"
#include "comm/make_port.h"
#include "comm/port_virt.h"
#include "comm/sequence_selection.h"
#include "common/messages.h"

#include <chrono>
#include <deque>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>

// The terminal's side of an instrument dialogue: messages on stdout, the
// questions answered by --yes or typed in, and Stop upload pressed by Ctrl-C
// or by a line silent for too long.
class TTerminalMessages : public TMessages {
public:
    TTerminalMessages(std::ostream& out, std::istream& in, bool yes);
    void Tell(const std::string& text) override;
    void ErrorBox(const std::string& text, const std::string& caption) override;
    // Enter, y, yes or ok is OK; c, cancel, n or no is Cancel; anything else
    // asks again. With --yes, a question asked again right after itself (a
    // connection retried) is printed once.
    TMessageButton Ask(const std::string& text, const std::string& caption,
                       const std::vector<TMessageButton>& buttons, TMessageButton defaultButton,
                       TMessageIcon icon) override;

    // A line printed after the message `text` whenever it is shown: what the
    // core's terse message means for the user at the terminal.
    void AddHint(std::string text, std::string hint);

private:
    TMessageButton TypedAnswer();

    std::ostream& out_;
    std::istream& in_;
    bool yes_;
    std::string lastAsked_;
    std::map<std::string, std::string> hints_;
};

// Chooses the names given, in order, as if clicked; or shows the list.
class TTerminalChooser : public TSequenceChooser {
public:
    TTerminalChooser(std::ostream& out, std::deque<std::string> picks);
    bool Show(TSequenceSelection& selection, bool okButtonVisible) override;

    // A line to pick by a condition, known only once the list has arrived.
    std::function<int(const std::vector<std::string>& lines)> pickLine;

private:
    std::ostream& out_;
    std::deque<std::string> picks_;
};

// The port named by --port: a serial port number 1-4 (/dev/ttyS0-3), a
// device path, or "usb"; with its host wired to the terminal. Throws
// TUsageError for a path that names no device. Nobody is there
// to press Cancel or Stop while it connects and wakes the instrument, so the
// stall limit bounds the search for a USB converter and the wake-up too.
struct TTerminalLink {
    TTerminalLink(const std::string& portOption, TTerminalMessages& messages,
                  TUnseenProgress& progress, std::chrono::seconds stallLimit);
    ~TTerminalLink();

    int32_t PortNumber = 1;
    std::unique_ptr<TPortVirt> Port;

private:
    void Pump();

    bool stopping_ = false;
    TUnseenProgress& progress_;
    std::chrono::seconds stallLimit_;
};
