/*
 * Runs the built command-line binary as a separate process for each listed command with each of
 * five inputs that hold nothing usable. Each run must exit with 2, print one stderr line naming
 * the input, and write nothing to the output folder. Running a real process makes an abort show up
 * as a different status. SetUp builds the inputs and a readable sequence in a temporary folder and
 * points XDG_RUNTIME_DIR at a private folder; TearDown puts the variable back as it was.
 */
#include "cli.h"
#include "support/file_contents.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every command of the command line given, where it reads sequences, cable
// sets, lists or a port, a folder or file that holds nothing it can use, or
// nothing at all: one line on stderr naming it, exit 2, nothing written, and
// never an abort.
class EmptyInput : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt's warning about a missing runtime folder is no word of the program.
        fs::create_directories(folder_ / "runtime");
        // The runtime folder gets owner-only permissions, so it is taken as a proper runtime
        // folder and its warning stays out of stderr.
        fs::permissions(folder_ / "runtime", fs::perms::owner_all);
        // Any earlier value is kept so that TearDown can restore it rather than unset it.
        if (const char* runtime = getenv("XDG_RUNTIME_DIR")) runtime_ = runtime;
        // The 1 overwrites any value already set for the process.
        setenv("XDG_RUNTIME_DIR", (folder_ / "runtime").c_str(), 1);
        fs::create_directories(folder_ / "empty");
        fs::create_directories(folder_ / "others");
        // Files with no sequence among them.
        WriteText(folder_ / "others/Comment.Txt", "notes of the day\r\n");
        WriteText(folder_ / "others/readme.md", "# not a sequence\n");
        WriteText(folder_ / "others/line.csv", "1,2,3,4\n");
        fs::create_directories(folder_ / "damaged");
        WriteText(folder_ / "damaged/Comment.Txt", "");
        // An empty comment file and a .sqx made only of 0xFF bytes.
        WriteText(folder_ / "damaged/Broken.sqx", std::string(225608, '\xff'));
        WriteText(folder_ / "broken.sqx", std::string(1000, '\xff'));
        fs::create_directories(folder_ / "out");
        // The child process runs in this folder, so no stray file lands beside the inputs.
        fs::create_directories(folder_ / "run");
        std::ostringstream out, err;
        // good.sqx serves commands that need one readable input next to the bad one.
        ASSERT_EQ(RunOrdanixCli({"generate", "--segment", "S1:1-24:5", "--array", "dd", "--spacing",
                                 "5", "--levels", "1-3", "--sqx", Good(), "--quiet"},
                                out, err),
                  kExitOk)
            << err.str();
    }

    void TearDown() override {
        if (runtime_)
            setenv("XDG_RUNTIME_DIR", runtime_->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

    std::string Good() const { return (folder_ / "good.sqx").string(); }

    // "@" stands for the input under test, "#NAME" for NAME in the output
    // folder, "=good" for a sequence that can be read.
    std::vector<std::string> Expand(const std::vector<std::string>& args,
                                    const fs::path& input) const {
        // Every other argument passes unchanged.
        std::vector<std::string> expanded;
        for (const std::string& arg : args) {
            if (arg == "@")
                expanded.push_back(input.string());
            else if (arg.starts_with("#"))
                expanded.push_back((folder_ / "out" / arg.substr(1)).string());
            else
                expanded.push_back(arg == "=good" ? Good() : arg);
        }
        return expanded;
    }

    TTempFolder folder_;
    std::optional<std::string> runtime_;
};

// Each command with each place it reads from.
const std::vector<std::vector<std::string>> kCommands = {
    {"info", "@"},
    {"export", "--format", "unified", "--from", "@", "--to", "#exported"},
    {"export", "--format", "seq", "--from", "@", "--to", "#legacy.seq"},
    {"import", "@", "--set", "#set"},
    {"reciprocal", "--from", "@", "--sqx", "#r.sqx"},
    {"reciprocal", "--from", "@", "--to", "#set"},
    {"plot", "--from", "@", "--out", "#p.png"},
    {"plot", "--from", "@", "--view", "plan", "--depth-band", "1", "--out", "#p.png"},
    {"upload", "--family", "2", "--port", "1", "--from", "@", "--yes"},
    {"upload", "--family", "1", "--port", "@", "--from", "=good", "--yes", "--stall", "1"},
    {"modem", "--port", "@", "--dial", "123", "--yes", "--stall", "1", "list"},
    {"generate", "--cable", "@", "--array", "dd", "--spacing", "5", "--levels", "1", "--out",
     "#g.txt"},
    {"generate", "--segment", "S1:1-24:5", "--array", "dd", "--spacing", "5", "--levels", "1",
     "--roll-along", "@", "--sqx", "#g.sqx"},
    {"generate", "--segment", "S1:1-24:5", "--array", "dd", "--spacing", "5", "--levels", "1",
     "--move-along", "@", "--x", "100", "--sqx", "#g.sqx"},
    {"cable", "#c.cbl", "--library", "@", "--segment", "North"},
    {"design", "--electrodes", "24", "--score", "@"},
    {"design", "--electrodes", "24", "--target", "60", "--base", "@", "--out", "#d.txt"},
};

// The number of checks is the 5 inputs times the 17 commands listed.
TEST_F(EmptyInput, EveryCommandRefusesWhatHoldsNothingInOneLineWithExitTwo) {
    const struct {
        const char* Name;
        const char* Input;
        const char* Named; // in the one line of stderr
    } inputs[] = {
        {"empty folder", "empty", "empty"},
        {"folder of other files", "others", "others"},
        {"missing folder", "missing", "missing"},
        {"folder with a damaged sequence", "damaged", "damaged"},
        {"damaged file", "broken.sqx", "broken.sqx"},
    };
    for (const auto& input : inputs) {
        for (const std::vector<std::string>& command : kCommands) {
            // The same command line is tried against each input folder or file.
            const std::vector<std::string> args = Expand(command, folder_ / input.Input);
            std::string line;
            for (const std::string& arg : command)
                line += " " + arg;
            // The trace shows the unexpanded command, which reads the same for every input.
            SCOPED_TRACE(std::string(input.Name) + ":" + line);
            const TProgramRun run = RunProgram(ORDANIX_CLI_PATH, args, folder_ / "run");
            // Both streams are printed on failure, to show what the run did instead.
            EXPECT_EQ(run.Status, kExitUsage) << run.Out << run.Err;
            EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
            // The line must name the input, by its folder or file name.
            EXPECT_NE(run.Err.find(input.Named), std::string::npos) << run.Err;
            // Any file written fails the check; the folder is then made anew so the next run
            // starts from empty.
            EXPECT_TRUE(fs::is_empty(folder_ / "out")) << "written in " << (folder_ / "out");
            fs::remove_all(folder_ / "out");
            fs::create_directories(folder_ / "out");
        }
    }
}

} // namespace
