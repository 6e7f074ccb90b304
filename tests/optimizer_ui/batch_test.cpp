/*
 * Runs the command-line entry point RunBraidorBatch on files in a temporary folder and checks its
 * exit status, the files it writes, the text and JSON reports on the out stream and the messages
 * on the err stream. The fixture's Run clears both streams first, so each check sees only the
 * latest run. Input rewrites the same line.txt each time. IsWindowCommandLine is checked on its
 * own: from the arguments alone, it decides whether the window opens.
 */
#include "batch.h"
#include "support/file_contents.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Five dipole quadripoles in two current groups, 1-2 with three dipoles and 2-3 with two, so 4
// channels give two injections.
std::string Dipoles() {
    return "#,A,B,M,N\r\n1,1,2,3,4\r\n2,1,2,4,5\r\n3,1,2,5,6\r\n4,2,3,4,5\r\n5,2,3,5,6\r\n";
}

class BatchTest : public ::testing::Test {
protected:
    int Run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        return RunBraidorBatch(args, out_, err_);
    }
    std::string Input(const std::string& text) {
        const fs::path path = folder_.Path() / "line.txt";
        WriteText(path, text);
        return path.string();
    }

    TTempFolder folder_;
    std::ostringstream out_, err_;
};

TEST_F(BatchTest, FinishedRunWritesBothFilesAndReportsAsJson) {
    const std::string input = Input(Dipoles());
    ASSERT_EQ(Run({"--batch", input, "--channels", "4", "--json"}), kBatchFinished) << err_.str();
    EXPECT_TRUE(fs::exists(folder_.Path() / "Kor-line.txt"));
    EXPECT_TRUE(fs::exists(folder_.Path() / "LineKor-line.txt"));
    const std::string json = out_.str();
    // rfind from position 0 is a starts-with test: the JSON must open with the original
    // statistics.
    EXPECT_EQ(json.rfind("{\"original\":{\"quadNumber\":5,\"injection\":\"Dipole Only\"", 0), 0u)
        << json;
    EXPECT_NE(json.find("\"message\":null"), std::string::npos) << json;
    EXPECT_NE(json.find("Kor-line.txt\",\""), std::string::npos) << json;
    // An empty value between two commas would leave the JSON malformed, so the gain must be
    // written.
    EXPECT_EQ(json.find(",\"gain\":,"), std::string::npos) << json;
    EXPECT_EQ(err_.str(), "");
}

TEST_F(BatchTest, StatisticsGiveTheFieldTimeWhenTheFileGivesTheAcquisition) {
    // 5 quadripoles, 1000 ms, 3-6 stacks, resistivity: 5 × 6.5 = 32.5 s and
    // 5 × 12.5 = 62.5 s; on 4 channels 2 injections: 13 s and 25 s.
    const std::string block = "Time 1000\r\nStackMin 3\r\nStackMax 6\r\nMode Rho\r\n";
    const std::string input = Input(block + Dipoles());
    ASSERT_EQ(Run({"--batch", input, "--channels", "4"}), kBatchFinished) << err_.str();
    const std::string text = out_.str();
    // 33-63 s are 32.5 and 62.5 s, rounded up at the half. A gain of 2.5 is 5 quadripoles over 2
    // injections.
    EXPECT_NE(text.find("  Measure: Dipole Only\n  Field time: 33-63 s\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("  Optimization gain: 2.5\n  Field time: 13-25 s\n"
                        "Field time model: 0.5 s per injection + 3-6 stacks x 2 s (1000 ms x 2, "
                        "Rho)\n"),
              std::string::npos)
        << text;

    ASSERT_EQ(Run({"--batch", input, "--channels", "4", "--json"}), kBatchFinished);
    const std::string json = out_.str();
    EXPECT_NE(json.find("\"fieldTime\":\"33-63 s\",\"fieldTimeSeconds\":[33,63]},"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"fieldTime\":\"13-25 s\",\"fieldTimeSeconds\":[13,25]},"),
              std::string::npos)
        << json;

    // Without the description block, both field times and the model are null in the JSON, and the
    // text report names the four missing keys.
    ASSERT_EQ(Run({"--batch", Input(Dipoles()), "--json"}), kBatchFinished);
    EXPECT_NE(out_.str().find("\"fieldTime\":null,\"fieldTimeSeconds\":null},"), std::string::npos)
        << out_.str();
    EXPECT_NE(out_.str().find("\"fieldTimeModel\":null,"), std::string::npos) << out_.str();
    ASSERT_EQ(Run({"--batch", Input(Dipoles())}), kBatchFinished);
    EXPECT_NE(out_.str().find("  Field time: unknown (the file gives no Time, StackMin, "
                              "StackMax, Mode)\n"),
              std::string::npos)
        << out_.str();
    EXPECT_EQ(out_.str().find("Field time model"), std::string::npos);
}

TEST_F(BatchTest, EachEndHasItsExitStatus) {
    // The error names the input file, not just the kind of failure.
    EXPECT_EQ(Run({"--batch", Input("no title line\r\n")}), kBatchInputError);
    EXPECT_NE(err_.str().find("Input file error"), std::string::npos);
    EXPECT_NE(err_.str().find("line.txt\" holds no quadripole line"), std::string::npos)
        << err_.str();
    // Dipole and pole injections in one file cannot be grouped.
    EXPECT_EQ(Run({"--batch", Input("#,A,B,M,N\r\n1,1,2,3,4\r\n2,R,2,3,4\r\n")}),
              kBatchNotOptimizable);
    EXPECT_NE(err_.str().find("File Already Optimized, or not optimizable"), std::string::npos);
}

TEST_F(BatchTest, AnInputThatCannotBeReadIsNamedWithTheSystemsReason) {
    const struct {
        fs::path Input;
        const char* Reason;
    } cases[] = {
        {folder_.Path() / "missing.txt", "No such file or directory"},
        {folder_.Path(), "Is a directory"},
    };
    // The reason is the operating system's own text, here for a missing path and for a folder
    // given as the input.
    for (const auto& c : cases) {
        EXPECT_EQ(Run({"--batch", c.Input.string()}), kBatchInputError);
        EXPECT_NE(err_.str().find("Input file error"), std::string::npos) << err_.str();
        EXPECT_NE(err_.str().find(c.Input.string()), std::string::npos) << err_.str();
        EXPECT_NE(err_.str().find(c.Reason), std::string::npos) << err_.str();
    }
}

TEST_F(BatchTest, AnOutputThatCannotBeWrittenIsNamed) {
    const std::string input = Input(Dipoles());
    fs::create_directory(folder_.Path() / "Kor-line.txt"); // a folder where the file goes
    // The optimized file cannot be created over the folder, and the line file is then not written
    // either.
    EXPECT_EQ(Run({"--batch", input}), kBatchWriteFailed);
    EXPECT_NE(err_.str().find("Kor-line.txt"), std::string::npos) << err_.str();
    EXPECT_FALSE(fs::exists(folder_.Path() / "LineKor-line.txt"));
}

TEST_F(BatchTest, BadArgumentsAreRefused) {
    const std::string input = Input(Dipoles());
    // Each set is refused: no input, 11 channels, an unknown option, no --batch, and --rest
    // missing, negative, above 99 or not a whole number.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"--batch"},
                                               {"--batch", input, "--channels", "11"},
                                               {"--batch", input, "--what"},
                                               {"--channels", "4"},
                                               {"--batch", input, "--rest"},
                                               {"--batch", input, "--rest", "-1"},
                                               {"--batch", input, "--rest", "100"},
                                               {"--batch", input, "--rest", "5x"}}) {
        EXPECT_EQ(Run(args), kBatchUsage) << args.back();
        EXPECT_FALSE(err_.str().empty());
    }
    // Each Run clears err_, so this is the message for the last set, --rest 5x.
    EXPECT_EQ(err_.str(), "braidor: --rest 5x: must be a whole number from 0 to 99\n");
    EXPECT_FALSE(fs::exists(folder_.Path() / "Kor-line.txt"));
}

// Each injection measures on the current electrodes of the one before; a
// rest of 1 turns the last two. Both reports carry the counts; without the
// option the text report is as it was and the JSON says null.
TEST_F(BatchTest, RestAfterCurrentReportsItsCounts) {
    // Before the rest, injection 2 measures on 1-2 and injection 3 on 5-6, the current electrodes
    // just before each of them, giving 2 readings. Turning the last two gives the order 1-2, 3-4,
    // 5-6, with no such reading.
    const std::string input = Input("#,A,B,M,N\r\n1,1,2,3,4\r\n2,5,6,1,2\r\n3,3,4,5,6\r\n");
    const struct {
        std::vector<std::string> options;
        const char* report;
        bool headed;
    } cases[] = {
        {{"--rest", "1"}, "  Rest after current 1: 0 readings (2 before)\n", true},
        {{"--rest", "1", "--json"}, "\"rest\":{\"injections\":1,\"before\":2,\"after\":0},", true},
        {{"--rest", "0", "--json"}, "\"rest\":null,", false},
        {{"--json"}, "\"rest\":null,", false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--batch", input};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(Run(args), kBatchFinished) << err_.str();
        EXPECT_NE(out_.str().find(c.report), std::string::npos) << out_.str();
        // The optimized file gets the head line only when a rest above 0 is asked for.
        EXPECT_EQ(ReadText(folder_.Path() / "Kor-line.txt").starts_with("Rest after current"),
                  c.headed);
    }
    // Without --rest, the text report has no rest line at all.
    ASSERT_EQ(Run({"--batch", input}), kBatchFinished);
    EXPECT_EQ(out_.str().find("Rest after"), std::string::npos) << out_.str();
}

// Qt's own options open the window; anything else is the batch's to run
// or to refuse, as before any window.
TEST(BatchCommandLine, QtsOwnOptionsOpenTheWindow) {
    const struct {
        std::vector<std::string> args;
        bool window;
    } cases[] = {
        {{}, true},
        {{"-style", "fusion"}, true},
        {{"-platform", "xcb", "-style", "fusion"}, true},
        {{"--batch", "line.txt"}, false},
        {{"--channels", "4"}, false},
        {{"line.txt"}, false},
        {{"-"}, false},
    };
    // An empty list and Qt's -style and -platform options open the window; a file name, a lone
    // dash or any batch option does not.
    for (const auto& c : cases)
        EXPECT_EQ(IsWindowCommandLine(c.args), c.window)
            << (c.args.empty() ? std::string("(none)") : c.args.front());
}

} // namespace
