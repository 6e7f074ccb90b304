#include "text_sequence_reader.h"

#include "common/display_text.h"
#include "common/file_io.h"
#include "common/numbers.h"
#include "common/split_fields.h"
#include "imported_sequence.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr int kNumberLimit = 9999999;
constexpr int kQuadripoleFields = 5;
constexpr int kCoordinateFields = 4;

// Lines end with CR LF, LF or a lone CR.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        lines.emplace_back(text.substr(0, end));
        const bool crLf = text.substr(end).starts_with("\r\n");
        text.remove_prefix(std::min(end + (crLf ? 2 : 1), text.size()));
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

// The first of the five leading fields that is no electrode field, or none.
std::optional<std::size_t> BadQuadripoleField(const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < kQuadripoleFields; ++i)
        if (!IsElectrodeField(fields[i])) return i;
    return std::nullopt;
}

// A number and at least four more fields: the line is meant as a quadripole,
// so a field of it that does not read is a mistake, not the section's end.
bool StartsAsQuadripoleLine(const std::vector<std::string>& fields) {
    return fields.size() >= kQuadripoleFields && ParseDecimal(fields[0]).has_value();
}

bool IsQuadripoleLine(const std::vector<std::string>& fields) {
    return fields.size() >= kQuadripoleFields && !BadQuadripoleField(fields);
}

bool IsCoordinateLine(const std::string& line) {
    const std::vector<std::string> fields = SplitFields(line, TNulByte::Separates);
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

// Where a line list stands in its file, for error texts.
struct TLinePlace {
    std::string File; // empty when the lines come from no file
    int FirstLine;    // line number of the list's first line
};

TFileStatus LineError(const TLinePlace& place, std::size_t index, const std::string& problem) {
    const int line = place.FirstLine + static_cast<int>(index);
    std::string text = "line " + std::to_string(line) + ": " + problem;
    if (!place.File.empty()) text = place.File + ": " + text;
    return TFileStatus::Fail(text, line);
}

TFileStatus NumberError(const TLinePlace& place, std::size_t index, const std::string& field) {
    return LineError(place, index, "\"" + DisplayText(field) + "\" is not a valid number");
}

// The coordinate lines after the title while they pass the section's test.
std::vector<std::string> CoordinateLines(const std::vector<std::string>& lines, std::size_t title) {
    std::vector<std::string> data;
    for (std::size_t i = title + 1; i < lines.size() && IsCoordinateLine(lines[i]); ++i)
        data.push_back(lines[i]);
    return data;
}

// The quadripole lines after the title, up to the first line that plainly
// ends the section (a title, a blank or a text line). A line meant as a
// quadripole with a field that does not read, or more quadripoles than a
// sequence holds, is an error rather than lines silently left out.
TFileStatus QuadripoleLines(const std::vector<std::string>& lines, std::size_t title,
                            const std::string& file, std::vector<std::string>& data) {
    const TLinePlace place{file, static_cast<int>(title) + 2};
    for (std::size_t i = title + 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = SplitFields(lines[i], TNulByte::Separates);
        if (!StartsAsQuadripoleLine(fields) && !IsQuadripoleLine(fields)) break;
        if (const std::optional<std::size_t> bad = BadQuadripoleField(fields))
            return LineError(place, data.size(),
                             "\"" + DisplayText(fields[*bad]) + "\" does not read as " +
                                 (*bad == 0 ? "a quadripole number" : "an electrode number"));
        if (data.size() == kMaxQuadripoles)
            return LineError(place, data.size(),
                             "a sequence holds at most " + std::to_string(kMaxQuadripoles) +
                                 " quadripoles");
        data.push_back(lines[i]);
    }
    if (data.empty())
        return TFileStatus::Fail(file + ": " + kQuadripoleFileError +
                                 ": no quadripole follows the title on line " +
                                 std::to_string(title + 1));
    return TFileStatus::Ok();
}

int IntegerOrZero(const std::vector<std::string>& fields, std::size_t index) {
    if (index >= fields.size()) return 0;
    return ParseInteger(fields[index]).value_or(0);
}

std::vector<TImportedQuadripole> ReadQuadripoles(const std::vector<std::string>& lines) {
    std::vector<TImportedQuadripole> quadripoles;
    quadripoles.reserve(lines.size());
    for (const std::string& line : lines) {
        const std::vector<std::string> f = SplitFields(line, TNulByte::Separates);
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
    std::vector<std::string> f = SplitFields(line, TNulByte::Separates);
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
                         const TLinePlace& quadripolePlace,
                         const std::vector<std::string>& coordinateLines,
                         const TLinePlace& coordinatePlace) {
    std::vector<TImportedElectrode> electrodes(coordinateLines.size());
    for (std::size_t i = 0; i < coordinateLines.size(); ++i)
        if (std::optional<std::string> bad = ReadElectrode(coordinateLines[i], electrodes[i]))
            return NumberError(coordinatePlace, i, *bad);
    const std::vector<TImportedQuadripole> quadripoles = ReadQuadripoles(quadripoleLines);
    // A quadripole naming an electrode without coordinates would reach the
    // instrument and the exports pointing at nothing.
    if (const auto unplaced = FindUnplacedElectrode(quadripoles, electrodes))
        return LineError(quadripolePlace, unplaced->Quadripole,
                         "the quadripole names electrode " + std::to_string(unplaced->Electrode) +
                             ", which the electrode section does not hold");
    BuildImportedSequence(s, electrodes, quadripoles);
    return TFileStatus::Ok();
}

// The line index of the coordinate title; fails saying what is missing.
TFileStatus CoordinateTitle(const std::vector<std::string>& lines, const std::string& file,
                            std::size_t& title) {
    const std::optional<std::size_t> found = TitleIndex(lines, "XYZ");
    if (!found)
        return TFileStatus::Fail(file + ": " + kCoordinateFileError +
                                 ": no electrode section (no line holds #, X, Y and Z)");
    if (lines[*found].find('#') == std::string::npos)
        return LineError({file, 1}, *found,
                         std::string(kCoordinateFileError) +
                             ": the first line holding X, Y and Z has no \"#\"");
    title = *found;
    return TFileStatus::Ok();
}

} // namespace

TFileStatus ImportTextSequence(const std::filesystem::path& path, TSequence& s) {
    std::vector<std::byte> bytes;
    if (TFileStatus status = ReadFileBytes(path, bytes); !status) return status;
    const std::vector<std::string> lines =
        SplitLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    const std::string file = path.string();

    const std::optional<std::size_t> quadripoleTitle = TitleIndex(lines, "#ABMN");
    if (!quadripoleTitle)
        return TFileStatus::Fail(file + ": " + kQuadripoleFileError +
                                 ": no quadripole section (no line holds #, A, B, M and N)");
    std::vector<std::string> quadripoleLines;
    if (TFileStatus status = QuadripoleLines(lines, *quadripoleTitle, file, quadripoleLines);
        !status)
        return status;

    std::size_t coordinateTitle = 0;
    if (TFileStatus status = CoordinateTitle(lines, file, coordinateTitle); !status) return status;

    // Data start on the line after their title; lines count from 1.
    auto after = [&](std::size_t title) { return TLinePlace{file, static_cast<int>(title) + 2}; };
    return ReadSections(s, quadripoleLines, after(*quadripoleTitle),
                        CoordinateLines(lines, coordinateTitle), after(coordinateTitle));
}

bool IsSectionError(const TFileStatus& status) {
    const std::string& error = status.Error();
    return error.find(kQuadripoleFileError) != std::string::npos ||
           error.find(kCoordinateFileError) != std::string::npos;
}

TFileStatus ReadTextSequence(TSequence& s, const std::vector<std::string>& quadripoleLines,
                             const std::vector<std::string>& coordinateLines) {
    return ReadSections(s, quadripoleLines, {"", 1}, coordinateLines, {"", 1});
}
