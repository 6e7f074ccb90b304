/*
 * Turns the raw results of opening devices into a TOpenState and writes a TDeviceReport as
 * indented text. SerialStateOf reads errno values and UsbStateOf reads libftdi results.
 * DescribeState gives each state one line of advice and uses the detail only for Failed.
 * ReportText writes the serial ports, a blank line, then the USB converters.
 */
#include "device_report.h"

#include <cerrno>
#include <sstream>

namespace {

// libftdi's results when opening a converter.
constexpr int kFtdiClaimFailed = -5;
constexpr int kFtdiNoPermission = -8;

// An empty field prints as "(none)", so every line keeps both its label and a value.
std::string OrNone(const std::string& text) {
    return text.empty() ? "(none)" : text;
}

void WriteSerialPorts(std::ostream& out, const std::vector<TSerialPortReport>& ports) {
    out << "Serial ports:\n";
    // With no ports the loop below writes nothing, so this line stands alone.
    if (ports.empty()) out << "  none found\n";
    for (const TSerialPortReport& port : ports) {
        out << "  " << port.Path << "\n";
        out << "    description:  " << OrNone(port.Description) << "\n";
        out << "    manufacturer: " << OrNone(port.Manufacturer) << "\n";
        out << "    " << DescribeState(port.State, port.Detail) << "\n";
    }
}

void WriteUsbConverters(std::ostream& out, const TDeviceReport& report) {
    out << "USB serial converters (for the USB link):\n";
    // A search error replaces the whole converter list.
    if (!report.UsbSearchError.empty()) {
        out << "  the USB devices could not be searched: " << report.UsbSearchError << "\n";
        return;
    }
    if (report.UsbConverters.empty()) out << "  none found\n";
    for (const TUsbConverterReport& converter : report.UsbConverters) {
        out << "  " << OrNone(converter.Description) << "\n";
        out << "    serial:       " << OrNone(converter.Serial) << "\n";
        out << "    manufacturer: " << OrNone(converter.Manufacturer) << "\n";
        out << "    " << DescribeState(converter.State, converter.Detail) << "\n";
    }
}

} // namespace

// Groups errno values by what the user can do. EACCES and EPERM both mean NoPermission, and
// ENOENT, ENODEV, ENXIO and EIO all mean nothing answers. Any other errno, such as EINVAL, becomes
// Failed and is shown with its Detail.
TOpenState SerialStateOf(int error) {
    switch (error) {
    case 0:
        return TOpenState::Free;
    case EACCES:
    case EPERM:
        return TOpenState::NoPermission;
    case EBUSY:
        return TOpenState::Busy;
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case EIO:
        return TOpenState::Missing;
    default:
        return TOpenState::Failed;
    }
}

// Only the two libftdi results named above are told apart; any other nonzero result, such as -3,
// becomes Failed.
TOpenState UsbStateOf(int result) {
    switch (result) {
    case 0:
        return TOpenState::Free;
    case kFtdiNoPermission:
        return TOpenState::NoPermission;
    case kFtdiClaimFailed:
        return TOpenState::Busy;
    default:
        return TOpenState::Failed;
    }
}

// Free, NoPermission, Busy and Missing return fixed text and ignore the detail.
std::string DescribeState(TOpenState state, const std::string& detail) {
    switch (state) {
    case TOpenState::Free:
        return "can be opened now";
    case TOpenState::NoPermission:
        return "cannot be opened: no permission (ask for membership of the group that owns the "
               "device, often \"dialout\" or \"plugdev\", then log in again)";
    case TOpenState::Busy:
        return "cannot be opened: in use by another program or driver (close it and try again)";
    case TOpenState::Missing:
        return "cannot be opened: no device answers behind this port";
    case TOpenState::Failed:
        break;
    }
    // Example: Failed with an empty detail gives "cannot be opened: unknown error".
    return "cannot be opened: " + (detail.empty() ? std::string("unknown error") : detail);
}

std::string ReportText(const TDeviceReport& report) {
    std::ostringstream out;
    WriteSerialPorts(out, report.SerialPorts);
    out << "\n";
    WriteUsbConverters(out, report);
    return out.str();
}
