/*
 * Checks SplitFields, which cuts a line into fields at commas, runs of blanks and control
 * characters. Double-quoted fields may hold commas and doubled quotes. The TNulByte argument
 * decides whether a NUL byte is part of a field or separates like a blank.
 */
#include "common/split_fields.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using TFields = std::vector<std::string>;

// name labels the instance. fields is the exact list expected, empty fields included.
struct TSplitCase {
    const char* name;
    std::string line;
    TFields fields;
};

class SplitFieldsTest : public ::testing::TestWithParam<TSplitCase> {};

// Both readings agree wherever the line holds no NUL byte.
TEST_P(SplitFieldsTest, SplitsLikeCommaSeparatedText) {
    for (const TNulByte nul : {TNulByte::InField, TNulByte::Separates})
        EXPECT_EQ(SplitFields(GetParam().line, nul), GetParam().fields);
}

// Blanks around a comma merge into it, but two commas enclose an empty field and a trailing comma
// opens none. A semicolon is ordinary text. An unclosed quote runs to the end of the line with
// trailing blanks dropped, and text after a closing quote starts a new field.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitFieldsTest,
    ::testing::Values(TSplitCase{"QuadripoleLine", "7, 1,2,3,4  ", {"7", "1", "2", "3", "4"}},
                      TSplitCase{"Tabs", "7\t 1\t2\t3\t4  ", {"7", "1", "2", "3", "4"}},
                      TSplitCase{"RunsOfSpaces", "  7    Rem   2 3", {"7", "Rem", "2", "3"}},
                      TSplitCase{"SpacesAroundCommas", "1 , 2 ,3", {"1", "2", "3"}},
                      TSplitCase{"ControlCharacters",
                                 "1\r\v2\x01"
                                 "3\x1f",
                                 {"1", "2", "3"}},
                      TSplitCase{"TwoCommasGiveAnEmptyField", "1,,2", {"1", "", "2"}},
                      TSplitCase{"LeadingComma", ",1", {"", "1"}},
                      TSplitCase{"TrailingCommaAddsNothing", "1,", {"1"}},
                      TSplitCase{"SemicolonIsNoSeparator", "1;2;3;4", {"1;2;3;4"}},
                      TSplitCase{
                          "Quoted", "\"a, b\",\"say \"\"hi\"\"\",c", {"a, b", "say \"hi\"", "c"}},
                      TSplitCase{"UnclosedQuote", "1,\"a b", {"1", "a b"}},
                      TSplitCase{"UnclosedQuoteLosesTrailingBlanks", "\"a b  ", {"a b"}},
                      TSplitCase{"EmptyQuotes", "\"\"", {""}},
                      TSplitCase{"TextAfterClosingQuote", "\"a\"b", {"a", "b"}},
                      TSplitCase{"Empty", "", {}}, TSplitCase{"Blank", " \t ", {}}),
    [](const auto& info) { return info.param.name; });

// The line is built with an explicit length of 8 so its NULs survive. InField keeps each NUL
// inside its field, while Separates treats them as blanks and leaves only 7 and 1.
TEST(SplitFields, NulByteIsTextForTheOptimizerAndABlankForTheImporter) {
    const std::string wide("7\0,\0 \0001\0", 8);
    EXPECT_EQ(SplitFields(wide, TNulByte::InField),
              (TFields{std::string("7\0", 2), std::string("\0", 1), std::string("\0001\0", 3)}));
    EXPECT_EQ(SplitFields(wide, TNulByte::Separates), (TFields{"7", "1"}));
}

} // namespace
