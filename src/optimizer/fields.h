#pragma once

#include "common/split_fields.h"

#include <string_view>

// An electrode given by number: a whole 32-bit number, optional sign,
// below 9999999.
bool IsElectrodeNumber(std::string_view field);

// An electrode at infinity: any text holding an upper-case I or R.
bool IsRemoteElectrode(std::string_view field);

// The value used for ordering; electrodes without a number order first.
constexpr int NoElectrodeValue = -9999999;
int ElectrodeValue(std::string_view field);
