/*
 * Reads and writes legacy sequence files. Each has a kLegacyHeaderSize-byte header opening with
 * kMagic, holding int16 record counts at 151 and 159 and a name of up to 10 bytes at 161, followed
 * by 16-byte electrode records and 14-byte quadripole records. CutLegacyFile checks the bytes and
 * cuts them into spans pointing into the caller's buffer, so that buffer must outlive the
 * TLegacyFile. Reading turns the records into imported electrodes and quadripoles for
 * BuildImportedSequence. Writing keeps the existing header, merges electrode records by stored
 * number and builds a new image with updated counts.
 */
#include "legacy_sequence.h"

#include "common/file_io.h"
#include "common/little_endian.h"
#include "imported_sequence.h"
#include "model/geometry.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using TBytes = std::span<const std::byte>;

constexpr std::string_view kMagic = "_DOC_Ordanix";
constexpr std::size_t kElectrodeCountAt = 151;
constexpr std::size_t kQuadripoleCountAt = 159;
constexpr std::size_t kNameAt = 161;
constexpr std::size_t kNameSize = 10;
constexpr std::size_t kElectrodeRecordSize = 16;
constexpr std::size_t kQuadripoleRecordSize = 14;
constexpr int16_t kRecordFlag = 1;
// Both header counts are int16, so no written file may hold more records than this.
constexpr int kMaxRecordCount = std::numeric_limits<int16_t>::max();

// A legacy file cut into its parts; the spans point into the file's bytes.
struct TLegacyFile {
    TBytes Header;
    TBytes Electrodes;
    TBytes Quadripoles;
    int ElectrodeCount = 0;
    int QuadripoleCount = 0;
};

TFileStatus Failure(const std::filesystem::path& path, const std::string& problem) {
    return TFileStatus::Fail(path.string() + ": " + problem);
}

bool HasMagic(TBytes bytes) {
    // Demanding a whole header keeps every later header read, up to the name's end at 171, within
    // the bytes.
    return bytes.size() >= kLegacyHeaderSize &&
           std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) == 0;
}

TFileStatus CutLegacyFile(const std::filesystem::path& path, TBytes bytes, TLegacyFile& file) {
    if (!HasMagic(bytes))
        return Failure(path, "not a legacy sequence file (no \"_DOC_Ordanix\" header)");
    file.Header = bytes.first(kLegacyHeaderSize);
    file.ElectrodeCount = Int16At(bytes, kElectrodeCountAt);
    file.QuadripoleCount = Int16At(bytes, kQuadripoleCountAt);
    if (file.ElectrodeCount < 0 || file.QuadripoleCount < 0)
        return Failure(path, "the header announces a negative number of records");
    // Counts are at most 32767 here, so the products cannot overflow. With 3 electrodes and 2
    // quadripoles the file needs 179 + 48 + 28 = 255 bytes. Bytes past the records are ignored and
    // are not carried into a written image.
    const std::size_t electrodeBytes = file.ElectrodeCount * kElectrodeRecordSize;
    const std::size_t quadripoleBytes = file.QuadripoleCount * kQuadripoleRecordSize;
    if (bytes.size() < kLegacyHeaderSize + electrodeBytes + quadripoleBytes)
        return Failure(path, "the file ends before the " + std::to_string(file.ElectrodeCount) +
                                 " electrode and " + std::to_string(file.QuadripoleCount) +
                                 " quadripole records its header announces");
    file.Electrodes = bytes.subspan(kLegacyHeaderSize, electrodeBytes);
    file.Quadripoles = bytes.subspan(kLegacyHeaderSize + electrodeBytes, quadripoleBytes);
    return TFileStatus::Ok();
}

TFileStatus LoadLegacyFile(const std::filesystem::path& path, std::vector<std::byte>& bytes,
                           TLegacyFile& file) {
    if (TFileStatus status = ReadFileBytes(path, bytes); !status) return status;
    return CutLegacyFile(path, bytes, file);
}

std::string NameOf(TBytes header) {
    const auto* name = reinterpret_cast<const char*>(header.data() + kNameAt);
    // A name filling all 10 bytes has no NUL and is taken whole.
    return std::string(name, std::find(name, name + kNameSize, '\0'));
}

TImportedElectrode ElectrodeAt(TBytes records, int index) {
    const TBytes r = records.subspan(index * kElectrodeRecordSize, kElectrodeRecordSize);
    // A record holds the stored number (electrode number - 1) at 0, X, Y and Z at 2, 6 and 10, and
    // a flag at 14 that reading ignores.
    return {Int16At(r, 0) + 1, Float32At(r, 2), Float32At(r, 6), Float32At(r, 10)};
}

TImportedQuadripole QuadripoleAt(TBytes records, int index) {
    const TBytes r = records.subspan(index * kQuadripoleRecordSize, kQuadripoleRecordSize);
    // The flag at 8 and the float at 10 of a quadripole record are not read.
    return {Int16At(r, 0), Int16At(r, 2), Int16At(r, 4), Int16At(r, 6)};
}

// Electrode records by stored number (electrode number - 1), which keeps
// them in number order and lets the file's and the sequence's meet.
using TElectrodeRecords = std::map<int, std::vector<std::byte>>;

std::vector<std::byte> ElectrodeRecord(int number, const TElectrode& e) {
    std::vector<std::byte> record;
    AppendInt16(record, static_cast<int16_t>(number - 1));
    AppendFloat32(record, e.X);
    AppendFloat32(record, e.Y);
    AppendFloat32(record, e.Z);
    AppendInt16(record, kRecordFlag);
    return record;
}

TElectrodeRecords FileElectrodes(const TLegacyFile& file) {
    TElectrodeRecords records;
    for (int i = 0; i < file.ElectrodeCount; ++i) {
        const TBytes r = file.Electrodes.subspan(i * kElectrodeRecordSize, kElectrodeRecordSize);
        // emplace keeps the first record of a stored number, so a later duplicate in the file is
        // dropped.
        records.emplace(Int16At(r, 0), std::vector<std::byte>(r.begin(), r.end()));
    }
    return records;
}

// Equal, or the very same bits (so that a NaN matches itself).
bool SameCoordinate(float a, float b) {
    return a == b || std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

bool SameCoordinates(TBytes a, TBytes b) {
    // Compares X, Y and Z at 2, 6 and 10. The number is already equal through the key, and the
    // flag is left out.
    for (std::size_t at = 2; at < kElectrodeRecordSize - 2; at += 4)
        if (!SameCoordinate(Float32At(a, at), Float32At(b, at))) return false;
    return true;
}

// Adds the sequence's electrodes to the records; fails naming an electrode
// the records already hold at other coordinates.
TFileStatus AddSequenceElectrodes(const std::filesystem::path& path, const TSequence& s,
                                  TElectrodeRecords& records) {
    for (int number = 1; number <= kMaxElectrodeNumber; ++number) {
        if (!s.Electrodes[number].IsListed()) continue;
        std::vector<std::byte> record = ElectrodeRecord(number, s.Electrodes[number]);
        // When the file already holds the number at the same coordinates, the file's record is
        // kept unchanged.
        const auto [held, added] = records.emplace(number - 1, record);
        if (!added && !SameCoordinates(held->second, record))
            return Failure(path, "electrode " + std::to_string(number) +
                                     " has other coordinates in the file than in sequence \"" +
                                     s.Title() + "\"; nothing was written");
    }
    return TFileStatus::Ok();
}

void AppendQuadripoleRecords(std::vector<std::byte>& image, const TSequence& s, int count) {
    for (int i = 0; i < count; ++i) {
        const TQuadripole& q = s.Quadripoles[i];
        for (int16_t number : {q.A, q.B, q.M, q.N})
            AppendInt16(image, number);
        AppendInt16(image, kRecordFlag);
        // K of coinciding electrodes may exceed any float; keep it finite.
        const long double k = GeometricFactorOf(s, q);
        const long double limit = std::numeric_limits<float>::max();
        AppendFloat32(image, static_cast<float>(std::clamp(k, -limit, limit)));
    }
}

int QuadripoleCountOf(const TSequence& s) {
    return std::clamp(s.NbQuadripole, 0, kMaxQuadripoles);
}

int QuadripoleTotal(const TLegacyFile& file, const TSequence& s, bool append) {
    return (append ? file.QuadripoleCount : 0) + QuadripoleCountOf(s);
}

std::vector<std::byte> LegacyImage(const TLegacyFile& file, const TElectrodeRecords& electrodes,
                                   const TSequence& s, bool append) {
    std::vector<std::byte> image(file.Header.begin(), file.Header.end());
    PutInt16At(image, kElectrodeCountAt, static_cast<int16_t>(electrodes.size()));
    PutInt16At(image, kQuadripoleCountAt, static_cast<int16_t>(QuadripoleTotal(file, s, append)));
    // The map yields stored numbers in ascending order, so the written electrodes come sorted,
    // with the file's and the sequence's interleaved.
    for (const auto& [number, record] : electrodes)
        image.insert(image.end(), record.begin(), record.end());
    // Appending copies the file's quadripole records byte for byte ahead of the new ones.
    if (append) image.insert(image.end(), file.Quadripoles.begin(), file.Quadripoles.end());
    AppendQuadripoleRecords(image, s, QuadripoleCountOf(s));
    return image;
}

} // namespace

TFileStatus ReadLegacySequence(const std::filesystem::path& path, TSequence& s) {
    std::vector<std::byte> bytes;
    TLegacyFile file;
    if (TFileStatus status = LoadLegacyFile(path, bytes, file); !status) return status;
    std::vector<TImportedElectrode> electrodes;
    for (int i = 0; i < file.ElectrodeCount; ++i)
        electrodes.push_back(ElectrodeAt(file.Electrodes, i));
    std::vector<TImportedQuadripole> quadripoles;
    for (int i = 0; i < std::min(file.QuadripoleCount, kMaxQuadripoles); ++i)
        quadripoles.push_back(QuadripoleAt(file.Quadripoles, i));
    // Checked before the title is set or the record built, so a failure leaves s untouched.
    if (const auto unplaced = FindUnplacedElectrode(quadripoles, electrodes))
        return Failure(path, "quadripole record " + std::to_string(unplaced->Quadripole + 1) +
                                 " names electrode " + std::to_string(unplaced->Electrode) +
                                 ", which has no electrode record");
    // A file saved without a name still needs one in a set.
    const std::string name = NameOf(file.Header);
    s.SetTitle(name.empty() ? path.stem().string() : name);
    BuildImportedSequence(s, electrodes, quadripoles);
    return TFileStatus::Ok();
}

TFileStatus WriteLegacySequence(const TSequence& s, std::vector<std::byte>& image, bool append,
                                const std::filesystem::path& path) {
    TLegacyFile file;
    if (TFileStatus status = CutLegacyFile(path, image, file); !status) return status;
    // Without append the file's electrodes are dropped too, so only this sequence's electrodes
    // remain.
    TElectrodeRecords electrodes = append ? FileElectrodes(file) : TElectrodeRecords{};
    if (TFileStatus status = AddSequenceElectrodes(path, s, electrodes); !status) return status;
    // Checked after the merge, since the electrode count depends on how many numbers the file and
    // the sequence share.
    if (QuadripoleTotal(file, s, append) > kMaxRecordCount ||
        static_cast<int>(electrodes.size()) > kMaxRecordCount)
        return Failure(path, "more than " + std::to_string(kMaxRecordCount) +
                                 " records would not fit the header; nothing was written");
    // The spans in file point into image, so the new bytes are built aside and image is replaced
    // only at the end. Any failure above leaves image as it was.
    std::vector<std::byte> written = LegacyImage(file, electrodes, s, append);
    image = std::move(written);
    return TFileStatus::Ok();
}

TFileStatus WriteLegacySequence(const TSequence& s, const std::filesystem::path& path,
                                bool append) {
    std::vector<std::byte> image;
    if (TFileStatus status = ReadFileBytes(path, image); !status) return status;
    if (TFileStatus status = WriteLegacySequence(s, image, append, path); !status) return status;
    // Nothing touches the disk until the whole image has been built.
    return WriteFileAtomically(path, image);
}
