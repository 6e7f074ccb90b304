/*
 * Writes a design as text, one 1-based "A B M N" line per quadripole ending in CR LF, and reads
 * such text back into 0-based quadripoles. Reading loads the file's bytes, splits them at line
 * feeds, skips blank and comment lines and checks every other line with ReadLine and
 * ReadElectrode. The first bad line stops the read, reporting the file and its line number.
 */
#include "quadripole_list.h"

#include "common/file_io.h"
#include "common/split_fields.h"

#include <charconv>
#include <set>

namespace {

std::string LineText(const TDesignQuadripole& q) {
    // Each line ends in CR LF, and ReadQuadripoleList strips the CR, so written text reads back to
    // the same quadripoles.
    return std::to_string(q.A + 1) + " " + std::to_string(q.B + 1) + " " + std::to_string(q.M + 1) +
           " " + std::to_string(q.N + 1) + "\r\n";
}

bool ReadElectrode(const std::string& field, int electrodes, int& index) {
    int number = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), number);
    // The whole field must be one number: "3x" or "3.0" fail here rather than being read as 3.
    if (error != std::errc() || end != field.data() + field.size()) return false;
    if (number < 1 || number > electrodes) return false;
    index = number - 1;
    return true;
}

// Empty when the line holds a quadripole, else what is wrong with it.
std::string ReadLine(const std::string& line, int electrodes, TDesignQuadripole& q) {
    const std::vector<std::string> fields = SplitFields(line);
    if (fields.size() != 4) return "expected four electrode numbers A B M N";
    int* const roles[] = {&q.A, &q.B, &q.M, &q.N};
    for (int i = 0; i < 4; ++i)
        if (!ReadElectrode(fields[i], electrodes, *roles[i]))
            return "'" + fields[i] + "' is not an electrode number from 1 to " +
                   std::to_string(electrodes);
    // The set drops repeats, so fewer than four members means two roles share an electrode.
    if (std::set<int>{q.A, q.B, q.M, q.N}.size() != 4) return "an electrode is named twice";
    return {};
}

} // namespace

std::string QuadripoleListText(const std::vector<TDesignQuadripole>& quadripoles) {
    std::string text;
    for (const TDesignQuadripole& q : quadripoles)
        text += LineText(q);
    return text;
}

TFileStatus WriteQuadripoleList(const std::filesystem::path& path,
                                const std::vector<TDesignQuadripole>& quadripoles) {
    const std::string text = QuadripoleListText(quadripoles);
    return WriteFileAtomically(path, std::as_bytes(std::span(text)));
}

TFileStatus ReadQuadripoleList(const std::filesystem::path& path, int electrodes,
                               std::vector<TDesignQuadripole>& quadripoles) {
    std::vector<std::byte> bytes;
    if (TFileStatus status = ReadFileBytes(path, bytes); !status) return status;
    const std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Cleared only after the file was read; a bad line later on leaves the quadripoles of the
    // lines before it in place.
    quadripoles.clear();
    int lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Counts blank and comment lines too, so the reported number matches the file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only a "#" in the first column marks a comment; one after leading blanks reaches
        // ReadLine and fails there.
        if (line.find_first_not_of(" \t") == std::string::npos || line.front() == '#') continue;
        TDesignQuadripole q;
        if (const std::string problem = ReadLine(line, electrodes, q); !problem.empty())
            return TFileStatus::Fail(path.string() + ", line " + std::to_string(lineNumber) + ": " +
                                         problem,
                                     lineNumber);
        quadripoles.push_back(q);
    }
    if (quadripoles.empty())
        return TFileStatus::Fail(path.string() + ": no quadripole in the file");
    return TFileStatus::Ok();
}
