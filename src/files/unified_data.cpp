/*
 * Converts a sequence to and from a text format of two counted blocks. The first is an electrode
 * count, an "# x y z" comment and one coordinate line per electrode; the second is a data count,
 * an "# a b m n" comment and one line of four electrode list indices per quadripole; a zero
 * topography count ends the file. Writing numbers the listed electrodes 1, 2, … in slot order,
 * with 0 for the remote electrode. Reading steps through TUnifiedText, TUnifiedReader checks each
 * count and value, and the record is built only once both blocks have read.
 */
#include "unified_data.h"

#include "common/display_text.h"
#include "common/file_io.h"
#include "common/numbers.h"
#include "files/imported_sequence.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// The list index written for electrode 0, the remote; a read index of 0 is stored as it is.
constexpr int kRemoteIndex = 0;
constexpr std::array<std::string_view, 3> kElectrodeColumns = {"x", "y", "z"};
constexpr std::array<std::string_view, 4> kDataColumns = {"a", "b", "m", "n"};
constexpr std::string_view kBlanks = " \t\r\v\f";

// The two blocks of the file as error messages name them, with the most
// entries the record's tables hold.
struct TBlock {
    const char* Singular;
    const char* Plural;
    int Limit;
};
constexpr TBlock kElectrodeBlock = {"electrode", "electrodes", kMaxElectrodeNumber};
constexpr TBlock kDataBlock = {"data", "data", kMaxQuadripoles};

using TColumns = std::vector<int>; // position of each named column, -1 when absent

std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

// 1-based place of every listed electrode in the electrode list, 0 elsewhere.
std::vector<int> ListIndexOfSlots(const TSequence& s) {
    // Example: with slots 3 and 7 listed, index[3] is 1 and index[7] is 2, and every other entry
    // (slot 0 included) is 0, so the largest entry is the number of listed electrodes.
    std::vector<int> index(kElectrodeSlots, 0);
    int next = 1;
    for (int slot = 1; slot <= kMaxElectrodeNumber; ++slot)
        if (s.Electrodes[slot].IsListed()) index[slot] = next++;
    return index;
}

std::optional<int> ListIndexOf(int electrode, const std::vector<int>& listIndex) {
    // Electrode 0 maps to the remote index; a number outside the slot range, or an unlisted
    // electrode, has no index.
    if (electrode == 0) return kRemoteIndex;
    if (electrode < 0 || electrode > kMaxElectrodeNumber || listIndex[electrode] == 0)
        return std::nullopt;
    return listIndex[electrode];
}

void AddElectrodeLines(const TSequence& s, int count, std::vector<std::string>& lines) {
    lines.push_back(std::to_string(count));
    lines.push_back("# x y z");
    // The slot order is the same as in ListIndexOfSlots, so the k-th coordinate line belongs to
    // list index k.
    for (int slot = 1; slot <= kMaxElectrodeNumber; ++slot) {
        const TElectrode& e = s.Electrodes[slot];
        if (e.IsListed())
            lines.push_back(ComputedDecimal(e.X) + " " + ComputedDecimal(e.Y) + " " +
                            ComputedDecimal(e.Z));
    }
}

// Number is the quadripole's position from 1 and is used only in the message. The first of A, B,
// M, N without an index fails, and no line is added. Example: A=3, B=7, M=N=0 with slots 3 and 7
// listed gives "1 2 0 0".
TFileStatus AddDataLine(const TQuadripole& q, int number, const std::vector<int>& listIndex,
                        std::vector<std::string>& lines) {
    std::string line;
    for (int electrode : {q.A, q.B, q.M, q.N}) {
        const std::optional<int> index = ListIndexOf(electrode, listIndex);
        if (!index)
            return TFileStatus::Fail("quadripole " + std::to_string(number) + " names electrode " +
                                     std::to_string(electrode) +
                                     ", which is not an electrode of the sequence");
        line += (line.empty() ? "" : " ") + std::to_string(*index);
    }
    lines.push_back(line);
    return TFileStatus::Ok();
}

// ---- reading

struct TEntry {
    int Line;
    std::vector<std::string_view> Fields;
};

// Example: " 1.5\t2 \r" gives "1.5" and "2". CR counts as a blank, so lines split on LF alone
// still read correctly in CR LF files.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    for (std::size_t start = text.find_first_not_of(kBlanks); start != std::string_view::npos;) {
        const std::size_t end = std::min(text.find_first_of(kBlanks, start), text.size());
        words.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(kBlanks, end);
    }
    return words;
}

// The file as entries (lines holding values) and the comments between them.
class TUnifiedText {
public:
    // The lines are views into the given text, which must outlive the object. A final line end
    // adds no empty line.
    explicit TUnifiedText(std::string_view text) {
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            lines_.push_back(text.substr(start, end - start));
            start = end + 1;
        }
    }

    int LineCount() const { return static_cast<int>(lines_.size()); }

    // Skips blank and comment lines; returns the comments without their "#".
    std::vector<std::string_view> SkipComments() {
        std::vector<std::string_view> comments;
        for (; next_ < lines_.size(); ++next_) {
            const std::string_view line = lines_[next_];
            const std::size_t first = line.find_first_not_of(kBlanks);
            if (first == std::string_view::npos) continue;
            // The first line whose first non-blank character is not "#" is an entry; next_ is left
            // on it.
            if (line[first] != '#') break;
            comments.push_back(line.substr(first + 1));
        }
        return comments;
    }

    // The next entry's values, a trailing comment left out; none at the end.
    std::optional<TEntry> NextEntry() {
        SkipComments();
        // At the end of the lines the position stays put, so every later call also returns none.
        if (next_ == lines_.size()) return std::nullopt;
        const std::string_view line = lines_[next_++];
        // next_ has already moved on, so it equals the 1-based number of the line just taken.
        // Everything from the first "#" is dropped: "1 2 # top" gives "1" and "2".
        return TEntry{static_cast<int>(next_), Words(line.substr(0, line.find('#')))};
    }

private:
    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;
};

std::string ColumnName(std::string_view word) {
    // Keeps the part before "/", lowercased, so a unit after the name is ignored: "X/m" gives "x".
    std::string name(word.substr(0, word.find('/')));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

template <std::size_t Count>
TColumns ColumnPositions(std::string_view header,
                         const std::array<std::string_view, Count>& names) {
    const std::vector<std::string_view> words = Words(header);
    TColumns positions(Count, -1);
    for (std::size_t w = 0; w < words.size(); ++w) {
        const auto named = std::find(names.begin(), names.end(), ColumnName(words[w]));
        // The first word naming a column wins; later repeats and unknown words are ignored.
        if (named != names.end() && positions[named - names.begin()] < 0)
            positions[named - names.begin()] = static_cast<int>(w);
    }
    return positions;
}

// The columns named by the first comment that names the required ones
// (the leading `required` names), else the names in their usual order.
template <std::size_t Count>
TColumns ChooseColumns(const std::vector<std::string_view>& comments,
                       const std::array<std::string_view, Count>& names, std::size_t required) {
    // Comments are tried in file order. Example: for electrodes only "x" is required, so "# x z"
    // gives x at 0, y absent (-1) and z at 1.
    for (std::string_view comment : comments) {
        const TColumns positions = ColumnPositions(comment, names);
        if (std::all_of(positions.begin(), positions.begin() + required,
                        [](int p) { return p >= 0; }))
            return positions;
    }
    // When no comment names the required columns, column i is field i.
    TColumns usual(Count);
    for (std::size_t i = 0; i < Count; ++i)
        usual[i] = static_cast<int>(i);
    return usual;
}

class TUnifiedReader {
public:
    TUnifiedReader(const fs::path& path, std::string_view text) : path_(path), text_(text) {}

    TFileStatus Read(std::vector<TImportedElectrode>& electrodes,
                     std::vector<TImportedQuadripole>& quadripoles) {
        // Electrodes are read first because their count bounds the data's electrode indices; the
        // first failure ends the read.
        if (TFileStatus status = ReadElectrodes(electrodes); !status) return status;
        return ReadData(static_cast<int>(electrodes.size()), quadripoles);
    }

private:
    TFileStatus LineError(int line, const std::string& what) const {
        // An empty file has no line to name.
        const std::string where = line > 0 ? ", line " + std::to_string(line) : "";
        return TFileStatus::Fail(Quoted(path_) + where + ": " + what, line);
    }

    TFileStatus ReadCount(const TBlock& block, int& count, int& line) {
        const std::optional<TEntry> entry = text_.NextEntry();
        // Without an entry the error names the file's last line, or no line at all for an empty
        // file.
        line = entry ? entry->Line : text_.LineCount();
        const std::string countName = std::string(block.Singular) + " count";
        if (!entry) return LineError(line, "the file ends before the " + countName);
        const std::optional<int> value =
            entry->Fields.size() == 1 ? ParseInteger(entry->Fields[0]) : std::nullopt;
        if (!value || *value < 0)
            return LineError(line, "the " + countName + " should be a whole number of 0 or more");
        if (*value > block.Limit)
            return LineError(line, std::to_string(*value) + " " + block.Plural +
                                       " are more than the " + std::to_string(block.Limit) +
                                       " a sequence holds");
        count = *value;
        return TFileStatus::Ok();
    }

    // The entry's value in the column, or an error naming the column.
    TFileStatus FieldOf(const TEntry& entry, int position, std::string_view column,
                        std::string_view& field) const {
        // A position comes from the column choice and may lie beyond the end of a short line; the
        // message counts columns from 1.
        if (position >= static_cast<int>(entry.Fields.size()))
            return LineError(entry.Line, "no value in column " + std::to_string(position + 1) +
                                             " (" + std::string(column) + ")");
        field = entry.Fields[position];
        return TFileStatus::Ok();
    }

    TFileStatus CoordinateOf(const TEntry& entry, int position, std::string_view column,
                             float& value) const {
        value = 0;
        // A column that the header comment does not name reads as 0.
        if (position < 0) return TFileStatus::Ok();
        std::string_view field;
        if (TFileStatus status = FieldOf(entry, position, column, field); !status) return status;
        const std::optional<double> number = ParseDecimal(field);
        // A value beyond float's range has no float and is refused like unreadable text.
        if (!number || std::fabs(*number) > std::numeric_limits<float>::max())
            return LineError(entry.Line, "\"" + DisplayText(field) + "\" does not read as " +
                                             std::string(column));
        value = static_cast<float>(*number);
        return TFileStatus::Ok();
    }

    TFileStatus ElectrodeIndexOf(const TEntry& entry, int position, std::string_view column,
                                 int electrodeCount, int& index) const {
        std::string_view field;
        if (TFileStatus status = FieldOf(entry, position, column, field); !status) return status;
        const std::optional<int> number = ParseInteger(field);
        // Indices run from 0 (remote) to the electrode count; with 10 electrodes, 10 passes and 11
        // fails.
        if (!number || *number < 0)
            return LineError(entry.Line,
                             "\"" + DisplayText(field) + "\" does not read as an electrode index");
        if (*number > electrodeCount)
            return LineError(entry.Line, "electrode index " + std::to_string(*number) +
                                             " is above the " + std::to_string(electrodeCount) +
                                             " electrodes");
        index = *number;
        return TFileStatus::Ok();
    }

    // The count's entries, or an error at the count's line when the file
    // ends before them.
    TFileStatus ForEachEntry(int count, int countLine, const TBlock& block, auto&& read) {
        for (int i = 0; i < count; ++i) {
            const std::optional<TEntry> entry = text_.NextEntry();
            // A file that ends too soon is reported at the count's line, with the number of
            // entries it did hold.
            if (!entry)
                return LineError(countLine, std::to_string(count) + " " + block.Plural +
                                                " announced, the file ends after " +
                                                std::to_string(i));
            if (TFileStatus status = read(*entry); !status) return status;
        }
        return TFileStatus::Ok();
    }

    TFileStatus ReadElectrodes(std::vector<TImportedElectrode>& electrodes) {
        int count = 0, countLine = 0;
        if (TFileStatus status = ReadCount(kElectrodeBlock, count, countLine); !status)
            return status;
        // The comments between the count and the first entry choose the columns; any comments
        // before the count were already skipped by ReadCount.
        const TColumns columns = ChooseColumns(text_.SkipComments(), kElectrodeColumns, 1);
        return ForEachEntry(count, countLine, kElectrodeBlock, [&](const TEntry& entry) {
            // Each electrode is numbered by its position in the block from 1, which is the list
            // index the data lines refer to.
            TImportedElectrode e{static_cast<int>(electrodes.size()) + 1, 0, 0, 0};
            float* values[] = {&e.X, &e.Y, &e.Z};
            for (std::size_t c = 0; c < kElectrodeColumns.size(); ++c)
                if (TFileStatus status =
                        CoordinateOf(entry, columns[c], kElectrodeColumns[c], *values[c]);
                    !status)
                    return status;
            electrodes.push_back(e);
            return TFileStatus::Ok();
        });
    }

    TFileStatus ReadData(int electrodeCount, std::vector<TImportedQuadripole>& quadripoles) {
        int count = 0, countLine = 0;
        if (TFileStatus status = ReadCount(kDataBlock, count, countLine); !status) return status;
        // A header comment is used only when it names all four of a, b, m and n.
        const TColumns columns = ChooseColumns(text_.SkipComments(), kDataColumns, 4);
        return ForEachEntry(count, countLine, kDataBlock, [&](const TEntry& entry) {
            TImportedQuadripole q{};
            int* values[] = {&q.A, &q.B, &q.M, &q.N};
            for (std::size_t c = 0; c < kDataColumns.size(); ++c)
                if (TFileStatus status = ElectrodeIndexOf(entry, columns[c], kDataColumns[c],
                                                          electrodeCount, *values[c]);
                    !status)
                    return status;
            quadripoles.push_back(q);
            return TFileStatus::Ok();
        });
    }

    // A reference, so the reader must not outlive the path it was built with; in ReadUnifiedData
    // both live only for one statement.
    const fs::path& path_;
    TUnifiedText text_;
};

} // namespace

TFileStatus UnifiedDataLines(const TSequence& s, std::vector<std::string>& lines) {
    // On failure, lines keeps what was added up to the bad quadripole.
    lines.clear();
    const std::vector<int> listIndex = ListIndexOfSlots(s);
    // The largest list index is the number of listed electrodes, or 0 when none is listed.
    const int listed = *std::max_element(listIndex.begin(), listIndex.end());
    AddElectrodeLines(s, listed, lines);
    // A damaged image may hold any count; only table entries are written.
    const int count = std::clamp(s.NbQuadripole, 0, kMaxQuadripoles);
    lines.push_back(std::to_string(count));
    lines.push_back("# a b m n");
    for (int i = 0; i < count; ++i)
        if (TFileStatus status = AddDataLine(s.Quadripoles[i], i + 1, listIndex, lines); !status)
            return status;
    lines.push_back("0"); // no topography
    return TFileStatus::Ok();
}

TFileStatus WriteUnifiedData(const TSequence& s, const fs::path& path) {
    std::vector<std::string> lines;
    // A quadripole that names an unlisted electrode stops the write before any file is touched.
    if (TFileStatus status = UnifiedDataLines(s, lines); !status)
        return TFileStatus::Fail("Cannot write " + Quoted(path) + ": " + status.Error());
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return WriteFileAtomically(path, std::as_bytes(std::span(text)));
}

TFileStatus ReadUnifiedData(const fs::path& path, TSequence& s) {
    std::vector<std::byte> bytes;
    if (TFileStatus status = ReadFileBytes(path, bytes); !status) return status;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<TImportedElectrode> electrodes;
    std::vector<TImportedQuadripole> quadripoles;
    // The reader works on views into bytes, which lives until this function returns. The record
    // changes only after both blocks have read, so a failure leaves it as it was.
    if (TFileStatus status = TUnifiedReader(path, text).Read(electrodes, quadripoles); !status)
        return status;
    BuildImportedSequence(s, electrodes, quadripoles);
    return TFileStatus::Ok();
}
