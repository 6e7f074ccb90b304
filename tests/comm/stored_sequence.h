#pragma once

// What a multi-channel instrument holds after a store: the blocks it
// received, joined, read back by the layout of the image alone (header,
// electrode entries of two or three values, extra entries, quadripoles), not
// by the code that builds them.

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

struct TStoredSequence {
    int32_t ArrayCode = 0;
    std::vector<std::array<float, 3>> Entries; // entry e for electrode e; Z is 0 in two-value form
    std::vector<std::array<int, 4>> Quadripoles;
};

namespace stored_sequence_detail {

inline uint32_t Le32(const std::vector<uint8_t>& image, std::size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | image.at(at + i);
    return value;
}

inline int Le16(const std::vector<uint8_t>& image, std::size_t at) {
    return static_cast<int16_t>(image.at(at) | image.at(at + 1) << 8);
}

} // namespace stored_sequence_detail

inline TStoredSequence ReadStoredSequence(const std::vector<uint8_t>& image, int32_t versionWord) {
    using namespace stored_sequence_detail;
    constexpr std::size_t kHeader = 136;
    const int values = versionWord >= 0x20000002 ? 3 : 2;
    const std::size_t extra = versionWord >= 0x20000003 ? 4 * 12 : 0;
    const std::size_t quadripoles = Le32(image, 104) + 1;
    const std::size_t entries = (image.size() - kHeader - extra - quadripoles * 8) / (4 * values);
    TStoredSequence stored;
    stored.ArrayCode = static_cast<int32_t>(Le32(image, 28));
    for (std::size_t e = 0; e < entries; ++e) {
        std::array<float, 3> entry{};
        for (int v = 0; v < values; ++v)
            entry[v] = std::bit_cast<float>(Le32(image, kHeader + (e * values + v) * 4));
        stored.Entries.push_back(entry);
    }
    const std::size_t quadripoleAt = kHeader + entries * values * 4 + extra;
    for (std::size_t q = 0; q < quadripoles; ++q) {
        const std::size_t at = quadripoleAt + q * 8;
        stored.Quadripoles.push_back(
            {Le16(image, at), Le16(image, at + 2), Le16(image, at + 4), Le16(image, at + 6)});
    }
    return stored;
}
