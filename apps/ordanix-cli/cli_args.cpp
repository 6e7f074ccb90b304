/*
 * Reads each command's options from a table of setters. ScanArguments walks the arguments and
 * splits "--opt=value" or takes the next argument as the value. It checks fixed choices before
 * calling a setter and collects the other arguments as positionals. Problems are thrown as
 * TUsageError through FailOption, and a completion request is thrown as TCompletionWords. Small
 * parsers for integers, decimals, grids and separators report through the same FailOption, so
 * every message has the form "option value: problem".
 */
#include "cli_args.h"

#include "common/numbers.h"

#include <algorithm>
#include <cmath>
#include <optional>

// Message form, e.g. "--channels 12: must be from 1 to 10"; the caller's catch turns it into exit
// status 2.
void FailOption(const std::string& option, const std::string& value, const std::string& problem) {
    throw TUsageError(option + " " + value + ": " + problem);
}

namespace {

// Value-taking options end in "=" so a shell completes straight to the value; switches are bare
// and --help comes last. Within each group the order is the map's sorted order.
TCompletionWords CompletionWords(const TOptionTable& options) {
    TCompletionWords words;
    for (const auto& [option, setter] : options.WithValue)
        words.Words.push_back(option + "=");
    for (const auto& [option, set] : options.Switches)
        words.Words.push_back(option);
    words.Words.push_back("--help");
    return words;
}

// An option with no Choices entry, whether free-valued or unknown, yields an empty list.
TCompletionWords ValueWords(const TOptionTable& options, const std::string& option) {
    TCompletionWords words;
    if (auto choices = options.Choices.find(option); choices != options.Choices.end())
        words.Words = choices->second;
    return words;
}

// "a, b or c"
std::string OneOf(const std::vector<std::string>& words) {
    // {"comma","space","tab"} gives "comma, space or tab"; a single word stands alone; an empty
    // list gives an empty string.
    std::string text;
    for (size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    return text;
}

// Options without a choice list accept any text; those with one are refused before their setter
// runs.
void CheckChoice(const TOptionTable& options, const std::string& option, const std::string& value) {
    auto choices = options.Choices.find(option);
    if (choices == options.Choices.end()) return;
    const std::vector<std::string>& words = choices->second;
    if (std::find(words.begin(), words.end(), value) == words.end())
        FailOption(option, value, "must be " + OneOf(words));
}

} // namespace

// Also registers the setter, so a choice option is an ordinary value option; calling again for the
// same option replaces both the words and the setter.
void TOptionTable::AddChoice(const std::string& option, std::vector<std::string> words,
                             TOptionSetter set) {
    Choices[option] = std::move(words);
    WithValue[option] = std::move(set);
}

bool ScanArguments(const std::vector<std::string>& args, const TOptionTable& options,
                   const std::string& command, std::vector<std::string>& positional) {
    // Only honoured as the first argument; a second argument names the option whose values are
    // wanted, and anything after it is ignored.
    if (!args.empty() && args.front() == kCompletionWordsOption)
        throw args.size() > 1 ? ValueWords(options, args[1]) : CompletionWords(options);
    for (size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i];
        // A value taken from the next argument may start with "-" (e.g. "--first -3"), but a
        // standalone "-3" here is read as an option and refused as unknown.
        if (!option.starts_with("-") || option == "-") {
            positional.push_back(option);
            continue;
        }
        std::optional<std::string> value;
        // Only long options split, at the first '=': "--out=a=b.txt" gives option "--out" with
        // value "a=b.txt".
        if (size_t eq = option.find('='); option.starts_with("--") && eq != std::string::npos) {
            value = option.substr(eq + 1);
            option.resize(eq);
        }
        // Help stops the scan at once; setters of options before it have already run, and later
        // arguments are not checked.
        if (option == "--help" || option == "-h") return false;
        // A switch written with "=value" is not treated as a switch; it falls through to the value
        // table and, if absent there, is refused as unknown.
        if (auto flag = options.Switches.find(option); flag != options.Switches.end() && !value) {
            flag->second();
            continue;
        }
        auto setter = options.WithValue.find(option);
        if (setter == options.WithValue.end())
            throw TUsageError("unknown option '" + option + "' (see 'ordanix-cli " + command +
                              " --help')");
        if (!value) {
            // An option given as the last argument with no "=" has no value to take.
            if (i + 1 >= args.size()) throw TUsageError(option + ": a value is missing");
            value = args[++i];
        }
        // The choice check precedes the setter, so a setter only ever sees an allowed word.
        CheckChoice(options, option, *value);
        setter->second(*value);
    }
    return true;
}

// Keeps empty parts: "a,,b" gives {"a","","b"}, "a," gives {"a",""}, and "" gives {""}. On the
// last part end is npos, and substr clamps the length to the remaining text.
std::vector<std::string> Split(std::string_view text, char delimiter) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(delimiter, start);
        parts.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// Both bounds inclusive: with 1 and 10, "10" passes and "11" fails with "must be from 1 to 10".
int IntegerOption(const std::string& option, const std::string& text, int min, int max) {
    std::optional<int> value = ParseInteger(text);
    if (!value) FailOption(option, text, "'" + text + "' is not a whole number");
    if (*value < min || *value > max)
        FailOption(option, text,
                   "must be from " + std::to_string(min) + " to " + std::to_string(max));
    return *value;
}

float DecimalOption(const std::string& option, const std::string& text) {
    std::optional<double> value = ParseDecimal(text);
    // Magnitudes above 1e30 are refused along with unreadable text, which keeps the value well
    // inside float range before it is narrowed.
    if (!value || std::fabs(*value) > 1.0e30)
        FailOption(option, text, "'" + text + "' is not a number (use '.' as decimal point)");
    return static_cast<float>(*value);
}

void AddSeparatorOption(TOptionTable& table, std::string& separator) {
    // The setter stores the separator character, not the word; AddChoice has already limited the
    // word to the map's keys, so at() always finds it.
    table.AddChoice("--separator", WordsOf(kSeparators),
                    [&separator](const std::string& word) { separator = kSeparators.at(word); });
}

std::array<int, 2> ParseGrid(const std::string& text) {
    // "4x24" gives {4, 24}; "4x2x3" has three parts and fails, while "4x" passes the count but its
    // empty second part fails IntegerOption.
    const std::vector<std::string> parts = Split(text, 'x');
    if (parts.size() != 2) FailOption("--grid", text, "expected LxP, e.g. 4x24");
    return {IntegerOption("--grid " + text + ": lines", parts[0], 2, 100),
            IntegerOption("--grid " + text + ": nodes per line", parts[1], 2, 100)};
}
