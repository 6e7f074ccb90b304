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

// The fixed words of an option, as the shell asks for them.
std::vector<std::string> ValueWords(const std::string& command, const std::string& option) {
    const TRun words = Cli({command, "--completion-words", option});
    EXPECT_EQ(words.Status, kExitOk) << words.Err;
    return Lines(words.Out);
}

// An option that takes one of a few words offers them instead of files.
TEST(CompletionWords, OfferTheWordsOfAnOptionOfFixedValues) {
    const struct {
        const char* Command;
        const char* Option;
        std::vector<std::string> Words;
    } cases[] = {
        {"generate", "--array", {"dd", "pd", "pp", "wenner", "ws"}},
        {"generate", "--time", {"2000", "1000", "500", "250"}},
        {"generate", "--reciprocal", {"add", "only"}},
        {"generate", "--separator", {"comma", "space", "tab"}},
        {"export", "--separator", {"comma", "space", "tab"}},
        {"export", "--format", {"spreadsheet", "dexlan", "seq", "unified"}},
        {"plot", "--view", {"1", "2", "3", "4", "5", "plan"}},
        {"upload", "--family", {"1", "2"}},
        // a value of its own: a file, a number
        {"generate", "--out", {}},
        {"generate", "--levels", {}},
        {"generate", "--nosuch", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Command) + " " + c.Option);
        EXPECT_EQ(ValueWords(c.Command, c.Option), c.Words);
    }
}

// Every word offered is one the option reads, and a word not offered is
// refused with the words it takes: the offer and the parser share one table.
TEST(CompletionWords, OfferedWordsAreThoseTheOptionReads) {
    for (const std::string& command : kCommands) {
        for (std::string option : Lines(Cli({command, "--completion-words"}).Out)) {
            if (!option.ends_with('=')) continue;
            option.pop_back();
            const std::vector<std::string> words = ValueWords(command, option);
            if (words.empty()) continue;
            SCOPED_TRACE(command + " " + option);
            for (const std::string& word : words) {
                const TRun run = Cli({command, option, word});
                EXPECT_EQ(run.Err.find(option + " " + word + ":"), std::string::npos) << run.Err;
            }
            const TRun wrong = Cli({command, option, "nosuchword"});
            EXPECT_EQ(wrong.Status, kExitUsage);
            EXPECT_NE(wrong.Err.find(option + " nosuchword: must be "), std::string::npos)
                << wrong.Err;
            for (const std::string& word : words)
                EXPECT_TRUE(Mentions(wrong.Err, word)) << word << ": " << wrong.Err;
        }
    }
}

TEST(CompletionWords, OfferNothingForAnUnknownCommand) {
    const TRun run = Cli({"nosuch", "--completion-words"});
    EXPECT_EQ(run.Status, kExitUsage);
    EXPECT_EQ(run.Out, "");
}

} // namespace
