/*
 * Finishes the two output texts and writes them beside the input. CompleteLines rewrites the
 * copied header blocks (the quadripole count, and in LineRows the column header), appends the
 * numbered optimized lines to OutputLines, and puts the rest line first when there is one.
 * WriteBoth writes both texts to temporaries and replaces the targets only after both were
 * written. Since CompleteLines appends to the state, it is meant to run once per run.
 */
#include "output_files.h"

#include "common/file_io.h"
#include "quad_format.h"
#include "rest_order.h"

#include <span>

namespace {

bool Contains(const std::string& line, const char* text) {
    return line.find(text) != std::string::npos;
}

void ReplaceQuadCount(std::vector<std::string>& header, std::size_t lines, std::size_t quadCount) {
    // A header line holding "NbQuadripole" anywhere is replaced whole: with 37 optimized lines it
    // becomes "NbQuadripole 37".
    for (std::size_t i = 0; i < lines; ++i)
        if (Contains(header[i], "NbQuadripole"))
            header[i] = "NbQuadripole " + std::to_string(quadCount);
}

void ReplaceColumnHeader(std::vector<std::string>& header, std::size_t lines) {
    // The same test as IsColumnHeader; in the line file the header gets columns for A, B and
    // eleven measuring terminals.
    for (std::size_t i = 0; i < lines; ++i)
        if (Contains(header[i], "#") && Contains(header[i], "A"))
            header[i] = "#\tA\tB\tM1\tM2\tM3\tM4\tM5\tM6\tM7\tM8\tM9\tM10\tM11";
}

// LineRows already carries the terminal rows after its header block, which
// is as long as the optimized file's header.
void CompleteLines(TOptimizerState& state) {
    // Taken before anything is appended, so only the header block is rewritten in both vectors.
    const std::size_t header = state.OutputLines.size();
    ReplaceQuadCount(state.OutputLines, header, state.OptimizedLines.size());
    ReplaceQuadCount(state.LineRows, header, state.OptimizedLines.size());
    ReplaceColumnHeader(state.LineRows, header);
    for (std::size_t i = 0; i < state.OptimizedLines.size(); ++i)
        state.OutputLines.push_back(std::to_string(i + 1) + '\t' +
                                    OptimizedLineText(state.OptimizedLines[i]));
    // Both files say why their injections are not in the grouping's order;
    // the line goes first, ahead of the header block that was read.
    if (state.RestCounts) {
        const std::string head = RestHeadLine(*state.RestCounts);
        // Inserted after the replacements, so the rest line is never rewritten by them.
        state.OutputLines.insert(state.OutputLines.begin(), head);
        state.LineRows.insert(state.LineRows.begin(), head);
    }
}

std::span<const std::byte> Bytes(const std::string& text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

void RemoveQuietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

TFileStatus WriteBoth(const std::filesystem::path& outputPath, const std::string& output,
                      const std::filesystem::path& linePath, const std::string& lines) {
    std::filesystem::path outputTemporary, lineTemporary;
    if (TFileStatus status = WriteBeside(outputPath, Bytes(output), outputTemporary); !status)
        return status;
    if (TFileStatus status = WriteBeside(linePath, Bytes(lines), lineTemporary); !status) {
        // The first temporary is discarded and neither target has been touched.
        RemoveQuietly(outputTemporary);
        return status;
    }
    if (TFileStatus status = ReplaceWith(outputTemporary, outputPath); !status) {
        // The output target was not replaced, so the line temporary is discarded too.
        RemoveQuietly(lineTemporary);
        return status;
    }
    return ReplaceWith(lineTemporary, linePath);
}

} // namespace

std::filesystem::path OutputPathFor(const std::filesystem::path& input) {
    // "/data/a.txt" gives "/data/Kor-a.txt".
    return input.parent_path() / ("Kor-" + input.filename().string());
}

std::filesystem::path LinePathFor(const std::filesystem::path& input) {
    return input.parent_path() / ("LineKor-" + input.filename().string());
}

std::string TextFileContents(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

TFileStatus WriteOptimizerFiles(TOptimizerState& state, TOptimizerUi& ui) {
    CompleteLines(state);
    TFileStatus status =
        WriteBoth(OutputPathFor(state.InputPath), TextFileContents(state.OutputLines),
                  LinePathFor(state.InputPath), TextFileContents(state.LineRows));
    // The gauge is filled only when both files were written.
    if (status) ui.SetGauge(state.GaugeMax);
    return status;
}
