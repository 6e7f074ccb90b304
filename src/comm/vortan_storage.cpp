/*
 * Builds and finds the fixed-size byte image of a sequence, kept as a numbered file in a folder.
 * FillStored lays out the sequence's title, settings, counts, electrode table and quadripole table
 * at fixed offsets. SameAsStored compares an image with a sequence on its name, counts, listed
 * electrodes and quadripoles. FindOrStoreImage tries numbers from 1 upward. Examine classifies
 * each candidate name as free, matching or taken, and Store writes a new image under the first
 * free number unless an earlier file already matches. Folder, read and write errors leave as
 * TStoredImageError naming the path, and DiscardNewImage removes only a file made in this call.
 */
#include "vortan_storage.h"

#include "common/file_io.h"
#include "files/file_names.h"
#include "model/texts.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The stored image holds the record's own fields and table entries byte for
// byte, as the program that reads it expects them on its little-endian host.
static_assert(std::endian::native == std::endian::little);

// The title field takes 32 bytes. FillStored writes at most 31 of them into a zeroed image, so a
// zero byte always ends the stored name within the field.
constexpr std::size_t kNameSize = 32;
// The settings slots step by 4 bytes from 32 up to 68, where the electrode table begins.
constexpr std::size_t kAreaOffset = 32;
constexpr std::size_t kLineOffset = 36;
constexpr std::size_t kQMaxOffset = 40;
constexpr std::size_t kStackMinOffset = 44;
constexpr std::size_t kStackMaxOffset = 48;
constexpr std::size_t kTimeOffset = 52;
constexpr std::size_t kModeOffset = 56;
constexpr std::size_t kVmnRangeOffset = 60;
constexpr std::size_t kArrayTypeOffset = 64;
constexpr std::size_t kNbElectrodeOffset = 68;
constexpr std::size_t kElectrodesOffset = 72;
// 4152 = 72 + 255 entries, so the static_assert below requires sizeof(TElectrode) to be 16.
// Likewise 22156 - 4156 = 18000 spread over 1500 quadripoles requires 12 bytes each.
constexpr std::size_t kNbQuadripoleOffset = 4152;
constexpr std::size_t kQuadripolesOffset = 4156;
static_assert(kElectrodesOffset + kStoredElectrodes * sizeof(TElectrode) == kNbQuadripoleOffset);
static_assert(kQuadripolesOffset + kStoredQuadripoles * sizeof(TQuadripole) == kVortanStorageSize);

// Only the first 8 title characters go into a file name. Titles that share them are told apart by
// the counts and the number.
constexpr std::size_t kFileTitleLength = 8;
constexpr const char* kExtension = ".ele";

// Copies the raw bytes of the fields at offset. The static_asserts keep both whole tables inside
// the image.
template <typename Field>
void PutAt(TVortanStorage& image, std::size_t offset, std::span<const Field> fields) {
    std::memcpy(image.data() + offset, fields.data(), fields.size_bytes());
}

template <typename Field>
void PutAt(TVortanStorage& image, std::size_t offset, const Field& field) {
    PutAt(image, offset, std::span(&field, 1));
}

// memcpy rather than a pointer cast, so a field at an offset not aligned for Field is still read
// correctly.
template <typename Field> Field FieldAt(const TVortanStorage& image, std::size_t offset) {
    Field field;
    std::memcpy(&field, image.data() + offset, sizeof field);
    return field;
}

// The name ends at the first zero byte, or after 32 bytes if there is none.
std::string StoredName(const TVortanStorage& image) {
    const auto* name = reinterpret_cast<const char*>(image.data());
    return std::string(name, std::find(name, name + kNameSize, '\0'));
}

bool SameCounts(const TVortanStorage& image, const TSequence& s) {
    return FieldAt<int32_t>(image, kArrayTypeOffset) == s.ArrayType &&
           FieldAt<int32_t>(image, kNbElectrodeOffset) == s.NbElectrode &&
           FieldAt<int32_t>(image, kNbQuadripoleOffset) == s.NbQuadripole;
}

// Byte for byte: an electrode is only the same when its stored entry is.
bool SameListedElectrodes(const TVortanStorage& image, const TSequence& s) {
    for (int e = 0; e < kStoredElectrodes; ++e) {
        // Unlisted electrodes are skipped, so their stored bytes may differ without breaking the
        // match.
        if (!s.Electrodes[e].IsListed()) continue;
        const auto stored = FieldAt<TElectrode>(image, kElectrodesOffset + e * sizeof(TElectrode));
        if (std::memcmp(&stored, &s.Electrodes[e], sizeof stored) != 0) return false;
    }
    return true;
}

bool SameQuadripoles(const TVortanStorage& image, const TSequence& s) {
    // A negative count compares nothing, and a count over 1500 is capped, so a damaged count
    // cannot read past the table.
    const int count = std::clamp(s.NbQuadripole, 0, kStoredQuadripoles);
    for (int i = 0; i < count; ++i) {
        const auto stored =
            FieldAt<TQuadripole>(image, kQuadripolesOffset + i * sizeof(TQuadripole));
        if (!SameQuadripole(stored, s.Quadripoles[i])) return false;
    }
    return true;
}

// The message reads: what "path": reason.
[[noreturn]] void Fail(const std::string& what, const fs::path& path, const std::string& reason) {
    throw TStoredImageError(what + " \"" + path.string() + "\": " + reason);
}

void RequireFolder(const fs::path& folder) {
    std::error_code error;
    // Any failure to query the folder gives the system's reason. Anything that is not a directory
    // is refused.
    const fs::file_status status = fs::status(folder, error);
    if (error) Fail("Cannot use the folder", folder, error.message());
    if (!fs::is_directory(status)) Fail("Cannot use the folder", folder, "not a folder");
}

enum class TCandidate { Free, Matches, Taken };

TCandidate Examine(const fs::path& path, const TSequence& s) {
    std::error_code error;
    // Not following links: a dangling link still takes its number.
    if (fs::symlink_status(path, error).type() == fs::file_type::not_found) return TCandidate::Free;
    if (error) Fail("Cannot examine", path, error.message());
    // Anything other than a regular file blocks its number without being read, such as a folder or
    // a link that leads nowhere readable.
    if (!fs::is_regular_file(path, error)) return TCandidate::Taken;
    std::vector<std::byte> bytes;
    // A read failure ends the whole search rather than skipping the number, so an unreadable file
    // is never passed over or overwritten.
    if (const TFileStatus read = ReadFileBytes(path, bytes); !read)
        throw TStoredImageError(read.Error());
    // A file of another size cannot hold this layout, so it only occupies its number.
    if (bytes.size() != kVortanStorageSize) return TCandidate::Taken;
    TVortanStorage image;
    std::memcpy(image.data(), bytes.data(), image.size());
    return SameAsStored(image, s) ? TCandidate::Matches : TCandidate::Taken;
}

// Fills a fresh image and writes it through a temporary file renamed into place. A failed write
// therefore leaves no partial image under the number.
void Store(const fs::path& path, const TSequence& s) {
    TVortanStorage image;
    FillStored(image, s);
    if (const TFileStatus written = WriteFileAtomically(path, std::as_bytes(std::span(image)));
        !written)
        throw TStoredImageError(written.Error());
}

} // namespace

bool SameAsStored(const TVortanStorage& image, const TSequence& s) {
    // The checks run in this order and stop at the first difference.
    return StoredName(image) == s.Title() && SameCounts(image, s) &&
           SameListedElectrodes(image, s) && SameQuadripoles(image, s);
}

void FillStored(TVortanStorage& image, const TSequence& s) {
    // Zeroing first means every byte not written below stays zero, including the name's
    // terminator.
    image.fill(0);
    const std::string name = s.Title().substr(0, kNameSize - 1);
    PutAt(image, 0, std::span(name.data(), name.size()));
    PutAt(image, kAreaOffset, s.Area);
    PutAt(image, kLineOffset, s.Line);
    PutAt(image, kQMaxOffset, s.QMax);
    PutAt(image, kStackMinOffset, s.StackMin);
    PutAt(image, kStackMaxOffset, s.StackMax);
    PutAt(image, kTimeOffset, s.Time);
    PutAt(image, kModeOffset, s.Mode);
    PutAt(image, kVmnRangeOffset, s.VmnRange);
    PutAt(image, kArrayTypeOffset, s.ArrayType);
    PutAt(image, kNbElectrodeOffset, s.NbElectrode);
    // Both whole tables go in, all 255 electrodes and 1500 quadripoles, whatever the counts say.
    PutAt(image, kElectrodesOffset, std::span(s.Electrodes, kStoredElectrodes));
    PutAt(image, kNbQuadripoleOffset, s.NbQuadripole);
    PutAt(image, kQuadripolesOffset, std::span(s.Quadripoles, kStoredQuadripoles));
}

std::string StoredImageName(const TSequence& s, int number) {
    // Example: title "PROFILE12", 48 electrodes, 601 quadripoles, number 2 gives the stem
    // "PROFILE1_E48_Q601_#2".
    const std::string stem = s.Title().substr(0, kFileTitleLength) + "_E" +
                             std::to_string(s.NbElectrode) + "_Q" + std::to_string(s.NbQuadripole) +
                             "_#" + std::to_string(number);
    // The extension's dot is the last one, so the title keeps its own dots,
    // and the rule of sequence file names keeps the name inside the folder.
    return SequenceFileName(stem + kExtension, kExtension);
}

TStoredImage FindOrStoreImage(const fs::path& vortanFolder, const TSequence& s) {
    RequireFolder(vortanFolder);
    // There is no upper limit. The loop ends only by returning or by a TStoredImageError from
    // Examine or Store.
    for (int number = 1;; ++number) {
        const fs::path path = vortanFolder / StoredImageName(s, number);
        switch (Examine(path, s)) {
        case TCandidate::Matches:
            // An earlier matching file is reused and marked not created, so DiscardNewImage leaves
            // it in place.
            return {number, path, false};
        case TCandidate::Free:
            Store(path, s);
            return {number, path, true};
        case TCandidate::Taken:
            break;
        }
    }
}

std::string DiscardNewImage(const TStoredImage& image) {
    // Only an image made by FindOrStoreImage is removed. A removal error comes back as text rather
    // than being thrown.
    if (!image.Created) return {};
    std::error_code error;
    fs::remove(image.Path, error);
    if (!error) return {};
    return "Cannot remove \"" + image.Path.string() + "\": " + error.message();
}

std::string StoredImageMessage(const fs::path& imagePath) {
    // The path is framed by a quote and a space on each side, then followed by
    // kStoredImageRequired, which starts with its own space.
    return "\" " + imagePath.string() + " \" " + kStoredImageRequired;
}
