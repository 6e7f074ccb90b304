#pragma once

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

// A problem the core has already shown through the messages: the command
// only ends with the usage status.
class TAlreadyShown : public std::exception {};

// The words a shell completes after 'ordanix-cli COMMAND', asked for with
// --completion-words as the command's first argument: the command's options,
// those that take a value written "--out=". Thrown by ScanArguments, so that
// the words come from the very table that reads the options.
inline constexpr const char* kCompletionWordsOption = "--completion-words";
struct TCompletionWords : std::exception {
    std::vector<std::string> Words;
};

[[noreturn]] void FailOption(const std::string& option, const std::string& value,
                             const std::string& problem);

// The options of one command: those that take a value ("--out FILE" or
// "--out=FILE") and plain switches ("--ip").
struct TOptionTable {
    std::map<std::string, std::function<void(const std::string&)>> WithValue;
    std::map<std::string, std::function<void()>> Switches;
};

// Hands each option to its setter and collects the other arguments; false
// when --help was asked for. Throws TUsageError on an unknown option or a
// missing value, TCompletionWords when the words to complete are asked for.
bool ScanArguments(const std::vector<std::string>& args, const TOptionTable& options,
                   const std::string& command, std::vector<std::string>& positional);

// Splits "a,b,c" (or any delimiter) into its parts, empty parts kept.
std::vector<std::string> Split(std::string_view text, char delimiter);

int IntegerOption(const std::string& option, const std::string& text, int min, int max);
float DecimalOption(const std::string& option, const std::string& text);
// comma, space or tab
std::string SeparatorOption(const std::string& text);
