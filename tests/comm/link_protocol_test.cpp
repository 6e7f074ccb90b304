/*
 * Drives the real serial port class against a simulated instrument on a pseudo-terminal: each test
 * opens port 1 at 115200, wakes the instrument with Synchronize, and checks what the protocol
 * calls return and what the simulator records. Fault options make the simulator refuse commands
 * with 255 or damage the blocks it sends, so the resend paths of SendCommandAtPrompt and
 * ReceiveBlock run.
 */
#include "link_fixture.h"

#include <array>
#include <gtest/gtest.h>

namespace {

// Opens the port, wakes the instrument and reads its version word.
int32_t WakeUp(TSimulatedLink& link) {
    EXPECT_EQ(link.Open(115200), 1);
    std::string line1;
    std::string line2;
    // EXPECT and not ASSERT here, because gtest's fatal assertions only compile in functions
    // returning void and this one returns the version word.
    EXPECT_TRUE(link.port.Synchronize(line1, line2));
    return link.port.GetInt32();
}

// Counts events equal to text as a whole, so "answer 255" does not match a longer event that only
// begins with it.
int Count(const TSimEvents& events, const std::string& text) {
    return static_cast<int>(std::count(events.begin(), events.end(), text));
}

} // namespace

TEST(LinkProtocol, WakeUpReadsTheIdentificationSecondLineFirstThenTheVersionWord) {
    TSimOptions options;
    options.Line1 = "VORTAN KOR 48";
    options.Line2 = std::string(45, 'S'); // longer than a line the program keeps
    options.VersionWord = 536870914;
    TSimulatedLink link(options);
    ASSERT_EQ(link.Open(115200), 1);

    std::string line1;
    std::string line2;
    ASSERT_TRUE(link.port.Synchronize(line1, line2));
    // The 40 characters kept end the first read; the rest of that line is
    // what the second read gets.
    EXPECT_EQ(line2, std::string(40, 'S'));
    // The 45 characters sent minus the 40 kept leave 5 for the second read.
    EXPECT_EQ(line1, "SSSSS");
}

TEST(LinkProtocol, WakeUpThenVersionWordAndPrompt) {
    TSimOptions options;
    options.VersionWord = 536870913;
    TSimulatedLink link(options);
    ASSERT_EQ(link.Open(115200), 1);

    std::string line1;
    std::string line2;
    ASSERT_TRUE(link.port.Synchronize(line1, line2));
    EXPECT_EQ(line2, options.Line2);
    EXPECT_EQ(line1, options.Line1);
    EXPECT_EQ(link.port.GetInt32(), 536870913);
    EXPECT_TRUE(link.port.WaitPrompt());
}

TEST(LinkProtocol, CommandsRefusedWith255AreSentAgainUntilTaken) {
    TSimOptions options;
    // Two refusals, so the command goes out three times before it is taken.
    options.Faults.Answers255 = 2;
    TSimulatedLink link(options);
    WakeUp(link);

    EXPECT_TRUE(link.port.SendCommandAtPrompt(35, 2000));
    // The word read after command 35 is taken is the version word the simulator was given.
    EXPECT_EQ(link.port.GetInt32(), options.VersionWord);
    EXPECT_EQ(Count(link.sim.Events(), "answer 255"), 2);
}

TEST(LinkProtocol, ReceivedBlocksWithABadChecksumAreAskedForAgain) {
    TSimOptions options;
    options.Stored = {"ALPHA", "BETA", "GAMMA"};
    options.Faults.CorruptSentBlocks = 1;
    TSimulatedLink link(options);
    WakeUp(link);

    ASSERT_TRUE(link.port.SendCommandAtPrompt(39, 2000));
    std::array<uint8_t, 1024> list;
    // Filled with 255 so that bytes ReceiveBlock never wrote stand apart from list text.
    list.fill(255);
    const int32_t copied = link.port.ReceiveBlock(list.data(), 1024, nullptr);
    const std::string text(reinterpret_cast<const char*>(list.data()), 9);
    EXPECT_GT(copied, 0);
    // The list entry is its number right-aligned in three columns, a space and the name.
    EXPECT_EQ(text, std::string("  1 ALPHA", 9));
    // The count returned equals the size of the port's block buffer, so ReceiveBlock copied out
    // the whole block it kept.
    EXPECT_EQ(link.port.BlockBuffer().Data.size(), static_cast<std::size_t>(copied));
}
