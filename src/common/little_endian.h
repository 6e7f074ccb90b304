/*
 * Writes and reads 16-bit integers and 32-bit floats as little-endian bytes, lowest byte first,
 * whatever the host's byte order. The Append functions grow an image, PutInt16At overwrites two
 * bytes already in place, and the readers take a value back from an offset.
 */
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Binary images of other programs' formats are built and read byte by byte,
// so their layout never depends on how a struct happens to be packed.

inline void AppendInt16(std::vector<std::byte>& image, int16_t value) {
    // The cast to unsigned keeps the two's-complement bits, so -2 is written as 0xFE, 0xFF.
    const auto bits = static_cast<uint16_t>(value);
    image.push_back(static_cast<std::byte>(bits & 0xFF));
    image.push_back(static_cast<std::byte>(bits >> 8));
}

inline void AppendFloat32(std::vector<std::byte>& image, float value) {
    const auto bits = std::bit_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        image.push_back(static_cast<std::byte>((bits >> shift) & 0xFF));
}

inline void PutInt16At(std::span<std::byte> image, std::size_t offset, int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    image[offset] = static_cast<std::byte>(bits & 0xFF);
    image[offset + 1] = static_cast<std::byte>(bits >> 8);
}

inline int16_t Int16At(std::span<const std::byte> image, std::size_t offset) {
    const auto low = std::to_integer<uint16_t>(image[offset]);
    const auto high = std::to_integer<uint16_t>(image[offset + 1]);
    return static_cast<int16_t>(low | (high << 8));
}

inline float Float32At(std::span<const std::byte> image, std::size_t offset) {
    uint32_t bits = 0;
    // Reading from the highest byte down puts byte 0 lowest.
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | std::to_integer<uint32_t>(image[offset + i]);
    return std::bit_cast<float>(bits);
}
