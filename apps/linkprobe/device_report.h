#pragma once

#include <string>
#include <vector>

// Whether a device can be opened now, and if not, the reason a user can act on.
enum class TOpenState { Free, NoPermission, Busy, Missing, Failed };

struct TSerialPortReport {
    std::string Path;
    std::string Description;
    std::string Manufacturer;
    TOpenState State = TOpenState::Failed;
    std::string Detail; // the system's own words for a failure
};

struct TUsbConverterReport {
    std::string Description;
    std::string Serial;
    std::string Manufacturer;
    TOpenState State = TOpenState::Failed;
    std::string Detail;
};

struct TDeviceReport {
    std::vector<TSerialPortReport> SerialPorts;
    std::vector<TUsbConverterReport> UsbConverters;
    std::string UsbSearchError; // the USB bus could not be searched at all
};

// The state behind an errno from opening a serial device (0: it opened).
TOpenState SerialStateOf(int error);
// The state behind a libftdi result from opening a converter (0: it opened).
TOpenState UsbStateOf(int result);

// One line saying whether a device can be opened and what to do when not.
std::string DescribeState(TOpenState state, const std::string& detail);

std::string ReportText(const TDeviceReport& report);
