#include "cli.h"
#include "sim/sim_waits.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The upload and modem commands against a simulated instrument, with the
// stored images going to the test's own data folder.
class LinkCommands : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ORDANIX_HOME", folder_.Path().c_str(), 1);
        ASSERT_EQ(Run({"generate", "--segment", "S1:1-24:5", "--array", "dd", "--spacing", "5",
                       "--levels", "1-3", "--name", "North", "--sqx", Path("north.sqx")}),
                  kExitOk)
            << err_.str();
    }
    void TearDown() override { unsetenv("ORDANIX_HOME"); }

    std::string Path(const std::string& name) const { return (folder_.Path() / name).string(); }

    int Run(const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        return RunOrdanixCli(args, out_, err_);
    }

    bool Printed(const std::string& line) const {
        return out_.str().find(line + "\n") != std::string::npos;
    }

    TTempFolder folder_;
    std::ostringstream out_, err_;
};

TSimOptions Instrument(int family) {
    TSimOptions options;
    options.Family = family;
    options.TransferTimeoutMs = 300;
    return options;
}

} // namespace

TEST_F(LinkCommands, UploadStoresInAMultiChannelInstrument) {
    TVortanSim sim(Instrument(2));
    EXPECT_EQ(Run({"upload", "--family", "2", "--port", sim.Path(), "--from", Path("north.sqx"),
                   "--yes"}),
              kExitOk)
        << out_.str() << err_.str();
    EXPECT_TRUE(Printed("North correctly loaded  On Memory 1")) << out_.str();
    EXPECT_EQ(ReceivedImages(sim, 1).size(), 1u);
}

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

TEST_F(LinkCommands, ARefusedUploadExitsWithFailure) {
    TSimOptions options = Instrument(1);
    options.Faults.Refuse = true;
    TVortanSim sim(options);
    EXPECT_EQ(Run({"upload", "--family", "1", "--port", sim.Path(), "--from", Path("north.sqx"),
                   "--yes"}),
              kExitFailure);
    EXPECT_TRUE(Printed("An error occured during upload")) << out_.str();
}

TEST_F(LinkCommands, ModemListsAndStartsTheRemoteSequences) {
    TSimOptions options = Instrument(2);
    options.Modem = true;
    options.Stored = {"FIRST", "SECOND"};
    TVortanSim sim(options);

    ASSERT_EQ(
        Run({"modem", "--port", sim.Path(), "--dial", "Office 01 23 45,,67W8", "list", "--yes"}),
        kExitOk)
        << out_.str();
    EXPECT_TRUE(Printed("  1 FIRST") && Printed("  2 SECOND")) << out_.str();
    EXPECT_TRUE(SawEvent(sim, "dialled 45,,67W8"));

    // The port of this run is new again: the modem dials once more.
    EXPECT_EQ(Run({"modem", "--port", sim.Path(), "--dial", "0123", "start", "2", "--yes"}),
              kExitOk)
        << out_.str();
    EXPECT_TRUE(Printed("Start with <  2 SECOND>")) << out_.str();
    EXPECT_EQ(Run({"modem", "--port", sim.Path(), "--dial", "0123", "delete", "7", "--yes"}),
              kExitFailure);
    EXPECT_TRUE(Printed("The instrument holds no sequence 7")) << out_.str();
}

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
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + " " + args[args.size() - 1]);
        EXPECT_EQ(Run(args), kExitUsage);
        const std::string err = err_.str();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}
