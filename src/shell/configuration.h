#pragma once

#include "comm/make_port.h"

// What the configuration dialog edits: the four set buttons' enabled
// states, the instrument and modem ports, and the device path behind each
// serial port. The main window keeps it with the other settings.
struct TConfiguration {
    bool NewEnabled = true;
    bool ModifyEnabled = true;
    bool ImportEnabled = true;
    bool DeleteEnabled = true;
    int PortNumVortan = 1; // 1 to 4 "Com 1" to "Com 4", 5 "USB"
    int PortNumModem = 3;  // 1 to 4 "Com 1" to "Com 4"
    TComDevices Devices;
};
