#pragma once

#include "device_report.h"

// Looks at the serial ports and USB serial converters present now, opening
// each briefly to learn whether the instrument link could use it.
TDeviceReport ProbeDevices();
