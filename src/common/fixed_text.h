#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// Names in records are 32-byte fields holding a NUL-terminated text of at most
// 31 characters, unused bytes zero; a field read from a file may lack the NUL.
inline constexpr std::size_t kTextFieldSize = 32;

template <std::size_t N> void SetFixedText(char (&field)[N], std::string_view text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

template <std::size_t N> std::string FixedText(const char (&field)[N]) {
    return std::string(field, std::find(field, field + N, '\0'));
}

// A field read from a file holds a text only when its NUL is there.
template <std::size_t N> bool HasTextEnd(const char (&field)[N]) {
    return std::find(field, field + N, '\0') != field + N;
}
