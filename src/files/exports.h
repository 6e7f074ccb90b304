#pragma once

#include "common/file_status.h"
#include "common/messages.h"
#include "model/sequence.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kConfigurationImageSize = 25036;

// The description block that heads a spreadsheet export: key, separator, value.
std::vector<std::string> DescriptionLines(const TSequence& s, std::string_view separator);

// The 25036-byte ".cfg" image of the processing-package export.
std::vector<std::byte> ConfigurationImage(const TSequence& s);

// Creates the target folder of an export when missing. False after telling
// "Please create new directory" (it still does not exist) or showing
// "Directory Error" (it could not be made); the caller offers the chooser again.
bool PrepareExportDirectory(const std::filesystem::path& folder, TMessages& messages);

// One file of an export, written on its own, so that a long export can say
// which file it is at and stop between two files, each of them complete.
// It refers to the sequence, which must outlive it.
struct TExportFile {
    std::string Name;
    std::function<TFileStatus(const std::filesystem::path& path)> Write;
};

// The files of one sequence's export, in writing order.
std::vector<TExportFile> SpreadsheetFiles(const TSequence& s, std::string_view stem,
                                          std::string_view separator);
std::vector<TExportFile> DexlanFiles(const TSequence& s, std::string_view stem);
// STEM.ohm in the unified data format.
std::vector<TExportFile> UnifiedDataFiles(const TSequence& s, std::string_view stem);

// Writes STEM.txt: description, electrode and quadripole sections.
TFileStatus ExportSpreadsheet(const TSequence& s, const std::filesystem::path& folder,
                              std::string_view stem, std::string_view separator);
// Writes STEM_Quad.txt, STEM_Coor.txt and STEM.cfg, stopping at the first
// that cannot be written.
TFileStatus ExportDexlan(const TSequence& s, const std::filesystem::path& folder,
                         std::string_view stem);
// The legacy file with the chosen sequences written into it, the first
// replacing its contents and the others appended, built in memory: a
// refused sequence leaves the file on disk as it was.
TFileStatus LegacyExportImage(const std::vector<const TSequence*>& sequences,
                              const std::filesystem::path& legacyFile,
                              std::vector<std::byte>& image);
// The same, written over the legacy file.
TFileStatus ExportLegacy(const std::vector<const TSequence*>& sequences,
                         const std::filesystem::path& legacyFile);
