/*
 * Tests how a single electrode field is classed as a number or a remote electrode, and the integer
 * value read from it.
 */
#include "optimizer/fields.h"

#include <gtest/gtest.h>

namespace {

// A number is an optional single sign followed by digits, with leading zeros allowed. It must stay
// below 9999999: 9999998 passes, 9999999 does not. Anything that is not a number, remote or not,
// gives NoElectrodeValue. Case matters, since "inf" is neither a number nor a remote.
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
