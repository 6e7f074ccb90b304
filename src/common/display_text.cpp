/*
 * Makes arbitrary bytes printable in a single pass. DisplayText treats each position as the start
 * of a character and keeps a well-formed UTF-8 character whole, as CharacterLength measures it. A
 * control byte, or a byte that starts no valid character, becomes \xNN, and the scan moves on by
 * one byte.
 */
#include "display_text.h"

#include <cstdint>

namespace {

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 character at pos, 0 when there is none
// (stray or truncated bytes, overlong forms, surrogates, beyond U+10FFFF)
// or when it is one of the C1 controls U+0080..U+009F.
std::size_t CharacterLength(std::string_view text, std::size_t pos) {
    // Example: E2 82 AC decodes to 0x20AC, which is at least 0x800, so the length is 3. Leads C0
    // and C1 fail the range tests, since they could only begin overlong forms.
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    uint32_t code = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A character cut off by the end of the text is refused. Its lead is escaped, and each
    // following byte then fails as a stray continuation.
    if (pos + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if (!IsContinuation(next)) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // The smallest code for each length; anything below it is an overlong form. For example, E0 80
    // 80 decodes to 0 and is refused.
    const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool c1Control = code >= 0x80 && code <= 0x9F;
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
        c1Control)
        return 0;
    return length;
}

void AppendEscaped(std::string& shown, unsigned char byte) {
    const char* digits = "0123456789ABCDEF";
    shown += "\\x";
    shown += digits[byte >> 4];
    shown += digits[byte & 0xF];
}

} // namespace

std::string DisplayText(std::string_view bytes) {
    std::string shown;
    shown.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[pos]);
        const std::size_t length = IsControl(byte) ? 0 : CharacterLength(bytes, pos);
        // Escaping advances by one byte only, so the bytes after a refused lead are examined
        // afresh.
        if (length == 0) {
            AppendEscaped(shown, byte);
            ++pos;
        } else {
            shown.append(bytes.substr(pos, length));
            pos += length;
        }
    }
    return shown;
}

std::string CountOf(int count, std::string_view noun) {
    // Every count other than 1 takes the plural, so 0 gives "0 readings".
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}
