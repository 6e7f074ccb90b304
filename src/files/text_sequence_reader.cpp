#include "text_sequence_reader.h"

#include "common/file_io.h"
#include "common/numbers.h"
#include "imported_sequence.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr int kNumberLimit = 9999999;
constexpr int kQuadripoleFields = 5;
constexpr int kCoordinateFields = 4;

// Blanks and control characters; bytes of multi-byte characters are not.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

std::size_t SkipBlanks(std::string_view line, std::size_t pos) {
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
    return pos;
}

// A field in double quotes; an unclosed quote runs to the end of the line.
std::size_t ReadQuotedField(std::string_view line, std::size_t pos, std::string& field) {
    ++pos;
    while (pos < line.size()) {
        if (line[pos] != '"') {
            field += line[pos++];
        } else if (pos + 1 < line.size() && line[pos + 1] == '"') {
            field += '"';
            pos += 2;
        } else {
            return pos + 1;
        }
    }
    return pos;
}

std::size_t ReadPlainField(std::string_view line, std::size_t pos, std::string& field) {
    const std::size_t start = pos;
    while (pos < line.size() && !IsBlank(line[pos]) && line[pos] != ',')
        ++pos;
    field.assign(line.substr(start, pos - start));
    return pos;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

bool ContainsAll(std::string_view line, std::string_view wanted) {
    return std::all_of(wanted.begin(), wanted.end(),
                       [&](char c) { return line.find(c) != std::string_view::npos; });
}

// "Rem" and other words naming the remote electrode hold an I or an R.
bool IsElectrodeField(const std::string& field) {
    if (field.find_first_of("IR") != std::string::npos) return true;
    const std::optional<int> number = ParseInteger(field);
    return number && *number < kNumberLimit;
}

bool IsQuadripoleLine(const std::string& line) {
    const std::vector<std::string> fields = SplitFields(line);
    return fields.size() >= kQuadripoleFields &&
           std::all_of(fields.begin(), fields.begin() + kQuadripoleFields, IsElectrodeField);
}

bool IsCoordinateLine(const std::string& line) {
    const std::vector<std::string> fields = SplitFields(line);
    if (fields.size() != kCoordinateFields) return false;
    const std::optional<int> number = ParseInteger(fields[0]);
    return number && *number <= kMaxElectrodeNumber;
}

// Index of the first line holding every wanted character somewhere.
std::optional<std::size_t> TitleIndex(const std::vector<std::string>& lines,
                                      std::string_view wanted) {
    const auto title = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return ContainsAll(line, wanted);
    });
    if (title == lines.end()) return std::nullopt;
    return static_cast<std::size_t>(title - lines.begin());
}

// The lines after the title while they pass the test, at most limit of them.
std::vector<std::string> DataLines(const std::vector<std::string>& lines, std::size_t title,
                                   bool (*accepted)(const std::string&), std::size_t limit) {
    std::vector<std::string> data;
    for (std::size_t i = title + 1; i < lines.size() && data.size() < limit; ++i) {
        if (!accepted(lines[i])) break;
        data.push_back(lines[i]);
    }
    return data;
}

// Where a line list stands in its file, for error texts.
struct TLinePlace {
    std::string File; // empty when the lines come from no file
    int FirstLine;    // line number of the list's first line
};

TFileStatus NumberError(const TLinePlace& place, std::size_t index, const std::string& field) {
    const int line = place.FirstLine + static_cast<int>(index);
    std::string text = "line " + std::to_string(line) + ": \"" + field + "\" is not a valid number";
    if (!place.File.empty()) text = place.File + ": " + text;
    return TFileStatus::Fail(text, line);
}

int IntegerOrZero(const std::vector<std::string>& fields, std::size_t index) {
    if (index >= fields.size()) return 0;
    return ParseInteger(fields[index]).value_or(0);
}

std::vector<TImportedQuadripole> ReadQuadripoles(const std::vector<std::string>& lines) {
    std::vector<TImportedQuadripole> quadripoles;
    quadripoles.reserve(lines.size());
    for (const std::string& line : lines) {
        const std::vector<std::string> f = SplitFields(line);
        quadripoles.push_back(
            {IntegerOrZero(f, 1), IntegerOrZero(f, 2), IntegerOrZero(f, 3), IntegerOrZero(f, 4)});
    }
    return quadripoles;
}

// Coordinates are stored as float32; a value beyond its range has no float.
std::optional<float> ParseCoordinate(const std::string& field) {
    const std::optional<double> value = ParseDecimal(field);
    if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*value);
}

// The first field of the line that does not read, or none.
std::optional<std::string> ReadElectrode(const std::string& line, TImportedElectrode& e) {
    std::vector<std::string> f = SplitFields(line);
    f.resize(std::max<std::size_t>(f.size(), kCoordinateFields));
    const std::optional<int> number = ParseInteger(f[0]);
    if (!number) return f[0];
    const std::optional<float> x = ParseCoordinate(f[1]);
    const std::optional<float> y = ParseCoordinate(f[2]);
    const std::optional<float> z = ParseCoordinate(f[3]);
    if (!x) return f[1];
    if (!y) return f[2];
    if (!z) return f[3];
    e = {*number, *x, *y, *z};
    return std::nullopt;
}

TFileStatus ReadSections(TSequence& s, const std::vector<std::string>& quadripoleLines,
                         const std::vector<std::string>& coordinateLines,
                         const TLinePlace& coordinatePlace) {
    std::vector<TImportedElectrode> electrodes(coordinateLines.size());
    for (std::size_t i = 0; i < coordinateLines.size(); ++i)
        if (std::optional<std::string> bad = ReadElectrode(coordinateLines[i], electrodes[i]))
            return NumberError(coordinatePlace, i, *bad);
    BuildImportedSequence(s, electrodes, ReadQuadripoles(quadripoleLines));
    return TFileStatus::Ok();
}

} // namespace

std::vector<std::string> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t pos = SkipBlanks(line, 0);
    while (pos < line.size()) {
        std::string field;
        pos =
            line[pos] == '"' ? ReadQuotedField(line, pos, field) : ReadPlainField(line, pos, field);
        fields.push_back(std::move(field));
        pos = SkipBlanks(line, pos);
        if (pos < line.size() && line[pos] == ',') pos = SkipBlanks(line, pos + 1);
    }
    return fields;
}

TFileStatus ImportTextSequence(const std::filesystem::path& path, TSequence& s) {
    std::vector<std::byte> bytes;
    if (TFileStatus status = ReadFileBytes(path, bytes); !status) return status;
    const std::vector<std::string> lines =
        SplitLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));

    const std::optional<std::size_t> quadripoleTitle = TitleIndex(lines, "#ABMN");
    if (!quadripoleTitle) return TFileStatus::Fail(kQuadripoleFileError);
    const std::vector<std::string> quadripoleLines =
        DataLines(lines, *quadripoleTitle, IsQuadripoleLine, kMaxQuadripoles);

    const std::optional<std::size_t> coordinateTitle = TitleIndex(lines, "XYZ");
    if (coordinateTitle && lines[*coordinateTitle].find('#') == std::string::npos)
        return TFileStatus::Fail(kCoordinateFileError);
    const std::vector<std::string> coordinateLines =
        coordinateTitle ? DataLines(lines, *coordinateTitle, IsCoordinateLine, lines.size())
                        : std::vector<std::string>{};

    // The coordinate data start on the line after the title, counted from 1.
    const int firstCoordinateLine = coordinateTitle ? static_cast<int>(*coordinateTitle) + 2 : 1;
    return ReadSections(s, quadripoleLines, coordinateLines, {path.string(), firstCoordinateLine});
}

TFileStatus ReadTextSequence(TSequence& s, const std::vector<std::string>& quadripoleLines,
                             const std::vector<std::string>& coordinateLines) {
    return ReadSections(s, quadripoleLines, coordinateLines, {"", 1});
}
