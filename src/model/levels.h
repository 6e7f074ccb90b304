#pragma once

#include <bit>
#include <cstdint>

// A level mask holds the selected depth levels of one length: bit k set means
// level k + 1 is selected.

inline int LevelCount(uint32_t mask) {
    return std::popcount(mask);
}

// How many levels from level 1 on are selected without a gap.
inline int LevelsFromOne(uint32_t mask) {
    return std::countr_one(mask);
}

// Bit index of the lowest selected level, -1 for an empty mask.
inline int LowestLevel(uint32_t mask) {
    return mask == 0 ? -1 : std::countr_zero(mask);
}

// Bit index of the highest selected level, -1 for an empty mask.
inline int HighestLevel(uint32_t mask) {
    return mask == 0 ? -1 : 31 - std::countl_zero(mask);
}

inline bool HasLevel(uint32_t mask, int level) {
    return level >= 1 && level <= 32 && (mask >> (level - 1)) & 1u;
}

// Levels first..last (1-based, inclusive) as a mask.
inline uint32_t LevelRange(int first, int last) {
    uint32_t mask = 0;
    for (int level = first; level <= last; ++level)
        mask |= 1u << (level - 1);
    return mask;
}
