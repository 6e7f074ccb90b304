/*
 * Checks the number helpers. FormatFixed2 writes a double with exactly two decimals, taken from
 * its exact binary value, with no exponent and no minus on a zero result. ParseDecimal and
 * ParseInteger accept only text that is wholly one finite number, blanks around it allowed.
 * ShortestDecimal, ReadValue, EstimateText and ComputedDecimal decide how many digits a stored
 * float, an estimate or a computed value shows.
 */
#include "common/numbers.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace {

struct FormatCase {
    double value;
    const char* expected;
};

// gtest finds this overload by argument lookup and prints a failing parameter as its expected text
// rather than raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << '"' << c.expected << '"';
}

class FormatFixed2Test : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatFixed2Test, Formats) {
    EXPECT_EQ(FormatFixed2(GetParam().value), GetParam().expected);
}

// 0.005859375 is exact in binary and lies above the half-hundredth, so it rounds up to 0.01.
INSTANTIATE_TEST_SUITE_P(
    PlainValues, FormatFixed2Test,
    ::testing::Values(FormatCase{12.5, "12.50"}, FormatCase{3, "3.00"}, FormatCase{0, "0.00"},
                      FormatCase{0.5, "0.50"}, FormatCase{0.07, "0.07"}, FormatCase{-2.5, "-2.50"},
                      FormatCase{-0.25, "-0.25"}, FormatCase{999999.0, "999999.00"},
                      FormatCase{115, "115.00"}, FormatCase{0.005859375, "0.01"}));

// Halves that are exact in binary round away from zero (not to even, which
// is what printf does).
INSTANTIATE_TEST_SUITE_P(ExactHalves, FormatFixed2Test,
                         ::testing::Values(FormatCase{0.625, "0.63"}, FormatCase{-0.625, "-0.63"},
                                           FormatCase{0.125, "0.13"}, FormatCase{-0.125, "-0.13"},
                                           FormatCase{0.375, "0.38"}, FormatCase{0.875, "0.88"},
                                           FormatCase{1099511627776.125, "1099511627776.13"}));

// Decimal-looking halves are not halves in binary: the exact value decides,
// even where multiplying by 100 in double would land on .5.
INSTANTIATE_TEST_SUITE_P(InexactHalves, FormatFixed2Test,
                         ::testing::Values(FormatCase{2.675, "2.67"},   // 2.67499999...
                                           FormatCase{1.115, "1.11"},   // 1.11499999...
                                           FormatCase{10.235, "10.23"}, // 10.2349999...
                                           FormatCase{1.005, "1.00"},   // 1.00499999...
                                           FormatCase{8.345, "8.35"},   // 8.34500000...06
                                           FormatCase{-2.675, "-2.67"}));

// Values that round to zero carry no sign.
INSTANTIATE_TEST_SUITE_P(SignOfZero, FormatFixed2Test,
                         ::testing::Values(FormatCase{-0.001, "0.00"}, FormatCase{-0.0, "0.00"},
                                           FormatCase{-0.004999, "0.00"},
                                           FormatCase{0.004999, "0.00"},
                                           FormatCase{-0.005859375, "-0.01"}));

// Coordinates come from float32 fields: the float's own value is formatted.
INSTANTIATE_TEST_SUITE_P(FromFloats, FormatFixed2Test,
                         ::testing::Values(FormatCase{double(0.1f), "0.10"},
                                           FormatCase{double(12.345f), "12.35"},   // 12.3450002...
                                           FormatCase{double(2.675f), "2.67"},     // 2.6749999523
                                           FormatCase{double(0.615f), "0.62"},     // 0.6150000095
                                           FormatCase{double(100.005f), "100.00"}, // 100.0049972
                                           FormatCase{double(999999.0f), "999999.00"},
                                           FormatCase{double(-1.0e7f), "-10000000.00"}));

// No exponent and no thousands separator, however many digits.
INSTANTIATE_TEST_SUITE_P(
    LargeValues, FormatFixed2Test,
    ::testing::Values(FormatCase{1e20, "100000000000000000000.00"},
                      FormatCase{-1e20, "-100000000000000000000.00"},
                      FormatCase{9007199254740993.0, "9007199254740992.00"},
                      // 2^220, 67 digits
                      FormatCase{std::ldexp(1.0, 220),
                                 "16849966666969149871666884429387269171023215264087857800689756"
                                 "40576.00"},
                      FormatCase{-std::ldexp(1.0, 220),
                                 "-1684996666696914987166688442938726917102321526408785780068975"
                                 "640576.00"}));

// The %.2f text of DBL_MAX runs to over 300 digits, so the 400-byte buffer holds it with its
// decimals. The negative case must be the same digits behind a minus.
TEST(FormatFixed2, LargestDoubleIsWrittenInFull) {
    // Above 2^53 every double is a whole number, so printf's digits are exact.
    char expected[400];
    std::snprintf(expected, sizeof expected, "%.2f", DBL_MAX);
    EXPECT_EQ(FormatFixed2(DBL_MAX), expected);
    EXPECT_EQ(FormatFixed2(-DBL_MAX), std::string("-") + expected);
}

// The smallest subnormal rounds to zero on either side, and the negative one loses its sign. The
// doubles either side of 0.005 check rounding at the tiniest margin in each direction.
TEST(FormatFixed2, SmallestValuesRoundToZeroOrOneHundredth) {
    EXPECT_EQ(FormatFixed2(DBL_TRUE_MIN), "0.00");
    EXPECT_EQ(FormatFixed2(-DBL_TRUE_MIN), "0.00");
    EXPECT_EQ(FormatFixed2(std::nextafter(0.005, 1.0)), "0.01");
    EXPECT_EQ(FormatFixed2(std::nextafter(0.005, 0.0)), "0.00");
}

// Accepted forms include blanks or tabs around the number, a leading sign, a missing integer or
// fraction part, and an exponent. -0 passes because it compares equal to 0.
TEST(ParseDecimalTest, AcceptsDecimalNumbersWithAPoint) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"12.5", 12.5},   {"3", 3},    {"-0.5", -0.5},     {"+2.25", 2.25}, {" 7.75 ", 7.75},
        {"\t1.5\t", 1.5}, {".5", 0.5}, {"5.", 5},          {"1e3", 1000},   {"2.5E-1", 0.25},
        {"0.1", 0.1},     {"-0", 0},   {"999999", 999999},
    };
    // ASSERT_TRUE ends the test before an empty optional would be dereferenced.
    for (const Case& c : cases) {
        std::optional<double> value = ParseDecimal(c.text);
        ASSERT_TRUE(value.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(*value, c.expected) << '"' << c.text << '"';
    }
}

// Refused: decimal commas, inner blanks, stray letters or semicolons, a bare sign or point,
// doubled signs, an incomplete exponent, infinities and NaN, values beyond a double's range such
// as 1e400, and hex.
TEST(ParseDecimalTest, RefusesAnythingThatIsNotEntirelyANumber) {
    for (const char* text : {"",    " ",    "abc", "1,5", "12,50", "1.2.3",  "1 2",  "12a",
                             "a12", ".",    "-",   "+",   "+-1",   "++1",    "--1",  "1e",
                             "inf", "-inf", "nan", "INF", "1e400", "-1e400", "0x10", "1;5"}) {
        EXPECT_FALSE(ParseDecimal(text).has_value()) << '"' << text << '"';
    }
}

// Leading zeros and surrounding blanks are allowed. The limit cases assume a 32-bit int and must
// parse exactly at both ends.
TEST(ParseIntegerTest, AcceptsWholeNumbersThatFitAnInt) {
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},
        {"0", 0},
        {"-7", -7},
        {"+3", 3},
        {"  1999 ", 1999},
        {"\t5", 5},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
    };
    for (const Case& c : cases) {
        std::optional<int> value = ParseInteger(c.text);
        ASSERT_TRUE(value.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(*value, c.expected) << '"' << c.text << '"';
    }
}

// Text with a point or an exponent is refused even when its value is whole, as is one past either
// end of int's range.
TEST(ParseIntegerTest, RefusesFractionsOverflowAndOtherText) {
    for (const char* text :
         {"", " ", "3.0", "3.", "1e3", "2147483648", "-2147483649", "99999999999", "12a", "Rem",
          "1,2", "1 2", "+-1", "++1", "-", "0x10"}) {
        EXPECT_FALSE(ParseInteger(text).has_value()) << '"' << text << '"';
    }
}

} // namespace

// What a person is shown: the shortest text that reads back as the stored
// float, so float noise never shows and no digit of the value is lost.
TEST(ShortestDecimal, ReadsBackAsTheStoredFloat) {
    // 3 * 0.9f lands on a float other than 2.7f, so its shortest round-trip text is 2.6999998.
    // Tiny values such as 1e-7f print in exponent form.
    const struct {
        float value;
        const char* text;
    } cases[] = {{0.9f, "0.9"},     {2.7f, "2.7"},    {3 * 0.9f, "2.6999998"},
                 {0.125f, "0.125"}, {5, "5"},         {-0.3f, "-0.3"},
                 {0, "0"},          {1e-7f, "1e-07"}, {16777216, "16777216"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ShortestDecimal(c.value), c.text);
        // Reading the shown text back with std::stof must give the identical float.
        EXPECT_EQ(std::stof(ShortestDecimal(c.value)), c.value) << c.text;
        // The double of what is shown, not of the float's binary value.
        EXPECT_EQ(ReadValue(c.value), std::stod(c.text)) << c.text;
    }
    // ReadValue(0.1f) is the double nearest 0.1, while double(0.1f) keeps the float's binary
    // error, so the two differ.
    EXPECT_NE(ReadValue(0.1f), double(0.1f));
}

// What float arithmetic made is shown to the float's own precision: its last
// bit, which ShortestDecimal keeps, is noise of the arithmetic.
// Two digits tell an estimate; more would claim a precision it lacks.
TEST(EstimateText, KeepsTwoDigitsBelowAHundredAndWholeNumbersAbove) {
    // Two significant digits below 100, so 99.6 becomes 100 and 4.42 becomes 4.4. From 100 up the
    // value is rounded to a whole number. Small values keep at most two significant digits, and
    // 1e-7 prints with an exponent.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.4712, "0.47"},     {4.42, "4.4"},    {41.3, "41"},   {99.4, "99"},
        {99.6, "100"},        {666.67, "667"},  {2000, "2000"}, {1060.4, "1060"},
        {-0.0001, "-0.0001"}, {0.004, "0.004"}, {0, "0"},       {1e-7, "1e-07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EstimateText(c.value), c.text) << c.text;
}

TEST(ComputedDecimal, ShowsTheDigitsAFloatHolds) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {3 * 0.9f, "2.7"},
        {47 * 0.9f, "42.3"},
        {0.1f, "0.1"},
        {-3.0f, "-3"},
        {1234.567f, "1234.567"},
        {123456.789f, "123456.8"},
        {999999.0f, "999999"},
        {-16.9646595840939, "-16.96466"},
        {-0.0, "0"},
        {1e-7f, "1e-07"},
        {11279640.3, "11279640"},
        {0.000123456789, "0.0001234568"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComputedDecimal(c.value), c.text) << c.text;
}
