/*
 * Packs and unpacks 16- and 32-bit values as little-endian bytes, least significant first,
 * whatever the host's byte order.
 */
#pragma once

#include <array>
#include <cstdint>

// The link carries its 16- and 32-bit values little-endian.

inline std::array<uint8_t, 2> Word16Bytes(uint32_t value) {
    // Bits above 16 are dropped: 0x12345 gives {0x45, 0x23}.
    return {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF)};
}

inline uint16_t Word16Of(const uint8_t* bytes) {
    // Reads exactly two bytes: {0x34, 0x12} gives 0x1234.
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline std::array<uint8_t, 4> Int32Bytes(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
            static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
}

inline int32_t Int32Of(const uint8_t* bytes) {
    // The top byte is widened to uint32_t before the 24-bit shift, so the cast back yields
    // negatives: four 0xFF bytes give -1.
    return static_cast<int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                                (static_cast<uint32_t>(bytes[3]) << 24));
}
