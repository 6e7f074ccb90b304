/*
 * Writes a sequence out in several forms: a spreadsheet text file, the three DexlanFiles
 * (quadripoles, coordinates and a binary configuration image), a unified data file, and a legacy
 * file that gathers several sequences. Each form is first described as a list of TExportFile, a
 * name paired with a writer, and WriteAll runs these writers into a folder in order. Text files go
 * through WriteLines, and binary images go straight to WriteFileAtomically. PrepareExportDirectory
 * creates the target folder when it is missing and refuses a path that is not a directory.
 */
#include "exports.h"

#include "common/file_io.h"
#include "common/numbers.h"
#include "files/legacy_sequence.h"
#include "files/sequence_set.h"
#include "files/text_sequence_writer.h"
#include "files/unified_data.h"
#include "files/value_codes.h"
#include "model/texts.h"

#include <cstdint>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDexlanSeparator = "   ";
constexpr std::string_view kConfigurationText = "Vortan Configuration Created by ORDANIX";
constexpr std::size_t kConfigurationTextOffset = 12;
// The array type is copied raw at byte 8 and the text at byte 12, so a type of more than four
// bytes would reach into the text.
constexpr std::size_t kArrayTypeOffset = 8;

std::string KeyValue(std::string_view key, std::string_view separator, std::string_view value) {
    return std::string(key) + std::string(separator) + std::string(value);
}

std::byte LowByte(int32_t value) {
    // Only the low 8 bits are kept, after a cast to unsigned: 300 gives 44 and -1 gives 0xFF.
    return static_cast<std::byte>(static_cast<uint32_t>(value) & 0xFF);
}

TFileStatus WriteLines(const fs::path& path, const std::vector<std::string>& lines) {
    const std::string text = JoinLines(lines);
    // The text's characters are viewed as bytes, without a copy.
    return WriteFileAtomically(path, std::as_bytes(std::span(text)));
}

template <typename... Sections>
std::vector<std::string> Concatenated(std::vector<std::string> first, const Sections&... rest) {
    (first.insert(first.end(), rest.begin(), rest.end()), ...);
    return first;
}

// Stops at the first file that cannot be written.
TFileStatus WriteAll(const std::vector<TExportFile>& files, const fs::path& folder) {
    // Files written before a failure stay on disk.
    for (const TExportFile& file : files)
        if (TFileStatus status = file.Write(folder / file.Name); !status) return status;
    return TFileStatus::Ok();
}

} // namespace

std::vector<std::string> DescriptionLines(const TSequence& s, std::string_view separator) {
    const auto line = [separator](std::string_view key, std::string_view value) {
        return KeyValue(key, separator, value);
    };
    std::vector<std::string> lines = {
        line("Version", std::to_string(s.Version)),
        line("Name", s.Title()),
        line("Area", ShortestDecimal(s.Area)),
        line("Line", ShortestDecimal(s.Line)),
        line("QMax", std::to_string(s.QMax)),
        line("StackMin", std::to_string(s.StackMin)),
        line("StackMax", std::to_string(s.StackMax)),
        line("Time", std::to_string(s.Time)),
        line("Mode", ModeText(s)),
        line("Vmn Range", VmnRangeText(s)),
        line("Array Type", ArrayTypeText(s)),
    };
    // Each length adds a spacing line and then a level line, so the file holds 2 × kLengths such
    // lines between the array type and GridLineX.
    for (int length = 0; length < kLengths; ++length) {
        lines.push_back(
            line("Spacing " + std::to_string(length + 1), SpacingText(s, length, false)));
        // The key keeps its trailing space and is the same for every length.
        lines.push_back(line("Level Used ", LevelsText(s, length, separator)));
    }
    lines.push_back(line("GridLineX", std::to_string(s.GridLineX)));
    lines.push_back(line("GridLineY", std::to_string(s.GridLineY)));
    lines.push_back(line("NbElectrode", std::to_string(s.NbElectrode)));
    lines.push_back(line("NbQuadripole", std::to_string(s.NbQuadripole)));
    return lines;
}

std::vector<std::byte> ConfigurationImage(const TSequence& s) {
    // Every byte not set below stays 0, including bytes 5 to 7 and the text's terminator.
    std::vector<std::byte> image(kConfigurationImageSize, std::byte{0});
    image[0] = LowByte(s.QMax);
    image[1] = LowByte(s.StackMax);
    image[2] = LowByte(s.StackMin);
    // The time is stored as the one-byte code from SingleTimeCode, not as its value.
    image[3] = static_cast<std::byte>(SingleTimeCode(s.Time));
    image[4] = LowByte(s.VmnRange);
    // Raw bytes, in the machine's byte order.
    std::memcpy(&image[kArrayTypeOffset], &s.ArrayType, sizeof s.ArrayType);
    // The terminating NUL is already there: the image starts all zero.
    std::memcpy(&image[kConfigurationTextOffset], kConfigurationText.data(),
                kConfigurationText.size());
    return image;
}

bool PrepareExportDirectory(const fs::path& folder, TMessages& messages) {
    std::error_code error;
    // Creation is tried only when the folder is known to be absent; if the existence check itself
    // fails, its error leads straight to the error box.
    if (!fs::exists(folder, error) && !error) fs::create_directories(folder, error);
    if (error) {
        messages.ErrorBox(kDirectoryError, "");
        return false;
    }
    // A path that exists but is not a directory gets its own message instead of the error box.
    if (!fs::is_directory(folder, error)) {
        messages.Tell(kPleaseCreateNewDirectory);
        return false;
    }
    return true;
}

namespace {

// The exports name their files from the sequence's file stem
// (DistinctFileStems): STEM.txt, and STEM_Quad.txt, STEM_Coor.txt and
// STEM.cfg for the processing package.
std::string SpreadsheetFileName(std::string_view stem) {
    return std::string(stem) + ".txt";
}

std::vector<std::string> DexlanFileNames(std::string_view stem) {
    const std::string s(stem);
    return {s + "_Quad.txt", s + "_Coor.txt", s + ".cfg"};
}

} // namespace

std::vector<TExportFile> SpreadsheetFiles(const TSequence& s, std::string_view stem,
                                          std::string_view separator) {
    return {
        {SpreadsheetFileName(stem), [&s, separator = std::string(separator)](const fs::path& path) {
             // The sections are written in this order: description, electrodes, quadripoles.
             return WriteLines(path, Concatenated(DescriptionLines(s, separator),
                                                  ElectrodeLines(s, separator),
                                                  QuadripoleLines(s, separator)));
         }}};
}

std::vector<TExportFile> DexlanFiles(const TSequence& s, std::string_view stem) {
    const std::vector<std::string> names = DexlanFileNames(stem);
    // Indexes 0 to 2 follow the order of DexlanFileNames: quadripoles, coordinates, configuration.
    return {{names[0],
             [&s](const fs::path& path) {
                 return WriteLines(path, QuadripoleLines(s, kDexlanSeparator));
             }},
            {names[1],
             [&s](const fs::path& path) {
                 return WriteLines(path, ElectrodeLines(s, kDexlanSeparator));
             }},
            {names[2], [&s](const fs::path& path) {
                 // The configuration is binary and is written as is, with no line joining.
                 return WriteFileAtomically(path, ConfigurationImage(s));
             }}};
}

std::vector<TExportFile> UnifiedDataFiles(const TSequence& s, std::string_view stem) {
    return {{std::string(stem) + ".ohm",
             [&s](const fs::path& path) { return WriteUnifiedData(s, path); }}};
}

TFileStatus ExportSpreadsheet(const TSequence& s, const fs::path& folder, std::string_view stem,
                              std::string_view separator) {
    return WriteAll(SpreadsheetFiles(s, stem, separator), folder);
}

TFileStatus ExportDexlan(const TSequence& s, const fs::path& folder, std::string_view stem) {
    return WriteAll(DexlanFiles(s, stem), folder);
}

TFileStatus LegacyExportImage(const std::vector<const TSequence*>& sequences,
                              const fs::path& legacyFile, std::vector<std::byte>& image) {
    // The legacy file's current bytes are read first, and the sequences are written into that
    // image.
    if (TFileStatus status = ReadFileBytes(legacyFile, image); !status) return status;
    // The first sequence is written with append false, and every later one is appended.
    bool append = false;
    for (const TSequence* s : sequences) {
        if (TFileStatus status = WriteLegacySequence(*s, image, append, legacyFile); !status)
            return status;
        append = true;
    }
    return TFileStatus::Ok();
}

TFileStatus ExportLegacy(const std::vector<const TSequence*>& sequences,
                         const fs::path& legacyFile) {
    std::vector<std::byte> image;
    if (TFileStatus status = LegacyExportImage(sequences, legacyFile, image); !status)
        return status;
    // The file is rewritten only once every sequence has gone into the image, so a failure earlier
    // leaves it as it was.
    return WriteFileAtomically(legacyFile, image);
}
