#pragma once

#include "comm/port_virt.h"

#include <array>
#include <memory>
#include <string>

// Device paths standing for the serial ports 1 to 4 (settings ComDevice1 to
// ComDevice4). Any path opens: a pseudo-terminal of the simulated instrument
// serves as well as a real port.
struct TComDevices {
    std::array<std::string, 4> Paths{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};

    std::string PathOf(int portNumber) const;
    // The paths the configuration keeps (ComDevice1 to ComDevice4 under the
    // program's settings key); a missing or empty value keeps its default.
    static TComDevices FromSettings();
};

// The port for the instrument port setting: the USB link for 5, a serial
// link otherwise.
std::unique_ptr<TPortVirt> MakePort(int32_t portSetting, const TComDevices& devices);
