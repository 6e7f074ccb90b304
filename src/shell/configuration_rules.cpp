/*
 * Holds the widget-free rules between a stored configuration and the dialog's choice. Stored port
 * numbers count from 1 and list lines from 0. ApplyConfigurationChoice starts from the
 * configuration in force and overlays the choice, leaving ports and device paths alone when
 * locked. DevicePermissionText tests each chosen serial port's device through the access check it
 * is given, so tests can supply a fake.
 */
#include "shell/configuration_rules.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Trimmed(const std::string& text) {
    // The cast to unsigned char keeps isspace defined for bytes above 127.
    const auto isBlank = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
    // For an all-blank or empty text, last is not after first, so an empty string is returned.
    return first < last ? std::string(first, last) : std::string();
}

// An emptied path edit means the port's usual device, as in the settings.
TComDevices DevicesFrom(const std::array<std::string, 4>& paths) {
    TComDevices devices;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string path = Trimmed(paths[i]);
        // A blank path keeps the default path of a default TComDevices for that port.
        if (!path.empty()) devices.Paths[i] = path;
    }
    return devices;
}

} // namespace

int PortLine(int portNumber, int lineCount) {
    // For example, 5 in a list of 5 lines gives 4 (USB), while 5 in a list of 4 lines, or 0, gives
    // kNoLine.
    return portNumber >= 1 && portNumber <= lineCount ? portNumber - 1 : kNoLine;
}

TConfigurationChoice ChoiceFrom(const TConfiguration& configuration) {
    TConfigurationChoice choice;
    choice.NewEnabled = configuration.NewEnabled;
    choice.ModifyEnabled = configuration.ModifyEnabled;
    choice.ImportEnabled = configuration.ImportEnabled;
    choice.DeleteEnabled = configuration.DeleteEnabled;
    choice.VortanLine = PortLine(configuration.PortNumVortan, kVortanPortLines);
    choice.ModemLine = PortLine(configuration.PortNumModem, kModemPortLines);
    choice.DevicePaths = configuration.Devices.Paths;
    return choice;
}

bool LinkprobeStartsOnOk(const TConfiguration& inForce) {
    return inForce.PortNumVortan >= kUsbPortNumber;
}

TConfigurationOutcome ApplyConfigurationChoice(const TConfiguration& inForce,
                                               const TConfigurationChoice& choice,
                                               bool portLocked) {
    TConfigurationOutcome outcome;
    outcome.PortLocked = portLocked;
    TConfiguration& result = outcome.Configuration;
    result = inForce;
    result.NewEnabled = choice.NewEnabled;
    result.ModifyEnabled = choice.ModifyEnabled;
    result.ImportEnabled = choice.ImportEnabled;
    result.DeleteEnabled = choice.DeleteEnabled;
    // Returning here keeps the ports and device paths in force; only the four buttons have
    // changed.
    if (portLocked) return outcome;
    result.PortNumVortan = choice.VortanLine + 1;
    result.PortNumModem = choice.ModemLine + 1;
    result.Devices = DevicesFrom(choice.DevicePaths);
    return outcome;
}

std::string DevicePermissionText(const TConfigurationChoice& choice,
                                 const TDeviceAccessCheck& access) {
    const TComDevices devices = DevicesFrom(choice.DevicePaths);
    std::string refused;
    for (int line = 0; line < kModemPortLines; ++line) {
        const bool chosen = line == choice.VortanLine || line == choice.ModemLine;
        const std::string& path = devices.Paths[static_cast<std::size_t>(line)];
        // Only a Denied answer is reported; any other answer lets the port pass.
        if (!chosen || access(path) != TDeviceAccess::Denied) continue;
        refused += "Com " + std::to_string(line + 1) + ": no permission to open " + path + "\n";
    }
    if (refused.empty()) return {};
    // Drops the newline after the last refused port before the hint is added.
    refused.pop_back();
    return WithHint(refused, kDialoutHint);
}
