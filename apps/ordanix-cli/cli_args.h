#pragma once

#include <array>
#include <exception>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A bad argument: the text names the option and the problem.
class TUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file or folder that could not be written: the command failed, not its
// arguments.
class TWriteFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A problem the core has already shown through the messages: the command
// only ends with the usage status.
class TAlreadyShown : public std::exception {};

// The words a shell completes after 'ordanix-cli COMMAND', asked for with
// --completion-words as the command's first argument: the command's options,
// those that take a value written "--out=". Followed by an option, it asks
// for the words that option takes, none when its value is free (a file, a
// number). Thrown by ScanArguments, so that the words come from the very
// table that reads the options.
inline constexpr const char* kCompletionWordsOption = "--completion-words";
struct TCompletionWords : std::exception {
    std::vector<std::string> Words;
};

[[noreturn]] void FailOption(const std::string& option, const std::string& value,
                             const std::string& problem);

using TOptionSetter = std::function<void(const std::string&)>;

// The options of one command: those that take a value ("--out FILE" or
// "--out=FILE") and plain switches ("--ip").
struct TOptionTable {
    TOptionTable() = default;
    TOptionTable(std::map<std::string, TOptionSetter> withValue,
                 std::map<std::string, std::function<void()>> switches)
        : WithValue(std::move(withValue)), Switches(std::move(switches)) {}

    std::map<std::string, TOptionSetter> WithValue;
    std::map<std::string, std::function<void()>> Switches;
    // The words an option of WithValue takes when it takes one of a fixed
    // few: another value is refused before its setter runs.
    std::map<std::string, std::vector<std::string>> Choices;

    // An option that takes one of these words; the setter gets a word of them.
    void AddChoice(const std::string& option, std::vector<std::string> words, TOptionSetter set);
};

// The words of a table that maps each word an option takes to its value.
template <class TValue>
std::vector<std::string> WordsOf(const std::map<std::string, TValue>& table) {
    std::vector<std::string> words;
    for (const auto& [word, value] : table)
        words.push_back(word);
    return words;
}

// Hands each option to its setter and collects the other arguments; false
// when --help was asked for. Throws TUsageError on an unknown option or a
// missing value, TCompletionWords when the words to complete are asked for.
bool ScanArguments(const std::vector<std::string>& args, const TOptionTable& options,
                   const std::string& command, std::vector<std::string>& positional);

// Splits "a,b,c" (or any delimiter) into its parts, empty parts kept.
std::vector<std::string> Split(std::string_view text, char delimiter);

int IntegerOption(const std::string& option, const std::string& text, int min, int max);
float DecimalOption(const std::string& option, const std::string& text);

// --grid LxP: L lines of P nodes each, both 2 to 100.
std::array<int, 2> ParseGrid(const std::string& text);

// The field separators --separator names.
inline const std::map<std::string, std::string> kSeparators = {
    {"comma", ","}, {"space", " "}, {"tab", "\t"}};
// --separator comma|space|tab, setting separator.
void AddSeparatorOption(TOptionTable& table, std::string& separator);
