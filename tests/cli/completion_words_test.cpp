#include "cli.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TRun {
    int Status;
    std::string Out, Err;
};

TRun Cli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunOrdanixCli(args, out, err);
    return {status, out.str(), err.str()};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The options a help text lists, one item a line: "  --out FILE  ...".
std::set<std::string> ListedOptions(const std::string& help) {
    static const std::regex item("^  (--[a-z0-9-]+)");
    std::set<std::string> options;
    std::smatch match;
    for (const std::string& line : Lines(help))
        if (std::regex_search(line, match, item)) options.insert(match[1]);
    return options;
}

bool Mentions(const std::string& text, const std::string& option) {
    return std::regex_search(text, std::regex(option + "(?![a-z0-9-])"));
}

const std::vector<std::string> kCommands = {"generate",   "cable",  "info",   "export", "import",
                                            "reciprocal", "design", "upload", "modem",  "plot"};

// The commands the shell offers are those the usage text lists and the
// program runs, and nothing is offered twice.
TEST(CompletionWords, OfferEveryCommandTheProgramRuns) {
    const TRun words = Cli({"--completion-words"});
    ASSERT_EQ(words.Status, kExitOk);
    std::vector<std::string> expected = {"--help", "--version"};
    expected.insert(expected.end(), kCommands.begin(), kCommands.end());
    EXPECT_EQ(Lines(words.Out), expected);
    const std::string usage = Cli({"--help"}).Out;
    for (const std::string& command : kCommands) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(std::regex_search(usage, std::regex("\n  " + command + " ")));
        const TRun help = Cli({command, "--help"});
        EXPECT_EQ(help.Status, kExitOk);
        EXPECT_TRUE(help.Out.starts_with("Usage: ordanix-cli " + command + " ")) << help.Out;
    }
}

// Per command: every option its parser takes is offered, written "--out="
// when it takes a value, and is in its help (and so in the manual page);
// every option its help lists is offered.
TEST(CompletionWords, OfferEachOptionOfACommandAndTheHelpDocumentsIt) {
    for (const std::string& command : kCommands) {
        SCOPED_TRACE(command);
        const TRun words = Cli({command, "--completion-words"});
        ASSERT_EQ(words.Status, kExitOk) << words.Err;
        const std::string help = Cli({command, "--help"}).Out;
        std::set<std::string> offered;
        for (std::string word : Lines(words.Out)) {
            const bool takesValue = word.ends_with('=');
            if (takesValue) word.pop_back();
            EXPECT_TRUE(offered.insert(word).second) << word << " offered twice";
            if (word == "--help") continue;
            EXPECT_TRUE(Mentions(help, word)) << word << " is not in the help";
            // Given as offered (with a value when it takes one), the option
            // is read, whatever else the command then says.
            std::vector<std::string> args = {command, word};
            if (takesValue) args.push_back("x");
            const TRun run = Cli(args);
            EXPECT_EQ(run.Err.find("unknown option"), std::string::npos) << run.Err;
            EXPECT_EQ(run.Err.find("a value is missing"), std::string::npos) << run.Err;
            if (!takesValue) {
                const TRun valued = Cli({command, word + "=x"});
                EXPECT_NE(valued.Err.find("unknown option"), std::string::npos)
                    << word << " is a switch, offered as one";
            }
        }
        EXPECT_TRUE(offered.contains("--help"));
        for (const std::string& listed : ListedOptions(help))
            EXPECT_TRUE(offered.contains(listed)) << listed << " is listed but not offered";
    }
}

TEST(CompletionWords, OfferNothingForAnUnknownCommand) {
    const TRun run = Cli({"nosuch", "--completion-words"});
    EXPECT_EQ(run.Status, kExitUsage);
    EXPECT_EQ(run.Out, "");
}

} // namespace
