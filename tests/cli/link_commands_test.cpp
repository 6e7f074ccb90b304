/*
 * Tests of the upload and modem commands run against a simulated instrument, with each command's
 * standard output and error captured in string streams and checked line by line. Before each test
 * the LinkCommands fixture points ORDANIX_HOME at a temporary folder and generates north.sqx
 * there, so every upload reads a fresh image and stores into that folder. TearDown removes the
 * variable again. Instrument() builds simulator options for a family, and each test adjusts
 * faults, stored names, modem mode or an event hook before constructing the simulator. The last
 * test drives the terminal question of TTerminalMessages directly with scripted input.
 */
#include "cli.h"
#include "comm/dialogue_texts.h"
#include "comm/libftdi_d2xx.h"
#include "comm/modem_dialogues.h"
#include "link_session.h"
#include "model/sequence.h"
#include "sim/sim_waits.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The upload and modem commands against a simulated instrument, with the
// stored images going to the test's own data folder.
class LinkCommands : public ::testing::Test {
protected:
    // The third setenv argument of 1 overwrites any ORDANIX_HOME already set in the runner's
    // environment. The ASSERT stops the test here and prints stderr if generating the sequence
    // "North" (dipole-dipole, nodes 1-24, levels 1-3) fails.
    void SetUp() override {
        setenv("ORDANIX_HOME", folder_.Path().c_str(), 1);
        ASSERT_EQ(Run({"generate", "--segment", "S1:1-24:5", "--array", "dd", "--spacing", "5",
                       "--levels", "1-3", "--name", "North", "--sqx", Path("north.sqx")}),
                  kExitOk)
            << err_.str();
    }
    // Unsetting the variable keeps tests outside this fixture from seeing a folder that belonged
    // to a finished test.
    void TearDown() override { unsetenv("ORDANIX_HOME"); }

    // The name is joined under the test's temporary folder and returned as a string, ready for an
    // argument list.
    std::string Path(const std::string& name) const { return (folder_.Path() / name).string(); }

    // Both streams are emptied before each run, so Printed and the err_ checks only see what the
    // latest command wrote. The exit status is returned for comparison with kExitOk, kExitFailure
    // or kExitUsage.
    int Run(const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        return RunOrdanixCli(args, out_, err_);
    }

    // Only the end of the line is anchored by the appended newline. The start is not, so "  1
    // FIRST" also matches any longer line that ends with it.
    bool Printed(const std::string& line) const {
        return out_.str().find(line + "\n") != std::string::npos;
    }

    TTempFolder folder_;
    std::ostringstream out_, err_;
};

// Every simulator in this file is built from these options, with a transfer timeout of 300 ms. The
// tests pair family 1 with the single-channel messages and family 2 with the multi-channel ones.
TSimOptions Instrument(int family) {
    TSimOptions options;
    options.Family = family;
    options.TransferTimeoutMs = 300;
    return options;
}

} // namespace

// Family 2 is the multi-channel path. The run must report the memory the sequence went to, and the
// simulator must hold exactly one received image.
TEST_F(LinkCommands, UploadStoresInAMultiChannelInstrument) {
    TVortanSim sim(Instrument(2));
    EXPECT_EQ(Run({"upload", "--family", "2", "--port", sim.Path(), "--from", Path("north.sqx"),
                   "--yes"}),
              kExitOk)
        << out_.str() << err_.str();
    EXPECT_TRUE(Printed("North correctly loaded  On Memory 1")) << out_.str();
    EXPECT_EQ(ReceivedImages(sim, 1).size(), 1u);
    // A port given by its path is named by it, not as "COM 1"; the questions
    // say what the user of --yes does, not which button of a window to press.
    EXPECT_TRUE(Printed("Connect Serial link < " + sim.Path() +
                        " > between computer and VORTAN or TAMSA (with --yes, before starting "
                        "the command)"))
        << out_.str();
    EXPECT_TRUE(Printed("Select VORTAN menu to upload sequence (with --yes, before starting the "
                        "command)"))
        << out_.str();
    // This is a plain substring search over the whole output, so neither button wording may appear
    // anywhere, not just as a whole line.
    for (const char* button : {"OK Button", "< OK >"})
        EXPECT_EQ(out_.str().find(button), std::string::npos) << out_.str();
}

// --sequence picks the sequence by name. With family 1, the image must also be left in a Vortan
// folder under ORDANIX_HOME, which SetUp pointed at the test folder.
TEST_F(LinkCommands, UploadToASingleChannelInstrumentKeepsItsImageInTheDataFolder) {
    TVortanSim sim(Instrument(1));
    EXPECT_EQ(Run({"upload", "--family", "1", "--port", sim.Path(), "--from", Path("north.sqx"),
                   "--sequence", "North", "--yes"}),
              kExitOk)
        << out_.str() << err_.str();
    EXPECT_TRUE(Printed("North correctly loaded ")) << out_.str();
    EXPECT_EQ(ReceivedImages(sim, 1).size(), 1u);
    ASSERT_TRUE(fs::is_directory(folder_.Path() / "Vortan"));
    EXPECT_FALSE(fs::is_empty(folder_.Path() / "Vortan"));
}

// A refusal is a failure, with its reason: the single-channel go-ahead and
// the multi-channel store command alike.
TEST_F(LinkCommands, ARefusedUploadExitsWithFailureAndSaysWhy) {
    // family is kept as text because it goes straight into the argument list; std::stoi turns it
    // into the simulator's number.
    struct TCase {
        const char* family;
        std::string reason;
    };
    const TCase cases[] = {
        {"1", "The instrument refused North: check that it is a single-channel instrument (a "
              "multi-channel one takes --family 2), that its upload menu is selected, and the "
              "cable."},
        {"2", "The instrument did not confirm the store command for North; nothing of it was "
              "sent"},
    };
    // Each family gets a new simulator. SCOPED_TRACE tags any failure with the family it came
    // from.
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string("family ") + c.family);
        TSimOptions options = Instrument(std::stoi(c.family));
        // Both families get the same fault settings. The reasons they give differ only because the
        // two families fail at different steps.
        options.Faults.Refuse = true;
        options.Faults.RefusedCommands = {172};
        TVortanSim sim(options);
        EXPECT_EQ(Run({"upload", "--family", c.family, "--port", sim.Path(), "--from",
                       Path("north.sqx"), "--yes"}),
                  kExitFailure);
        // The newline between the two texts requires the reason to be the line just before the
        // generic upload error.
        EXPECT_TRUE(Printed(c.reason + "\nAn error occured during upload")) << out_.str();
    }
}

// This test corrupts north.sqx in place, then checks that an upload with nothing to send fails
// before sending anything.
TEST_F(LinkCommands, ASequenceWithNothingToSendFailsTheUpload) {
    {
        // Opening with in|out keeps the existing bytes; an out-only stream would truncate the
        // file. The enclosing block closes the stream, so the write reaches the file before the
        // upload reads it.
        std::fstream file(Path("north.sqx"), std::ios::in | std::ios::out | std::ios::binary);
        // The write position is the count field's offset within TSequence, which treats the stored
        // image as that struct's bytes.
        file.seekp(offsetof(TSequence, NbQuadripole));
        const char none[4] = {};
        file.write(none, sizeof none);
    }
    TVortanSim sim(Instrument(2));
    EXPECT_EQ(Run({"upload", "--family", "2", "--port", sim.Path(), "--from", Path("north.sqx"),
                   "--yes"}),
              kExitFailure)
        << out_.str() << err_.str();
    EXPECT_TRUE(Printed("Sequence North has no quadripole to send; nothing was sent\n"
                        "An error occured during upload"))
        << out_.str();
}

// The multi-channel header declares the array: a pole-dipole reciprocal
// (remote electrode on the potential side) cannot be declared and is refused
// before anything of it is sent; the single-channel family names each
// electrode and takes it.
TEST_F(LinkCommands, APoleDipoleReciprocalGoesToTheSingleChannelFamilyOnly) {
    // --reciprocal only makes every quadripole of West a reciprocal, so quadripole 1 already
    // measures on the remote electrode.
    ASSERT_EQ(
        Run({"generate", "--segment", "S1:1-24:5", "--array", "pd", "--spacing", "5", "--levels",
             "1-3", "--name", "West", "--reciprocal", "only", "--sqx", Path("west_r.sqx")}),
        kExitOk)
        << err_.str();
    for (const char* family : {"1", "2"}) {
        SCOPED_TRACE(std::string("family ") + family);
        TVortanSim sim(Instrument(std::stoi(family)));
        const int status = Run({"upload", "--family", family, "--port", sim.Path(), "--from",
                                Path("west_r.sqx"), "--yes"});
        // Family 1 must accept the sequence. The rest of the loop body checks only family 2's
        // refusal.
        if (std::string(family) == "1") {
            EXPECT_EQ(status, kExitOk) << out_.str();
            EXPECT_EQ(ReceivedImages(sim, 1).size(), 1u);
            continue;
        }
        EXPECT_EQ(status, kExitFailure) << out_.str();
        EXPECT_TRUE(Printed("West cannot be sent to a multi-channel instrument: it is a "
                            "pole-dipole sequence whose quadripole 1 measures the potential on "
                            "the remote electrode (a reciprocal), and the instrument's "
                            "pole-dipole sequences inject through the remote electrode. Nothing "
                            "of it was sent; a single-channel instrument takes it\n"
                            "An error occured during upload"))
            << out_.str();
        EXPECT_TRUE(ReceivedImages(sim, 1).empty());
        const TSimEvents events = sim.Events();
        // starts_with is a prefix test, so any event whose text begins with "command 17" counts,
        // longer numbers such as "command 172" included. None may occur.
        EXPECT_EQ(std::count_if(events.begin(), events.end(),
                                [](const std::string& e) { return e.starts_with("command 17"); }),
                  0);
    }
}

TEST_F(LinkCommands, ModemListsAndStartsTheRemoteSequences) {
    TSimOptions options = Instrument(2);
    options.Modem = true;
    options.Stored = {"FIRST", "SECOND"};
    TVortanSim sim(options);

    // With --entry, only part of the directory entry is dialled. Here "Office 01 23 45,,67W8"
    // dials 45,,67W8, as both the printed line and the simulator's event show.
    ASSERT_EQ(
        Run({"modem", "--port", sim.Path(), "--entry", "Office 01 23 45,,67W8", "list", "--yes"}),
        kExitOk)
        << out_.str();
    EXPECT_TRUE(Printed("Dialling 45,,67W8")) << out_.str();
    // The stored names are listed with each number padded to three characters, so "  1 FIRST" must
    // end a line.
    EXPECT_TRUE(Printed("  1 FIRST") && Printed("  2 SECOND")) << out_.str();
    EXPECT_TRUE(SawEvent(sim, "dialled 45,,67W8"));

    // The port of this run is new again: the modem dials once more, the
    // number as typed.
    EXPECT_EQ(Run({"modem", "--port", sim.Path(), "--dial", "01 23 45", "start", "2", "--yes"}),
              kExitOk)
        << out_.str();
    EXPECT_TRUE(Printed("Dialling 01 23 45")) << out_.str();
    EXPECT_TRUE(SawEvent(sim, "dialled 01 23 45"));
    EXPECT_TRUE(Printed("Start with <  2 SECOND>")) << out_.str();
    // Only sequences 1 and 2 are stored. A valid request the instrument cannot meet exits with
    // kExitFailure, not the usage status.
    EXPECT_EQ(Run({"modem", "--port", sim.Path(), "--dial", "0123", "delete", "7", "--yes"}),
              kExitFailure);
    EXPECT_TRUE(Printed("The instrument holds no sequence 7")) << out_.str();
}

// What the remote instrument did not do is a failure for a script: it
// refused, or the call dropped once the line was chosen.
TEST_F(LinkCommands, ModemActionsTheInstrumentDidNotCarryOutFail) {
    struct TCase {
        std::vector<std::string> action;
        uint8_t refused;  // 0: none
        bool dropAtStart; // the call drops as the command after the list begins
        std::string told;
    };
    const TCase cases[] = {
        {{"list"}, 39, false, kListRefused},
        {{"start", "2"}, 37, false, "The remote instrument refused to start <  2 SECOND>"},
        {{"delete", "1"}, 40, false, "The remote instrument refused to delete <  1 FIRST>"},
        {{"delete", "1"}, 0, true, kCommunicationStopped},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.told);
        TSimOptions options = Instrument(2);
        options.Modem = true;
        options.Stored = {"FIRST", "SECOND"};
        if (c.refused) options.Faults.RefusedCommands = {c.refused};
        // The hook is built before the simulator exists, so it reaches it through this pointer,
        // which is stored right after construction. The atomic load and store keep the hook's read
        // from racing with that store.
        std::atomic<TVortanSim*> simulator = nullptr;
        if (c.dropAtStart)
            // The list's exchange takes five bytes from the program (the start
            // byte, one block number, the closing block number): the sixth is
            // the next command's.
            options.OnEvent = [&simulator](const std::string& event) {
                if (event == "command 39") simulator.load()->HangUpAfter(5);
            };
        TVortanSim sim(options);
        // The pointer must be set here, before Run starts the command, so the hook can find the
        // simulator when "command 39" arrives.
        simulator = &sim;
        // --stall 2 limits how long the command waits on a dropped call before it gives up.
        std::vector<std::string> args{"modem", "--port", sim.Path(), "--dial",
                                      "0123",  "--yes",  "--stall",  "2"};
        args.insert(args.end(), c.action.begin(), c.action.end());

        EXPECT_EQ(Run(args), kExitFailure) << out_.str();

        EXPECT_TRUE(Printed(c.told)) << out_.str();
        // Neither refusal nor drop may change what is stored: both names are still present, in
        // order.
        EXPECT_EQ(sim.StoredNames(), (std::vector<std::string>{"  1 FIRST", "  2 SECOND"}));
        // rfind with position 0 is a prefix test. No event may begin with "start" or "delete", so
        // the instrument never carried out the action.
        for (const std::string& event : sim.Events())
            EXPECT_TRUE(event.rfind("start", 0) != 0 && event.rfind("delete", 0) != 0) << event;
    }
}

// Every case exits with kExitUsage and exactly one newline on stderr, whatever the reason.
TEST_F(LinkCommands, BadArgumentsAreRefusedInOneLine) {
    const std::vector<std::vector<std::string>> cases{
        {"upload", "--family", "3", "--port", "1", "--from", Path("north.sqx")},
        {"upload", "--family", "2", "--from", Path("north.sqx")},
        {"upload", "--family", "2", "--port", "1", "--from", Path("missing.sqx")},
        {"upload", "--family", "2", "--port", "1", "--from", Path("north.sqx"), "--sequence",
         "South"},
        {"modem", "--port", "1", "--dial", "Office", "list"},
        {"modem", "--port", "1", "--dial", "0123", "list", "2"},
        {"modem", "--port", "1", "--dial", "0123", "start"},
        // A directory entry is not dialled as a number: its letters would
        // reach the modem, or only part of it would be dialled unsaid.
        {"modem", "--port", "1", "--dial", "Office 01 23 45", "list"},
        {"modem", "--port", "1", "--dial", "0123\r\nATH", "list"},
        {"modem", "--port", "1", "--dial", ",,W", "list"},
        {"modem", "--port", "1", "--entry", "Office", "list"},
        {"modem", "--port", "1", "--dial", "0123", "--entry", "Office 45", "list"},
        {"modem", "--port", "1", "list"},
        {"modem", "--port", "1", "--dial", "0123", "--stall", "0", "list"},
        // A modem needs a serial port.
        {"modem", "--port", "usb", "--dial", "0123", "list"},
    };
    for (const auto& args : cases) {
        // The command and its last argument label each case. Several cases end in "list", so a
        // failure's arguments tell them apart.
        SCOPED_TRACE(args[0] + " " + args[args.size() - 1]);
        EXPECT_EQ(Run(args), kExitUsage);
        const std::string err = err_.str();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

// Nobody answers at a terminal given --yes: a missing USB converter, or an
// instrument that does not wake up, must end the command after --stall with
// the reason, not keep it waiting.
TEST_F(LinkCommands, NoUsbConverterEndsTheCommandAfterTheStallTime) {
    // If a converter is attached, the commands would find it and the expected "not found" failure
    // could not happen, so the test is skipped.
    uint32_t count = 0;
    if (TLibFtdiD2xx().CountDevices(count) == TD2xx::kOk && count > 0)
        GTEST_SKIP() << "a USB serial converter is plugged in";
    const std::vector<std::vector<std::string>> commands{
        {"upload", "--family", "1", "--port", "usb", "--from", Path("north.sqx"), "--yes",
         "--stall", "2"},
        {"upload", "--family", "2", "--port", "usb", "--from", Path("north.sqx"), "--yes",
         "--stall", "2"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0] + " " + args[2]);
        EXPECT_EQ(Run(args), kExitFailure);
        const std::string out = out_.str();
        const std::string connect = "Connect USB link between computer and VORTAN or TAMSA "
                                    "(with --yes, before starting the command)\n";
        // Equal first and last positions mean the connect question is printed no more than once
        // per command.
        EXPECT_EQ(out.find(connect), out.rfind(connect)) << "asked once: " << out;
        EXPECT_TRUE(Printed("No USB serial converter found")) << out;
    }
}

TEST_F(LinkCommands, SilentInstrumentEndsTheUploadWithAHint) {
    TSimOptions options = Instrument(2);
    // A limit of 0 bytes makes the simulator silent from its first byte, so the wake-up gets no
    // answer.
    options.Faults.SilenceAfterBytes = 0;
    TVortanSim sim(options);

    EXPECT_EQ(Run({"upload", "--family", "2", "--port", sim.Path(), "--from", Path("north.sqx"),
                   "--yes", "--stall", "2"}),
              kExitFailure);

    // The expected text requires the generic baud rate line to come just before the family hint,
    // and the hint names the port path.
    EXPECT_TRUE(Printed("Unknown Baudrate\nThe instrument on " + sim.Path() +
                        " did not answer its wake-up: check that it is a multi-channel "
                        "instrument (a single-channel one takes --family 1), that its upload "
                        "menu is selected, and the cable."))
        << out_.str();
    // The silent case must report the hint, not the generic stopped-communication message.
    EXPECT_FALSE(Printed("Communication stopped")) << out_.str();
}

// Each case feeds typed text to Ask. The prompt is printed after the question, and the prompt is
// printed again after any answer that is not understood. " Yes " shows that surrounding spaces and
// letter case are ignored. An empty stream (end of input) answers Cancel, after printing a
// newline.
TEST(TerminalConfirmation, TypedAnswersAreUnderstoodOrAskedAgain) {
    struct TCase {
        const char* typed;
        TMessageButton answer;
        const char* printed;
    };
    const char* const question = "Select VORTAN menu to upload sequence, then press Enter\n";
    const char* const prompt = "[Enter or y = OK, c = Cancel] ";
    const TCase cases[] = {
        {"\n", TMessageButton::Ok, ""},
        {"y\n", TMessageButton::Ok, ""},
        {" Yes \n", TMessageButton::Ok, ""},
        {"c\n", TMessageButton::Cancel, "Cancelled.\n"},
        {"no\n", TMessageButton::Cancel, "Cancelled.\n"},
        {"", TMessageButton::Cancel, "\nCancelled.\n"},
        {"sure\ny\n", TMessageButton::Ok,
         "Not understood: \"sure\"\n[Enter or y = OK, c = Cancel] "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.typed);
        std::istringstream in(c.typed);
        std::ostringstream out;
        TTerminalMessages messages(out, in, false);
        EXPECT_EQ(messages.Ask(kSelectVortanMenu, "", {TMessageButton::Ok, TMessageButton::Cancel},
                               TMessageButton::Ok, TMessageIcon::Information),
                  c.answer);
        // For an accepted answer, nothing follows the first prompt. For "sure\ny\n", the rejection
        // and a second prompt come before the y is accepted.
        EXPECT_EQ(out.str(), std::string(question) + prompt + c.printed);
    }
}
