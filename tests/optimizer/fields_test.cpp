#include "optimizer/fields.h"

#include <gtest/gtest.h>

namespace {

using TFields = std::vector<std::string>;

TEST(SplitFields, SeparatesByBlanksCommasAndQuotes) {
    const struct {
        std::string line;
        TFields fields;
    } cases[] = {
        {"1\t2\t3\t4\t5", {"1", "2", "3", "4", "5"}},
        {"  1   2\x01\x1f"
         "3  ",
         {"1", "2", "3"}},
        {"1 , 2,3", {"1", "2", "3"}},
        {"1,,3", {"1", "", "3"}},
        {",1", {"", "1"}},
        {"\"a b\",\"say \"\"hi\"\"\"", {"a b", "say \"hi\""}},
        {"\"open quote", {"open quote"}},
        {"\"\"", {""}},
        {"", {}},
        {" \t ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitFields(c.line), c.fields) << c.line;
}

TEST(ElectrodeFields, NumbersRemotesAndValues) {
    const struct {
        std::string field;
        bool number;
        bool remote;
        int value;
    } cases[] = {
        {"12", true, false, 12},
        {"05", true, false, 5},
        {"-3", true, false, -3},
        {"+7", true, false, 7},
        {"9999998", true, false, 9999998},
        {"9999999", false, false, NoElectrodeValue},
        {"2147483648", false, false, NoElectrodeValue},
        {"12.5", false, false, NoElectrodeValue},
        {"+-1", false, false, NoElectrodeValue},
        {"", false, false, NoElectrodeValue},
        {"I", false, true, NoElectrodeValue},
        {"REM", false, true, NoElectrodeValue},
        {"xIx", false, true, NoElectrodeValue},
        {"inf", false, false, NoElectrodeValue},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsElectrodeNumber(c.field), c.number) << c.field;
        EXPECT_EQ(IsRemoteElectrode(c.field), c.remote) << c.field;
        EXPECT_EQ(ElectrodeValue(c.field), c.value) << c.field;
    }
}

} // namespace
