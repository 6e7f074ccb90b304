/*
 * Tests the parsing of the instrument's sequence list. InstrumentListLines splits a raw buffer of
 * kInstrumentListSize bytes, 1024 in these cases, into text lines, and SequenceNumberOfLine reads
 * a number from the first three characters of a line. Each case is a table row traced with
 * SCOPED_TRACE, so a failure names its row.
 */
#include "comm/instrument_list.h"

#include <gtest/gtest.h>

namespace {

using TBytes = std::vector<uint8_t>;
using TLines = std::vector<std::string>;

// The bytes given, then the 255 fill up to the full buffer.
TBytes Filled(TBytes bytes) {
    // Pads with 255, the byte that ends the list, so a buffer of only fill gives no lines.
    bytes.resize(kInstrumentListSize, 255);
    return bytes;
}

TBytes Repeated(uint8_t byte, size_t count) {
    return TBytes(count, byte);
}

TBytes Joined(TBytes first, const TBytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

struct TListCase {
    const char* what;
    TBytes buffer;
    TLines lines;
};

TEST(InstrumentListTest, BufferBecomesTheLinesOfTheList) {
    const std::string x1022(1022, 'x');
    const std::string x1023(1023, 'x');
    // Rules the rows pin: a 0 ends a line and swallows the byte after it, and a lone CR or LF ends
    // a line while CR LF counts once. A 0 in the last place is ignored, and one just before it
    // ends the line and swallows the last byte. Short buffers act as if filled.
    const TListCase cases[] = {
        {"the byte after each 0 is lost", Filled({'A', 0, 'B', 'C', 0}), {"A", "C"}},
        {"only the fill", Filled({}), {}},
        {"a 0 first gives one empty line", Filled({0, 'A'}), {""}},
        {"a second 0 in a row is lost as well",
         Filled({'A', 'B', 0, 0, 'C', 'D', 0}),
         {"AB", "CD"}},
        {"an empty line between two", Filled({'A', 0, 'x', 0, 'y', 'B', 0}), {"A", "", "B"}},
        {"a last line without line end", Filled({'A', 0, 'x', 'B', 'C'}), {"A", "BC"}},
        {"lone CR and LF end lines", Filled({'A', '\r', 'B', '\n', 'C'}), {"A", "B", "C"}},
        {"CR LF from the instrument", Filled({'A', '\r', '\n', 'B'}), {"A", "B"}},
        {"a 0 in the last place is not a line end", Joined(Repeated('x', 1023), {0}), {x1023}},
        {"a 255 in the last place stays", Joined(Repeated('x', 1023), {255}), {x1023 + "\xff"}},
        {"a 0 before the last place overwrites it", Joined(Repeated('x', 1022), {0, 'y'}), {x1022}},
        {"a full text without 0", Repeated('x', 1024), {std::string(1024, 'x')}},
        {"bytes past 1024 are not read",
         Joined(Repeated('x', 1024), {'y', 0}),
         {std::string(1024, 'x')}},
        {"a short buffer counts as filled", {'A', 'B'}, {"AB"}},
        {"a short buffer ending with 0", {'A', 0}, {"A"}},
        {"an empty buffer", {}, {}},
    };
    for (const TListCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(InstrumentListLines(c.buffer), c.lines);
    }
}

struct TNumberCase {
    std::string line;
    std::optional<int32_t> number;
};

TEST(InstrumentListTest, SequenceNumberIsTheWholeFirstThreeCharacters) {
    // The three characters must read as one whole integer, with optional leading spaces or tabs
    // and a sign: "1234" gives 123, while "5 x" and " 5x" fail. -1 is refused although -5 reads.
    const TNumberCase cases[] = {
        {"12 Wenner", 12},
        {"  7 Dipole", 7},
        {"007", 7},
        {"1234", 123},
        {"9", 9},
        {"-5 x", -5},
        {"+5 x", 5},
        {"\t3\tx", 3},
        {"5 x", std::nullopt},
        {" 5x", std::nullopt},
        {"1-2", std::nullopt},
        {"Seq", std::nullopt},
        {"-1 none", std::nullopt},
        {" -1", std::nullopt},
        {"- 1", std::nullopt},
        {"+", std::nullopt},
        {"   12", std::nullopt},
        {"", std::nullopt},
    };
    for (const TNumberCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(SequenceNumberOfLine(c.line), c.number);
    }
}

} // namespace
