/*
 * Reads the acquisition settings (time, stack bounds and mode) from the header lines before the
 * column header, and turns them into field-time texts for the original and optimized statistics.
 * ReadHeaderAcquisition sends each split line through Take, which keeps only the first line of
 * each key and parses it with WholeFrom or ModeOf. Any key left unset is listed in Missing.
 * FieldTimeStatistics runs that reader over OutputLines, so it needs a load that filled the header
 * block, and it gives either durations or a text naming the missing keys.
 */
#include "field_time_statistics.h"

#include "common/numbers.h"
#include "fields.h"
#include "load_sequence.h"

#include <array>

namespace {

// Each member stays empty both when its key never appeared and when its first line could not be
// read.
struct TFoundValues {
    std::optional<int> Time, StackMin, StackMax;
    std::optional<bool> Ip;
};

// The one value after the key, a whole number from low on.
std::optional<int> WholeFrom(const std::vector<std::string>& fields, int low) {
    // Only the key and a single value pass; a line with a further field after the number gives
    // nothing.
    if (fields.size() != 2) return std::nullopt;
    const std::optional<int> value = ParseInteger(fields[1]);
    // Time is called with low 1 and the stacks with low 0, so "Time 0" is unreadable and Time is
    // reported missing.
    if (!value || *value < low) return std::nullopt;
    return value;
}

// "Rho" or "Rho and Ip", however the separator split it.
std::optional<bool> ModeOf(const std::vector<std::string>& fields) {
    std::string text;
    for (std::size_t i = 1; i < fields.size(); ++i)
        text += (i > 1 ? " " : "") + fields[i];
    // The comparison is exact and case-sensitive: "rho", or extra words after "Ip", give no mode.
    if (text == "Rho") return false;
    if (text == "Rho and Ip") return true;
    return std::nullopt;
}

// The first line of each key counts, readable or not.
void Take(TFoundValues& found, std::array<bool, 4>& seen, const std::vector<std::string>& fields) {
    if (fields.empty()) return;
    const std::string& key = fields[0];
    if (key == "Time" && !seen[0]) {
        // With "Time x" followed by "Time 30", Time stays unset because the first line already set
        // this flag.
        seen[0] = true;
        found.Time = WholeFrom(fields, 1);
    } else if (key == "StackMin" && !seen[1]) {
        seen[1] = true;
        found.StackMin = WholeFrom(fields, 0);
    } else if (key == "StackMax" && !seen[2]) {
        seen[2] = true;
        found.StackMax = WholeFrom(fields, 0);
    } else if (key == "Mode" && !seen[3]) {
        seen[3] = true;
        found.Ip = ModeOf(fields);
    }
}

std::string MissingText(const std::vector<std::string>& missing) {
    // With Missing {"Time", "Mode"}, this gives "unknown (the file gives no Time, Mode)".
    std::string text = "unknown (the file gives no ";
    for (std::size_t i = 0; i < missing.size(); ++i)
        text += (i ? ", " : "") + missing[i];
    return text + ")";
}

} // namespace

THeaderAcquisition ReadHeaderAcquisition(const std::vector<std::string>& headerLines) {
    TFoundValues found;
    std::array<bool, 4> seen{};
    for (const std::string& line : headerLines) {
        // Without a column header every line is scanned; lines with other keys fall through Take
        // unchanged.
        if (IsColumnHeader(line)) break;
        Take(found, seen, SplitFields(line));
    }
    THeaderAcquisition result;
    if (!found.Time) result.Missing.push_back("Time");
    if (!found.StackMin) result.Missing.push_back("StackMin");
    if (!found.StackMax) result.Missing.push_back("StackMax");
    if (!found.Ip) result.Missing.push_back("Mode");
    // Acquisition is set only when all four keys were read, so every dereference here has a value.
    if (result.Missing.empty())
        result.Acquisition = TAcquisition{*found.Time, *found.StackMin, *found.StackMax, *found.Ip};
    return result;
}

TFieldTimeStatistics FieldTimeStatistics(const TOptimizerState& state,
                                         const TFieldTimeModel& model) {
    TFieldTimeStatistics statistics;
    if (state.OriginalQuadCount == 0) return statistics;
    const THeaderAcquisition header = ReadHeaderAcquisition(state.OutputLines);
    if (!header.Acquisition) {
        statistics.Original = MissingText(header.Missing);
        // Optimized copies the missing-keys text only after a run; before a run it stays empty.
        if (state.OptimizedInjectionCount > 0) statistics.Optimized = statistics.Original;
        return statistics;
    }
    statistics.Basis = FieldTimeBasisText(*header.Acquisition, model);
    // The original count is one injection per quadripole line kept by the load.
    statistics.OriginalTime = FieldTime(state.OriginalQuadCount, *header.Acquisition, model);
    statistics.Original = DurationText(*statistics.OriginalTime);
    if (state.OptimizedInjectionCount > 0) {
        statistics.OptimizedTime =
            FieldTime(state.OptimizedInjectionCount, *header.Acquisition, model);
        statistics.Optimized = DurationText(*statistics.OptimizedTime);
    }
    return statistics;
}
