/*
 * Loads a sequence into TOptimizerState. The raw bytes are split into lines, the header block up
 * to the column header is copied to OutputLines and LineRows, and the rest are validated, each
 * accepted line raising pole and dipole flags. LoadSequence wraps this with captions, the busy
 * cursor and the failure message for a file, while LoadSequenceLines does the same on lines in
 * memory. Both clear the previous load first, then fill the original statistics and clamp the
 * channel count.
 */
#include "load_sequence.h"

#include "common/file_io.h"
#include "fields.h"

#include <algorithm>
#include <cstddef>
#include <system_error>

namespace {

std::vector<std::string> SplitLines(const std::vector<std::byte>& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = static_cast<char>(bytes[i]);
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        // CR, LF and CR LF each end a line: "a\r\n\nb" gives "a", "" and "b".
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == std::byte{'\n'}) ++i;
        lines.push_back(std::move(line));
        line.clear();
    }
    // A last line without a terminator still counts, and a final terminator adds no empty line.
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

// Everything up to the column header line goes to both outputs; the column
// header itself stays to be validated like any quadripole line.
void SplitHeaderBlock(TOptimizerState& state) {
    std::size_t taken = 0;
    while (taken < state.QuadLines.size()) {
        const std::string& line = state.QuadLines[taken];
        state.OutputLines.push_back(line);
        state.LineRows.push_back(line);
        // The column header is copied before the break but taken is not incremented, so it stays
        // in QuadLines. With no column header at all, every line is header and QuadLines ends
        // empty.
        if (IsColumnHeader(line)) break;
        ++taken;
    }
    state.QuadLines.erase(state.QuadLines.begin(), state.QuadLines.begin() + taken);
}

// Flags raised by a line stay raised even when a later field rejects it.
bool CheckLine(TOptimizerState& state, const std::vector<std::string>& fields) {
    // Field 0 is the line's index and is never checked; A, B, M and N must follow.
    if (fields.size() < 5) return false;
    for (std::size_t i = 1; i < fields.size(); ++i) {
        if (!IsElectrodeNumber(fields[i])) {
            // Every field from 1 on must be a number or a remote electrode, and a remote one past
            // field 4 also raises MeasurePole.
            if (!IsRemoteElectrode(fields[i])) return false;
            (i <= 2 ? state.InjectionPole : state.MeasurePole) = true;
        }
        // The dipole flags are set once four fields have passed, so a line rejected at field 5 or
        // later has still raised them.
        if (i == 4) {
            if (!IsRemoteElectrode(fields[1]) && !IsRemoteElectrode(fields[2]))
                state.InjectionDipole = true;
            if (!IsRemoteElectrode(fields[3]) && !IsRemoteElectrode(fields[4]))
                state.MeasureDipole = true;
        }
    }
    return true;
}

void ValidateLines(TOptimizerState& state) {
    std::erase_if(state.QuadLines, [&state](const std::string& line) {
        return !CheckLine(state, SplitFields(line));
    });
}

void TakeLines(TOptimizerState& state, std::vector<std::string> lines) {
    state.QuadLines = std::move(lines);
    SplitHeaderBlock(state);
    ValidateLines(state);
}

bool ReadSequenceFile(TOptimizerState& state, const std::filesystem::path& path) {
    std::vector<std::byte> bytes;
    // On a read failure only LoadProblem is set; the rest of the state stays as ClearLoadedData
    // left it.
    if (TFileStatus status = ReadFileBytes(path, bytes); !status) {
        state.LoadProblem = status.Error();
        return false;
    }
    TakeLines(state, SplitLines(bytes));
    return true;
}

// A missing file is not opened (the window only shows its empty
// statistics), yet the reason the system gives is worth telling.
std::string WhyUnreadable(const std::filesystem::path& path) {
    std::vector<std::byte> ignored;
    const TFileStatus status = ReadFileBytes(path, ignored);
    // When the read succeeds after all, a generic text replaces the system's reason.
    return status ? "\"" + path.string() + "\" cannot be read" : status.Error();
}

bool FailLoad(TOptimizerUi& ui) {
    ui.SetCaption("Braidor");
    ui.Pump();
    ui.Messages().Tell("Input file error");
    ui.SetBusyCursor(false);
    return false;
}

void FillOriginalStatistics(TOptimizerState& state) {
    // The count is taken after validation, so the header block and rejected lines are not counted.
    state.OriginalQuadCount = static_cast<int>(state.QuadLines.size());
    state.OriginalQuadMaxLbl = std::to_string(state.OriginalQuadCount);
    state.OriginalInjectionLbl = KindText(state.InjectionPole, state.InjectionDipole);
    state.OriginalMeasureLbl = KindText(state.MeasurePole, state.MeasureDipole);
}

void ClearLoadedData(TOptimizerState& state) {
    state.InjectionPole = state.InjectionDipole = false;
    state.MeasurePole = state.MeasureDipole = false;
    state.QuadLines.clear();
    state.LoadProblem.clear();
    state.OutputLines.clear();
    state.LineRows.clear();
    state.OptimizedLines.clear();
    state.OptimizedInjectionCount = 0;
    state.WiringMessage.reset();
}

} // namespace

bool IsColumnHeader(const std::string& line) {
    // Both characters may appear anywhere in the line and in any order, e.g. "# A B".
    return line.find('#') != std::string::npos && line.find('A') != std::string::npos;
}

std::string KindText(bool pole, bool dipole) {
    if (pole && dipole) return "Pole & Dipole";
    if (pole) return "Pole Only";
    if (dipole) return "Dipole Only";
    return "None";
}

bool LoadSequence(TOptimizerState& state, const std::filesystem::path& path,
                  const TOptimizerOptions& options, TOptimizerUi& ui) {
    ClearLoadedData(state);
    // ClearLoadedData leaves these, and a failed read returns before FillOriginalStatistics, so
    // they are reset here to show zero.
    state.OriginalQuadCount = 0;
    state.OriginalQuadMaxLbl = "0";
    std::error_code ignored;
    // A missing path is not failed at once: the zero statistics are filled before FailLoad runs
    // below.
    if (std::filesystem::exists(path, ignored)) {
        ui.SetCaption("Braidor - Opening file...");
        ui.Pump();
        ui.SetBusyCursor(true);
        // Set only for a file that exists; the output file names are derived from it.
        state.InputPath = path;
        if (!ReadSequenceFile(state, path)) return FailLoad(ui);
    } else {
        state.LoadProblem = WhyUnreadable(path);
    }
    ui.SetBusyCursor(false);
    ui.SetCaption("Braidor - Building statistics...");
    ui.Pump();
    FillOriginalStatistics(state);
    // The spin edit never leaves its range; a caller that does would make
    // an injection that can never fill up.
    state.ChannelCount = std::clamp(options.Channels, 2, 10);
    if (state.QuadLines.empty()) {
        // A reason from WhyUnreadable is kept; this text is used only when none was given.
        if (state.LoadProblem.empty())
            state.LoadProblem = "\"" + path.string() + "\" holds no quadripole line";
        return FailLoad(ui);
    }
    ui.SetCaption("Braidor");
    ui.Pump();
    return true;
}

bool LoadSequenceLines(TOptimizerState& state, std::vector<std::string> lines,
                       const TOptimizerOptions& options) {
    ClearLoadedData(state);
    TakeLines(state, std::move(lines));
    FillOriginalStatistics(state);
    state.ChannelCount = std::clamp(options.Channels, 2, 10);
    return !state.QuadLines.empty();
}
