/*
 * Lets an instrument dialogue run at a terminal. TTerminalMessages prints the messages and gets
 * answers to questions from --yes or from typed lines. TTerminalChooser picks lines of the
 * sequence list by a callback or by queued names. TTerminalLink builds the port from --port and
 * gives it a host whose pump closes the port on Ctrl-C or when a transfer has stalled. The SIGINT
 * handler only sets a flag; the pump, which the port calls, does the closing. The link installs
 * the handler when it is built and restores the default handler when it is destroyed.
 */
#include "link_session.h"

#include "cli_args.h"
#include "comm/dialogue_texts.h"
#include "comm/port_com.h"
#include "comm/qt_serial_control.h"
#include "files/file_names.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string_view>

namespace {

// A volatile sig_atomic_t is the kind of object a signal handler may set portably; the pump reads
// it and clears it.
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void RequestStop(int) {
    stopRequested = 1;
}

bool IsPortNumber(const std::string& value) {
    // Only a single digit from '1' to '4' counts, so "0" or "10" is taken as a device path.
    return value.size() == 1 && value[0] >= '1' && value[0] <= '4';
}

// The answer typed, blanks and letter case aside.
std::optional<TMessageButton> ButtonOf(std::string typed) {
    // All blanks are removed, so " Y " reads as "y" and a bare Enter reads as the empty answer,
    // which means OK.
    std::erase_if(typed, [](unsigned char c) { return std::isspace(c) != 0; });
    const std::string answer = Lower(typed);
    for (const char* ok : {"", "y", "yes", "ok"})
        if (answer == ok) return TMessageButton::Ok;
    for (const char* cancel : {"c", "cancel", "n", "no"})
        if (answer == cancel) return TMessageButton::Cancel;
    return std::nullopt;
}

// A question of the link as the terminal asks it: the window's button to
// press becomes what the user at the terminal does.
std::string TerminalQuestion(const std::string& text, bool yes) {
    // The window's closing instruction to press OK is cut off the message and replaced by what the
    // terminal user does; text without such an ending is printed as it is.
    for (std::string_view button : {kClickOkButton, kPressOk})
        if (text.ends_with(button))
            return text.substr(0, text.size() - button.size()) +
                   (yes ? " (with --yes, before starting the command)" : ", then press Enter");
    return text;
}

// A port given as a device path is named by it in the connect message.
// What is no device at all is a bad argument, found before any question.
std::unique_ptr<TPortVirt> DevicePort(const std::string& path) {
    std::error_code error;
    // With the error_code overload, a path whose status cannot be read is reported as not
    // existing, so it gets the "no such device" message.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        FailOption("--port", path, "no such device (give 1 to 4, a device path or usb)");
    if (!std::filesystem::is_character_file(status))
        FailOption("--port", path,
                   std::string(std::filesystem::is_directory(status) ? "a folder" : "a file") +
                       ", not a serial device");
    auto port = std::make_unique<TPortCOM>(
        std::make_unique<TQtSerialControl>([path](int) { return path; }));
    port->SetPortName(path);
    return port;
}

// The usual limits, none longer than the stall time.
TLinkLimits StallLimits(std::chrono::seconds stall) {
    TLinkLimits limits;
    limits.DeviceSearch = stall;
    // DeviceSearch becomes the stall time outright, while the wake-up and closing limits are only
    // lowered: a 10 s limit with a 5 s stall becomes 5 s, and a 3 s limit stays 3 s.
    for (std::chrono::milliseconds* limit : {&limits.WakeUp, &limits.ClosingCommand})
        *limit = std::min<std::chrono::milliseconds>(*limit, stall);
    return limits;
}

} // namespace

TTerminalMessages::TTerminalMessages(std::ostream& out, std::istream& in, bool yes)
    : out_(out), in_(in), yes_(yes) {}

void TTerminalMessages::Tell(const std::string& text) {
    // Any other output clears the last question, so with --yes only a question repeated straight
    // after itself is collapsed.
    lastAsked_.clear();
    out_ << text << std::endl;
    if (const auto hint = hints_.find(text); hint != hints_.end())
        out_ << hint->second << std::endl;
}

void TTerminalMessages::ErrorBox(const std::string& text, const std::string&) {
    lastAsked_.clear();
    out_ << "Error: " << text << std::endl;
}

void TTerminalMessages::AddHint(std::string text, std::string hint) {
    hints_[std::move(text)] = std::move(hint);
}

TMessageButton TTerminalMessages::Ask(const std::string& text, const std::string&,
                                      const std::vector<TMessageButton>&, TMessageButton,
                                      TMessageIcon) {
    if (yes_) {
        if (text != lastAsked_) out_ << TerminalQuestion(text, true) << std::endl;
        lastAsked_ = text;
        return TMessageButton::Ok;
    }
    out_ << TerminalQuestion(text, false) << std::endl;
    const TMessageButton answer = TypedAnswer();
    if (answer == TMessageButton::Cancel) out_ << "Cancelled." << std::endl;
    return answer;
}

TMessageButton TTerminalMessages::TypedAnswer() {
    for (;;) {
        out_ << "[Enter or y = OK, c = Cancel] " << std::flush;
        std::string typed;
        // End of input or a read error counts as Cancel, so a script with closed input cannot loop
        // here forever.
        if (!std::getline(in_, typed)) {
            out_ << "\n";
            return TMessageButton::Cancel;
        }
        if (const std::optional<TMessageButton> button = ButtonOf(typed)) return *button;
        out_ << "Not understood: \"" << typed << "\"" << std::endl;
    }
}

TTerminalChooser::TTerminalChooser(std::ostream& out, std::deque<std::string> picks)
    : out_(out), picks_(std::move(picks)) {}

bool TTerminalChooser::Show(TSequenceSelection& selection, bool okButtonVisible) {
    const std::vector<std::string>& names = selection.Names();
    // Without the OK button the list is only printed, and false reports that nothing was chosen.
    if (!okButtonVisible) {
        for (const std::string& line : names)
            out_ << line << "\n";
        out_ << std::flush;
        return false;
    }
    int index = -1;
    // A pickLine callback takes precedence over the queued names; a queued name is used up even
    // when no line matches it.
    if (pickLine) {
        index = pickLine(names);
    } else if (!picks_.empty()) {
        const auto found = std::find(names.begin(), names.end(), picks_.front());
        picks_.pop_front();
        index = found == names.end() ? -1 : static_cast<int>(found - names.begin());
    }
    // When no line is found, OkBtnClick is never called and Show returns false.
    return index >= 0 && selection.OkBtnClick(index);
}

TTerminalLink::TTerminalLink(const std::string& portOption, TTerminalMessages& messages,
                             TUnseenProgress& progress, std::chrono::seconds stallLimit)
    : progress_(progress), stallLimit_(stallLimit) {
    if (portOption == "usb") {
        PortNumber = kUsbPortNumber;
        Port = MakePort(PortNumber, {});
    } else if (IsPortNumber(portOption)) {
        PortNumber = portOption[0] - '0';
        // The numbered ports use the devices from the settings, while "usb" passes none.
        Port = MakePort(PortNumber, TComDevices::FromSettings());
    } else {
        Port = DevicePort(portOption);
    }
    Port->SetLimits(StallLimits(stallLimit));
    TLinkHost host;
    host.Messages = &messages;
    // The pump captures this, and Port is a member of the link, so the port's host cannot outlive
    // the link.
    host.Pump = [this] { Pump(); };
    Port->SetHost(host);
    // The flag is cleared so that a Ctrl-C pressed under an earlier link does not stop this one.
    stopRequested = 0;
    std::signal(SIGINT, RequestStop);
}

TTerminalLink::~TTerminalLink() {
    std::signal(SIGINT, SIG_DFL);
    // A port still in a state above 0 is closed here, after the handler is reset.
    if (Port->GetState() > 0) Port->ClosePort();
}

void TTerminalLink::Pump() {
    // Stop upload: Ctrl-C, or a transfer that has heard nothing for too long
    // (the protocol itself waits without limit once Stop is offered).
    const bool stalled = progress_.Transferring() &&
                         std::chrono::steady_clock::now() - Port->LastActivity() > stallLimit_;
    // ClosePort pumps again, and stopping_ keeps that nested call from closing a second time; the
    // flag is cleared first so that one Ctrl-C causes one stop.
    if ((stopRequested || stalled) && Port->GetState() > 0 && !stopping_) {
        stopRequested = 0;
        stopping_ = true; // closing pumps too
        Port->ClosePort();
        stopping_ = false;
    }
}
