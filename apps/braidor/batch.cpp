/*
 * Runs the braidor optimizer from the command line, without a window, and prints what it found.
 * ParseBatch turns the arguments into a TBatchOptions. RunBraidorBatch then loads the sequence,
 * optimizes it and prints the statistics, either as text or as one JSON object. It stops at the
 * first stage that fails and returns that stage's exit status. Problems go to the error stream
 * with a "braidor: " prefix and results go to the output stream, while IsWindowCommandLine looks
 * only at the first argument to choose between the window and this path.
 */
#include "batch.h"

#include "common/window_options_help.h"
#include "optimizer/field_time_statistics.h"
#include "optimizer/load_sequence.h"
#include "optimizer/optimize_sequence.h"
#include "optimizer/output_files.h"
#include "optimizer/rest_order.h"
#include "optimizer/unattended_ui.h"

#include <charconv>
#include <optional>
#include <ostream>

// Built once, at start-up, with kWindowOptionsHelp spliced between the two raw strings, so the
// window part of the help follows that text.
const std::string kBraidorHelp =
    R"(Usage: braidor [WINDOW-OPTIONS]
       braidor --batch INPUT.txt [--channels N] [--sort] [--no-dummy] [--rest K]
                       [--json]
       braidor --version

Regroups the quadripoles of a text sequence file into injections for a
multi-channel receiver and writes, beside the input, the optimized sequence
"Kor-INPUT.txt" and the terminal-wiring file "LineKor-INPUT.txt": in the
window, or without one with --batch.

Batch options:
  --channels N   channels of the receiver, 2 to 10 (10)
  --sort         sort the quadripoles before grouping them
  --no-dummy     never insert dummy quadripoles
  --rest K       rest after current: order the injections so that an electrode
                 that carried current measures no potential in the K
                 injections that follow, as far as an order allows (0 to 99;
                 0, the default, keeps the grouping's order); polarised
                 electrodes spoil IP readings
  --json         print the statistics as one JSON object

The statistics include the field time before grouping (one injection per
quadripole) and after it, from the Time, StackMin, StackMax and Mode lines of
the file's description block, under the default model: 0.5 s per injection
plus, per stack, Time x 2 (Rho) or Time x 4 (Rho and Ip). A file without those
lines gets no figure.

Window options, Qt's own, first on the command line:
)" + std::string(kWindowOptionsHelp) +
    R"(
Exit status of --batch: 0 finished, 1 "Input file error", 2 "File Already
Optimized, or not optimizable", 3 an output file could not be written, 64 a
bad argument.
)";

namespace {

// Errors go to stderr; the wiring message belongs to the report, which
// takes it from the state.
class TBatchMessages : public TSilentMessages {
public:
    // The stream is held by reference and must outlive the object; RunBraidorBatch keeps both in
    // one scope.
    explicit TBatchMessages(std::ostream& err) : err_(err) {}
    // The second argument is ignored, and each error becomes one line on the error stream.
    void ErrorBox(const std::string& text, const std::string&) override {
        err_ << "braidor: " << text << "\n";
    }

private:
    std::ostream& err_;
};

// Run starts from TOptimizerOptions' own defaults, and only the flags given change it; a repeated
// option overwrites the earlier value.
struct TBatchOptions {
    std::string Input;
    TOptimizerOptions Run;
    bool Json = false;
};

// Accepts the whole text only as a decimal integer within low..high. from_chars refuses an empty
// text, a leading '+' or space, and a value that overflows int. A tail such as "12x" leaves end
// short of the text's end. Example: "11" for --channels parses but is above 10, so the result is
// nullopt.
std::optional<int> WholeNumber(const std::string& text, int low, int high) {
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < low || number > high)
        return std::nullopt;
    return number;
}

// Options may come in any order. Each value is the next argument whatever it looks like, so
// "--batch --sort" makes "--sort" the input path. On any problem the reason is printed and nullopt
// returned, which RunBraidorBatch turns into status 64.
std::optional<TBatchOptions> ParseBatch(const std::vector<std::string>& args, std::ostream& err) {
    TBatchOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--batch" || arg == "--channels" || arg == "--rest") {
            if (i + 1 >= args.size()) {
                err << "braidor: " << arg << ": a value is missing\n";
                return std::nullopt;
            }
            // The pre-increment consumes the value, so the loop does not read it again as an
            // option.
            const std::string& value = args[++i];
            if (arg == "--batch") {
                o.Input = value;
                continue;
            }
            const bool channels = arg == "--channels";
            const int low = channels ? 2 : 0;
            // --rest shares this parse with --channels and differs only in its range, which runs
            // from 0 to kMaxRestAfterCurrent.
            const int high = channels ? 10 : kMaxRestAfterCurrent;
            const std::optional<int> number = WholeNumber(value, low, high);
            if (!number) {
                err << "braidor: " << arg << " " << value << ": must be a whole number from " << low
                    << " to " << high << "\n";
                return std::nullopt;
            }
            (channels ? o.Run.Channels : o.Run.RestAfterCurrent) = *number;
        } else if (arg == "--sort") {
            o.Run.AllowSorting = true;
        } else if (arg == "--no-dummy") {
            o.Run.AllowDummies = false;
        } else if (arg == "--json") {
            o.Json = true;
        } else {
            err << "braidor: unknown argument '" << arg << "' (see 'braidor --help')\n";
            return std::nullopt;
        }
    }
    // This also catches "--batch" given an empty string as its value.
    if (o.Input.empty()) {
        err << "braidor: --batch needs the input file\n";
        return std::nullopt;
    }
    return o;
}

std::string JsonString(const std::string& text) {
    std::string json = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            json += escaped;
        } else {
            json += static_cast<char>(c);
        }
    }
    return json + "\"";
}

// A number label as a JSON number, or null while it is empty.
std::string JsonNumber(const std::string& label) {
    return label.empty() ? "null" : label;
}

std::string JsonRest(const std::optional<TRestCounts>& counts) {
    // Absent counts print null; otherwise Rest, Before and After become the members injections,
    // before and after.
    if (!counts) return "null";
    return "{\"injections\":" + std::to_string(counts->Rest) +
           ",\"before\":" + std::to_string(counts->Before) +
           ",\"after\":" + std::to_string(counts->After) + "}";
}

// The figure as text and as seconds with StackMin and StackMax, or null
// when the file does not give what it rests on.
std::string JsonFieldTime(const std::string& text, const std::optional<TFieldTime>& time) {
    // Both branches begin with a comma, so the caller appends the result right after a preceding
    // member.
    if (!time) return ",\"fieldTime\":null,\"fieldTimeSeconds\":null";
    // Rounds half up by adding 0.5 before truncating: 12.5 s gives 13 and 12.49 s gives 12.
    return ",\"fieldTime\":" + JsonString(text) + ",\"fieldTimeSeconds\":[" +
           std::to_string(static_cast<long long>(time->WithStackMin + 0.5)) + "," +
           std::to_string(static_cast<long long>(time->WithStackMax + 0.5)) + "]";
}

void PrintJson(const TOptimizerState& s, const std::vector<std::string>& outputs,
               std::ostream& out) {
    // Computed once here and read for both the original and the optimized section.
    const TFieldTimeStatistics fieldTime = FieldTimeStatistics(s);
    out << "{\"original\":{\"quadNumber\":" << JsonNumber(s.OriginalQuadMaxLbl)
        << ",\"injection\":" << JsonString(s.OriginalInjectionLbl)
        << ",\"measure\":" << JsonString(s.OriginalMeasureLbl)
        << JsonFieldTime(fieldTime.Original, fieldTime.OriginalTime) << "},";
    out << "\"optimized\":{\"quadNumber\":" << JsonNumber(s.OptimizedQuadMaxLbl)
        << ",\"injections\":" << JsonNumber(s.OptimizedStepCountLbl)
        << ",\"channelsUsed\":" << JsonNumber(s.OptimizedChanUsedLbl)
        << ",\"gain\":" << JsonNumber(s.OptimizedQuadByStepRatioLbl)
        << JsonFieldTime(fieldTime.Optimized, fieldTime.OptimizedTime) << "},";
    // An empty Basis prints as null, where PrintText leaves the model line out.
    out << "\"fieldTimeModel\":" << (fieldTime.Basis.empty() ? "null" : JsonString(fieldTime.Basis))
        << ",";
    out << "\"rest\":" << JsonRest(s.RestCounts) << ",";
    // The wiring message reaches the report only through the state, since TBatchMessages does not
    // print it.
    out << "\"message\":" << (s.WiringMessage ? JsonString(*s.WiringMessage) : "null") << ",";
    out << "\"outputs\":[";
    // The comma goes before every path but the first, so the array never ends in one.
    for (size_t i = 0; i < outputs.size(); ++i)
        out << (i ? "," : "") << JsonString(outputs[i]);
    out << "]}\n";
}

void PrintText(const TOptimizerState& s, const std::vector<std::string>& outputs,
               std::ostream& out) {
    const TFieldTimeStatistics fieldTime = FieldTimeStatistics(s);
    out << "Original sequence statistics\n"
        << "  Quad. number: " << s.OriginalQuadMaxLbl << "\n"
        << "  Injection: " << s.OriginalInjectionLbl << "\n"
        << "  Measure: " << s.OriginalMeasureLbl << "\n"
        << "  Field time: " << fieldTime.Original << "\n"
        << "Optimized sequence statistics\n"
        << "  Quad. number: " << s.OptimizedQuadMaxLbl << "\n"
        << "  Number of injection: " << s.OptimizedStepCountLbl << "\n"
        << "  Number of channels finally used: " << s.OptimizedChanUsedLbl << "\n"
        << "  Optimization gain: " << s.OptimizedQuadByStepRatioLbl << "\n";
    // The rest line appears only when RestCounts holds a value.
    if (s.RestCounts)
        out << "  Rest after current " << s.RestCounts->Rest << ": " << s.OptimizedRestLbl << "\n";
    out << "  Field time: " << fieldTime.Optimized << "\n";
    if (!fieldTime.Basis.empty()) out << "Field time model: " << fieldTime.Basis << "\n";
    if (s.WiringMessage) out << *s.WiringMessage << "\n";
    for (const std::string& output : outputs)
        out << "Written: " << output << "\n";
}

} // namespace

// No arguments means the window. A first argument with one dash and more, such as "-style", also
// goes to the window, where Qt takes it. A two-dash argument such as "--batch", or a lone "-",
// goes to the batch.
bool IsWindowCommandLine(const std::vector<std::string>& args) {
    if (args.empty()) return true;
    const std::string& first = args.front();
    return first.size() > 1 && first[0] == '-' && first[1] != '-';
}

// Statuses follow the stages in order: 64 from parsing, 1 from loading, 2 when not optimizable, 3
// when writing failed, and 0 otherwise. Nothing is printed to the output stream unless every stage
// succeeded.
int RunBraidorBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::optional<TBatchOptions> o = ParseBatch(args, err);
    if (!o) return kBatchUsage;
    TBatchMessages messages(err);
    TUnattendedUi ui(messages);
    TOptimizerState state;
    if (!LoadSequence(state, o->Input, o->Run, ui)) {
        err << "braidor: Input file error: " << state.LoadProblem << "\n";
        return kBatchInputError;
    }
    const TRunResult result = OptimizeSequence(state, o->Run, ui);
    if (result.End == TRunEnd::NotOptimizable) {
        err << "braidor: " << o->Input << ": File Already Optimized, or not optimizable\n";
        return kBatchNotOptimizable;
    }
    if (result.End == TRunEnd::WriteFailed) return kBatchWriteFailed;
    // The two paths are derived from the input path only after success, in the order the report
    // lists them.
    const std::vector<std::string> outputs = {OutputPathFor(o->Input).string(),
                                              LinePathFor(o->Input).string()};
    if (o->Json)
        PrintJson(state, outputs, out);
    else
        PrintText(state, outputs, out);
    return kBatchFinished;
}
