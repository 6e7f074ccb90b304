/*
 * Little-endian packing and unpacking helpers for the simulator's line protocol, plus a 16-bit
 * byte sum and a reader for zero-terminated name fields; all work on TBytes or on spans whose size
 * the caller guarantees.
 */
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Every number on the line is little-endian.

using TBytes = std::vector<uint8_t>;

inline void AppendLe16(TBytes& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void AppendLe32(TBytes& out, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>((bits >> shift) & 0xFF));
}

// Reads only the first two bytes, so the span must hold at least two; {0x34, 0x12} gives 0x1234.
inline uint16_t Le16(std::span<const uint8_t> bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline int32_t Le32(std::span<const uint8_t> bytes) {
    uint32_t bits = 0;
    // Builds the value from the last byte down, so {1, 0, 0, 0} gives 1.
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | bytes[i];
    return static_cast<int32_t>(bits);
}

inline uint16_t ByteSum16(std::span<const uint8_t> bytes) {
    unsigned sum = 0;
    for (uint8_t b : bytes)
        sum += b;
    // The cast keeps the sum modulo 65536.
    return static_cast<uint16_t>(sum);
}

inline void AppendText(TBytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

// A name field: its characters up to the first zero byte.
inline std::string TextField(std::span<const uint8_t> field) {
    std::string text;
    for (uint8_t b : field) {
        if (b == 0) break;
        text.push_back(static_cast<char>(b));
    }
    return text;
}
