#pragma once

#include "common/messages.h"
#include "model/sequence.h"

#include <cstdint>
#include <string>
#include <vector>

// How many electrode spacings a make one dipole length of the list, the
// quotient rounded to the whole multiple the length was made as; the level
// list of that length counts its levels in these units. At least 1, so that a
// missing spacing a or an unused length still gives a list of whole levels.
int LevelRatio(const TSequence& s, int length);

// Level q in units of the dipole length: "q/ratio", or the whole number when
// the level is a multiple of the ratio ("1/2", "1", "3/2", "2", ...).
std::string LevelItemText(int level, int ratio);

// The 32 items of the level list of one length, level 1 first.
std::vector<std::string> LevelItemTexts(const TSequence& s, int length);

// Stores the checked levels (bit k = level k + 1) as the length's mask. With
// none checked the mask is left empty, "Select at least one level" is shown
// and the result is false: the dialog stays open.
bool StoreCheckedLevels(uint32_t checked, uint32_t& mask, TMessages& messages);
