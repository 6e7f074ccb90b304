#include "link_session.h"

#include <algorithm>
#include <csignal>
#include <istream>
#include <ostream>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

extern "C" void RequestStop(int) {
    stopRequested = 1;
}

bool IsPortNumber(const std::string& value) {
    return value.size() == 1 && value[0] >= '1' && value[0] <= '4';
}

} // namespace

TTerminalMessages::TTerminalMessages(std::ostream& out, std::istream& in, bool yes)
    : out_(out), in_(in), yes_(yes) {}

void TTerminalMessages::Tell(const std::string& text) {
    out_ << text << std::endl;
}

void TTerminalMessages::ErrorBox(const std::string& text, const std::string&) {
    out_ << "Error: " << text << std::endl;
}

TMessageButton TTerminalMessages::Ask(const std::string& text, const std::string&,
                                      const std::vector<TMessageButton>&, TMessageButton,
                                      TMessageIcon) {
    out_ << text << std::endl;
    if (yes_) return TMessageButton::Ok;
    out_ << "[Enter = OK, c = Cancel] " << std::flush;
    std::string answer;
    if (!std::getline(in_, answer)) return TMessageButton::Cancel;
    return answer.empty() || answer == "ok" || answer == "OK" ? TMessageButton::Ok
                                                              : TMessageButton::Cancel;
}

TTerminalChooser::TTerminalChooser(std::ostream& out, std::deque<std::string> picks)
    : out_(out), picks_(std::move(picks)) {}

bool TTerminalChooser::Show(TSequenceSelection& selection, bool okButtonVisible) {
    const std::vector<std::string>& names = selection.Names();
    if (!okButtonVisible) {
        for (const std::string& line : names)
            out_ << line << "\n";
        out_ << std::flush;
        return false;
    }
    int index = -1;
    if (pickLine) {
        index = pickLine(names);
    } else if (!picks_.empty()) {
        const auto found = std::find(names.begin(), names.end(), picks_.front());
        picks_.pop_front();
        index = found == names.end() ? -1 : static_cast<int>(found - names.begin());
    }
    return index >= 0 && selection.OkBtnClick(index);
}

TTerminalLink::TTerminalLink(const std::string& portOption, TTerminalMessages& messages,
                             TUnseenProgress& progress, std::chrono::seconds stallLimit)
    : progress_(progress), stallLimit_(stallLimit) {
    TComDevices devices = TComDevices::FromSettings();
    int32_t setting = 1;
    if (portOption == "usb") {
        setting = kUsbPortNumber;
    } else if (IsPortNumber(portOption)) {
        setting = portOption[0] - '0';
    } else {
        devices.Paths[0] = portOption;
    }
    PortNumber = setting;
    Port = MakePort(setting, devices);
    TLinkHost host;
    host.Messages = &messages;
    host.Pump = [this] { Pump(); };
    Port->SetHost(host);
    stopRequested = 0;
    std::signal(SIGINT, RequestStop);
}

TTerminalLink::~TTerminalLink() {
    std::signal(SIGINT, SIG_DFL);
    if (Port->GetState() > 0) Port->ClosePort();
}

void TTerminalLink::Pump() {
    // Stop upload: Ctrl-C, or a transfer that has heard nothing for too long
    // (the protocol itself waits without limit once Stop is offered).
    const bool stalled = progress_.Transferring() &&
                         std::chrono::steady_clock::now() - Port->LastActivity() > stallLimit_;
    if ((stopRequested || stalled) && Port->GetState() > 0 && !stopping_) {
        stopRequested = 0;
        stopping_ = true; // closing pumps too
        Port->ClosePort();
        stopping_ = false;
    }
}
