#pragma once

#include <string>
#include <string_view>
#include <vector>

// The one way every optimizer step cuts a line into fields: runs of blanks
// (codes 1 to 32) or one comma with blanks around it separate fields, two
// commas in a row give an empty field, a field opening with a double quote
// runs to its closing quote ("" inside stands for one quote).
std::vector<std::string> SplitFields(std::string_view line);

// An electrode given by number: a whole 32-bit number, optional sign,
// below 9999999.
bool IsElectrodeNumber(std::string_view field);

// An electrode at infinity: any text holding an upper-case I or R.
bool IsRemoteElectrode(std::string_view field);

// The value used for ordering; electrodes without a number order first.
constexpr int NoElectrodeValue = -9999999;
int ElectrodeValue(std::string_view field);
