#include "dialogs/level_texts.h"
#include "support/scripted_messages.h"

#include <gtest/gtest.h>

namespace {

TSequence WithSpacings(float a, float d1, float d2) {
    TSequence s;
    s.Spacing[0] = a;
    s.Spacing[1] = d1;
    s.Spacing[2] = d2;
    return s;
}

struct TRatioCase {
    float a, d;
    int ratio;
};

TEST(LevelRatio, IsTheDipoleLengthInSpacingsRoundedAndNeverBelowOne) {
    const TRatioCase cases[] = {
        {5, 10, 2},            // D = 2a
        {5, 15, 3},            // D = 3a
        {0.3f, 1.5f, 5},       // the quotient of the floats is 4.9999998
        {0.7f, 4.2f, 6},       // 5.9999998
        {0.9f, 2.6999998f, 3}, // made as a float product
        {2, 19, 10},           // 9.5 rounded
        {5, 0, 1},             // unused length: whole levels, not a division by zero
        {0, 10, 1},            // no spacing a yet
        {5, -10, 1},           // a negative length from a damaged file
        {0.01f, 1e30f, 1},     // a damaged length: no int overflow, whole levels
    };
    for (const TRatioCase& c : cases) {
        const TSequence s = WithSpacings(c.a, c.d, 0);
        EXPECT_EQ(LevelRatio(s, 1), c.ratio) << c.a << " " << c.d;
    }
    EXPECT_EQ(LevelRatio(WithSpacings(5, 10, 20), 0), 1);
    EXPECT_EQ(LevelRatio(WithSpacings(5, 10, 20), 2), 4);
}

TEST(LevelItemTexts, NameEachLevelInUnitsOfTheDipoleLength) {
    const auto half = LevelItemTexts(WithSpacings(5, 10, 0), 1);
    ASSERT_EQ(half.size(), 32u);
    EXPECT_EQ(std::vector(half.begin(), half.begin() + 4),
              (std::vector<std::string>{"1/2", "1", "3/2", "2"}));
    EXPECT_EQ(half.back(), "16");

    const auto third = LevelItemTexts(WithSpacings(5, 15, 0), 1);
    EXPECT_EQ(std::vector(third.begin(), third.begin() + 4),
              (std::vector<std::string>{"1/3", "2/3", "1", "4/3"}));
    EXPECT_EQ(third.back(), "32/3");

    const auto first = LevelItemTexts(WithSpacings(5, 15, 0), 0);
    EXPECT_EQ(first.front(), "1");
    EXPECT_EQ(first.back(), "32");
}

TEST(StoreCheckedLevels, WritesTheMaskAndRefusesAnEmptyOne) {
    TScriptedMessages messages;
    uint32_t mask = 1;
    EXPECT_TRUE(StoreCheckedLevels(0b100u | 1u << 31, mask, messages));
    EXPECT_EQ(mask, 0b100u | 1u << 31);
    EXPECT_TRUE(messages.shown.empty());

    EXPECT_FALSE(StoreCheckedLevels(0, mask, messages));
    EXPECT_EQ(mask, 0u);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].Kind, "tell");
    EXPECT_EQ(messages.shown[0].Text, "Select at least one level");
}

} // namespace
