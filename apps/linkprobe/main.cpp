// linkprobe: lists the serial ports and USB serial converters of this
// computer and whether each can be opened now, as text or in a small window.

#include "common/version.h"
#include "device_probe.h"
#include "probe_window.h"

#include <QApplication>
#include <cstring>
#include <iostream>

namespace {

// The status for any bad argument, as the usage text states.
constexpr int kBadArgument = 64;

const char* const kUsage = R"(usage: linkprobe [--window | --help | --version]

Lists the serial ports and the USB serial converters of this computer, for
choosing the instrument link of Ordanix II: for each serial port its device
path, description and manufacturer, for each USB converter its description
and serial number, and whether it can be opened now and, if not, why (no
permission, in use by another program, no device behind it).

  --window   shows the list in a small window with a Refresh button
  --help     this text
  --version  the version
Exit status: 0, or 64 for a bad argument.
)";

int ShowWindow(int argc, char** argv) {
    QApplication app(argc, argv);
    TProbeFrm window;
    window.show();
    return QApplication::exec();
}

} // namespace

// Takes at most one argument; with two or more, the usage goes to stderr and the status is 64.
int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << kUsage;
        return kBadArgument;
    }
    // With no argument, the empty option matches none of the tests below and falls through to the
    // text report.
    const char* option = argc == 2 ? argv[1] : "";
    if (std::strcmp(option, "--help") == 0) {
        std::cout << kUsage;
        return 0;
    }
    if (std::strcmp(option, "--version") == 0) {
        std::cout << "linkprobe " << ProgramVersionText() << "\n";
        return 0;
    }
    // Only this path builds a QApplication, and it gets argc and argv unchanged, "--window"
    // included.
    if (std::strcmp(option, "--window") == 0) return ShowWindow(argc, argv);
    // Reaching here with an argument means it matched no option.
    if (argc == 2) {
        std::cerr << "linkprobe: unknown option " << option << "\n" << kUsage;
        return kBadArgument;
    }
    std::cout << ReportText(ProbeDevices());
    return 0;
}
