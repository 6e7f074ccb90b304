/*
 * Checks DisplayText, which passes printable text and well-formed multi-byte UTF-8 through
 * unchanged and writes every other byte as a backslash, an x and two uppercase hex digits. The
 * checks cover controls, stray, cut, overlong, surrogate and out-of-range sequences.
 */
#include "common/display_text.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// One case: name becomes the instance suffix, bytes is the input and shown the exact text expected
// back.
struct TDisplayCase {
    const char* name;
    std::string bytes;
    std::string shown;
};

class DisplayTextTest : public ::testing::TestWithParam<TDisplayCase> {};

TEST_P(DisplayTextTest, KeepsTextAndEscapesTheRest) {
    EXPECT_EQ(DisplayText(GetParam().bytes), GetParam().shown);
}

// A rejected sequence is escaped byte by byte, so later ASCII such as " ok" or "31m" still shows
// as text. The control-character input is built with an explicit length of 7 so its NUL byte is
// kept.
INSTANTIATE_TEST_SUITE_P(
    Bytes, DisplayTextTest,
    ::testing::Values(TDisplayCase{"PlainText", "Line 1 (a = 5)", "Line 1 (a = 5)"},
                      TDisplayCase{"Utf8Letters",
                                   "Profil \xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
                                   "Profil \xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
                      TDisplayCase{"TerminalEscape", "\x1B[2J", "\\x1B[2J"},
                      TDisplayCase{"ControlCharacters", std::string("a\0b\tc\r\x7F", 7),
                                   "a\\x00b\\x09c\\x0D\\x7F"},
                      TDisplayCase{"StrayBytes", "\xFF\x80 ok", "\\xFF\\x80 ok"},
                      TDisplayCase{"CutCharacterAtTheEnd", "ab\xC3", "ab\\xC3"},
                      TDisplayCase{"OverlongForm", "\xC0\xAF", "\\xC0\\xAF"},
                      TDisplayCase{"Surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
                      TDisplayCase{"BeyondUnicode", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
                      TDisplayCase{"C1Control",
                                   "\xC2\x9B"
                                   "31m",
                                   "\\xC2\\x9B"
                                   "31m"}),
    [](const auto& info) { return info.param.name; });

} // namespace
