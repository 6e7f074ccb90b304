/*
 * Gives the level list of a dipole length its texts, in units of that length, and stores the
 * checked levels. LevelRatio finds the units, LevelItemText writes one level in them, and
 * LevelItemTexts builds the list from level 1 to kMaxLevels.
 */
#include "level_texts.h"

#include "model/dipole_lengths.h"

#include <algorithm>

namespace {

// Below this the spacing a counts as not given, as for the length texts.
constexpr float kSmallestSpacing = 0.001f;

} // namespace

int LevelRatio(const TSequence& s, int length) {
    if (s.Spacing[0] < kSmallestSpacing) return 1;
    return std::max(1, LengthMultiple(s.Spacing[length], s.Spacing[0]));
}

std::string LevelItemText(int level, int ratio) {
    // For example, with ratio 2, level 3 gives "3/2" and level 4 gives "2"; with ratio 1 every
    // level is a whole number.
    if (level % ratio == 0) return std::to_string(level / ratio);
    return std::to_string(level) + "/" + std::to_string(ratio);
}

std::vector<std::string> LevelItemTexts(const TSequence& s, int length) {
    const int ratio = LevelRatio(s, length);
    std::vector<std::string> texts;
    for (int level = 1; level <= kMaxLevels; ++level)
        texts.push_back(LevelItemText(level, ratio));
    return texts;
}

bool StoreCheckedLevels(uint32_t checked, uint32_t& mask, TMessages& messages) {
    mask = checked;
    if (checked != 0) return true;
    messages.Tell("Select at least one level");
    return false;
}
