#include "model/dipole_lengths.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct TLengthCase {
    int Multiple;
    float A;
    float Length; // the float nearest the decimal product
};

TEST(DipoleLength, IsTheMultipleOfTheDecimalAReadOnceAsAFloat) {
    const TLengthCase cases[] = {
        {3, 0.9f, 2.7f}, // the float product is 2.6999998
        {5, 0.3f, 1.5f},   {7, 0.1f, 0.7f}, {9, 3.1f, 27.9f},           {4, 0.125f, 0.5f},
        {6, 1e-5f, 6e-5f}, {2, 5, 10},      {9, 123456.7f, 1111110.3f},
    };
    for (const TLengthCase& c : cases)
        EXPECT_EQ(DipoleLength(c.Multiple, c.A), c.Length) << c.Multiple << " x " << c.A;
}

// Every a of tenths a user types, every multiple of the lists: the length is
// the decimal product, and reads back as the multiple it was made as.
TEST(DipoleLength, ReadsBackAsItsMultipleForEveryTypedA) {
    for (int tenths = 1; tenths <= 50; ++tenths) {
        const float a = std::stof(std::to_string(tenths) + "e-1");
        for (int multiple = 2; multiple <= 9; ++multiple) {
            SCOPED_TRACE(std::to_string(multiple) + " x " + std::to_string(tenths) + "/10");
            const float length = DipoleLength(multiple, a);
            EXPECT_EQ(length, std::stof(std::to_string(multiple * tenths) + "e-1"));
            EXPECT_EQ(LengthMultiple(length, a), multiple);
            EXPECT_EQ(LengthMultiple(float(multiple) * a, a), multiple);
        }
    }
}

struct TMultipleCase {
    float Length, A;
    int Multiple;
};

TEST(LengthMultiple, RoundsTheQuotientAndStaysAnInt) {
    const TMultipleCase cases[] = {
        {1.5f, 0.3f, 5}, // the quotient of the floats is 4.9999998
        {4.99f, 5, 1},   {7.6f, 5, 2},
        {0, 5, 0},       {1e30f, 0.01f, 0}, // a damaged record: no overflow
    };
    for (const TMultipleCase& c : cases)
        EXPECT_EQ(LengthMultiple(c.Length, c.A), c.Multiple) << c.Length << " / " << c.A;
}

} // namespace
