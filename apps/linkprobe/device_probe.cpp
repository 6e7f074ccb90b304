/*
 * Builds a TDeviceReport of the serial ports and FTDI USB converters present now. Each one is
 * opened briefly, and the outcome is classified through SerialStateOf or UsbStateOf. Serial ports
 * come from Qt's list and are opened with open() and closed at once, keeping the errno. Converters
 * are enumerated with one libftdi context, then each is read and opened with a context of its own.
 * If the USB search fails, the converter list stays empty and UsbSearchError says why.
 */
#include "device_probe.h"

#include <QSerialPortInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ftdi.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kUsbTextSize = 128;

// Opening without waiting for a carrier and without becoming the device's
// controlling terminal leaves the port as it was.
int OpenError(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // errno is read before close can change it.
    if (descriptor < 0) return errno;
    ::close(descriptor);
    return 0;
}

std::vector<TSerialPortReport> ProbeSerialPorts() {
    std::vector<TSerialPortReport> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        TSerialPortReport port;
        port.Path = info.systemLocation().toStdString();
        port.Description = info.description().toStdString();
        port.Manufacturer = info.manufacturer().toStdString();
        const int error = OpenError(port.Path);
        port.State = SerialStateOf(error);
        // Detail is set only on failure, to the system's text for that errno.
        if (error != 0) port.Detail = std::strerror(error);
        ports.push_back(port);
    }
    return ports;
}

using TFtdiContext = std::unique_ptr<ftdi_context, decltype(&ftdi_free)>;

std::string ErrorOf(ftdi_context* context) {
    const char* text = ftdi_get_error_string(context);
    // A null error text becomes an empty string, which DescribeState shows as "unknown error".
    return text == nullptr ? std::string() : text;
}

// A converter held by the system's serial driver is reported as busy rather
// than taken from it: whoever uses its serial port keeps it.
TUsbConverterReport ProbeConverter(libusb_device* device) {
    TUsbConverterReport converter;
    TFtdiContext context(ftdi_new(), &ftdi_free);
    // Without a context, the converter keeps State Failed and empty fields, so the report reads
    // "cannot be opened: unknown error".
    if (!context) return converter;
    context->module_detach_mode = DONT_DETACH_SIO_MODULE;
    // Zero-filled, so a failed string read leaves the fields empty and the report shows "(none)".
    char manufacturer[kUsbTextSize] = {};
    char description[kUsbTextSize] = {};
    char serial[kUsbTextSize] = {};
    if (ftdi_usb_get_strings2(context.get(), device, manufacturer, kUsbTextSize, description,
                              kUsbTextSize, serial, kUsbTextSize) == 0) {
        converter.Manufacturer = manufacturer;
        converter.Description = description;
        converter.Serial = serial;
    }
    const int result = ftdi_usb_open_dev(context.get(), device);
    converter.State = UsbStateOf(result);
    // A converter that opened is closed at once so the probe leaves it free; on failure, the
    // library's error text becomes Detail.
    if (result == 0)
        ftdi_usb_close(context.get());
    else
        converter.Detail = ErrorOf(context.get());
    return converter;
}

void ProbeUsbConverters(TDeviceReport& report) {
    TFtdiContext context(ftdi_new(), &ftdi_free);
    if (!context) {
        report.UsbSearchError = "the USB library could not be set up";
        return;
    }
    ftdi_device_list* list = nullptr;
    // A negative result means the bus could not be searched, and no list is freed.
    if (ftdi_usb_find_all(context.get(), &list, 0, 0) < 0) {
        report.UsbSearchError = ErrorOf(context.get());
        return;
    }
    // The list is freed only after the loop, because each entry's device is used during it.
    for (ftdi_device_list* entry = list; entry != nullptr; entry = entry->next)
        report.UsbConverters.push_back(ProbeConverter(entry->dev));
    ftdi_list_free(&list);
}

} // namespace

TDeviceReport ProbeDevices() {
    TDeviceReport report;
    report.SerialPorts = ProbeSerialPorts();
    ProbeUsbConverters(report);
    return report;
}
