/*
 * Tests the device-report helpers. SerialStateOf and UsbStateOf turn an open failure code into a
 * TOpenState. DescribeState turns a state and its detail into a sentence. ReportText joins every
 * serial port and USB converter of a TDeviceReport into one text. The cases check that each
 * failure lands in a state a user can act on, and that a report with nothing found, or with a
 * failed search, says so.
 */
#include "device_report.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

TEST(DeviceStates, OpenFailuresBecomeReasonsAUserCanActOn) {
    struct TCase {
        int serialErrno;
        TOpenState state;
    };
    // For serial ports, EACCES and EPERM both mean no permission, and ENOENT, EIO and ENXIO all
    // mean missing. Any other nonzero errno, here EINVAL, is Failed.
    for (const TCase& c : {TCase{0, TOpenState::Free}, TCase{EACCES, TOpenState::NoPermission},
                           TCase{EPERM, TOpenState::NoPermission}, TCase{EBUSY, TOpenState::Busy},
                           TCase{ENOENT, TOpenState::Missing}, TCase{EIO, TOpenState::Missing},
                           TCase{ENXIO, TOpenState::Missing}, TCase{EINVAL, TOpenState::Failed}})
        EXPECT_EQ(SerialStateOf(c.serialErrno), c.state) << c.serialErrno;

    // libftdi: -8 no permission on the USB device, -5 claimed by a driver
    // or another program, anything else is its own message.
    for (const TCase& c : {TCase{0, TOpenState::Free}, TCase{-8, TOpenState::NoPermission},
                           TCase{-5, TOpenState::Busy}, TCase{-4, TOpenState::Failed}})
        EXPECT_EQ(UsbStateOf(c.serialErrno), c.state) << c.serialErrno;
}

TEST(DeviceStates, DescriptionsSayWhetherAndWhyNot) {
    struct TCase {
        TOpenState state;
        std::string detail;
        std::string says;
    };
    for (const TCase& c :
         {TCase{TOpenState::Free, "", "can be opened now"},
          TCase{TOpenState::NoPermission, "", "no permission"},
          TCase{TOpenState::NoPermission, "", "dialout"}, TCase{TOpenState::Busy, "", "in use"},
          TCase{TOpenState::Missing, "", "no device"},
          TCase{TOpenState::Failed, "Input/output error", "Input/output error"},
          TCase{TOpenState::Failed, "", "unknown error"}}) {
        const std::string text = DescribeState(c.state, c.detail);
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        // rfind with position 0 is a prefix test: every state except Free must start with
        // "cannot".
        EXPECT_EQ(text.rfind("cannot", 0) == 0, c.state != TOpenState::Free) << text;
    }
}

TEST(DeviceStates, ReportListsEveryDeviceAndSaysWhenNoneOrTheSearchFailed) {
    TDeviceReport report;
    report.SerialPorts.push_back({"/dev/ttyUSB0", "FT232R USB UART", "FTDI", TOpenState::Busy, ""});
    // This port's empty name and maker are the only entries the expected "(none)" can come from.
    report.SerialPorts.push_back({"/dev/ttyS0", "", "", TOpenState::Free, ""});
    report.UsbConverters.push_back(
        {"FT232R USB UART", "A10K1234", "FTDI", TOpenState::NoPermission, ""});
    const std::string text = ReportText(report);
    for (const char* expected : {"/dev/ttyUSB0", "FT232R USB UART", "in use", "/dev/ttyS0",
                                 "(none)", "A10K1234", "no permission"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

    // An empty report with a USB search error must say both that nothing was found and why the
    // search failed.
    TDeviceReport empty;
    empty.UsbSearchError = "libusb_init() failed";
    const std::string emptyText = ReportText(empty);
    EXPECT_NE(emptyText.find("none found"), std::string::npos) << emptyText;
    EXPECT_NE(emptyText.find("could not be searched: libusb_init() failed"), std::string::npos)
        << emptyText;
}

} // namespace
