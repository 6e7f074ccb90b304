/*
 * Builds the bytes an upload sends for one sequence. The single-channel family gets a 30-byte
 * header and then one 8-byte record per quadripole. The multi-channel family gets a header, one or
 * two electrode blocks and a quadripole block. Every multi-byte value goes through PutBits, least
 * significant byte first. ElectrodeBlocks lowers LastElectrode in the record, so the multi-channel
 * header must be built before it.
 */
#include "instrument_image.h"

#include "files/value_codes.h"
#include "model/geometry.h"
#include "model/grid.h"
#include "model/levels.h"
#include "model/remote_electrode.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

namespace {

// Markers the instruments take in place of coordinates: one for entry 0 and
// the remote electrode, one for numbers the sequence does not place on its
// line.
constexpr float kFixedEntry = 99999.99f;
// The static asserts pin the exact bit patterns sent, so an edit that changes either value fails
// to compile.
constexpr float kUnplacedEntry = 16777216.0f;
static_assert(std::bit_cast<uint32_t>(kFixedEntry) == 0x47C34FFF);
static_assert(std::bit_cast<uint32_t>(kUnplacedEntry) == 0x4B800000);

using TEntry = std::array<float, 3>;
constexpr TEntry kFixedEntryValues = {kFixedEntry, 0.0f, 0.0f};
constexpr int kClosingBlockEntries = 4;

constexpr std::size_t kSingleChannelTitleLength = 8;
constexpr std::size_t kMultiChannelTitleLength = 10;

// Keeps the low 8 bits: 300 gives 44 and -1 gives 255.
uint8_t LowByte(int32_t value) {
    return static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFF);
}

// Images are written byte by byte, so that their layout never depends on the
// host.
void PutBits(std::span<uint8_t> image, std::size_t offset, uint32_t bits, int width) {
    // Least significant byte first: 0x01020304 with width 4 is written 04 03 02 01. The caller
    // keeps offset + width within the span.
    for (int i = 0; i < width; ++i)
        image[offset + i] = static_cast<uint8_t>((bits >> (8 * i)) & 0xFF);
}

// Only the low 16 bits go out: 70000 is written as 4464.
void PutLow16(std::span<uint8_t> image, std::size_t offset, int32_t value) {
    PutBits(image, offset, static_cast<uint32_t>(value), 2);
}

void PutInt32(std::span<uint8_t> image, std::size_t offset, int32_t value) {
    PutBits(image, offset, static_cast<uint32_t>(value), 4);
}

void PutFloat32(std::span<uint8_t> image, std::size_t offset, float value) {
    PutBits(image, offset, std::bit_cast<uint32_t>(value), 4);
}

void AppendFloat32(std::vector<uint8_t>& image, float value) {
    image.resize(image.size() + 4);
    PutFloat32(image, image.size() - 4, value);
}

// The 32-bit field wraps for a damaged count instead of overflowing.
uint32_t LastIndex(int32_t count) {
    // A count of 0 yields 0xFFFFFFFF, since unsigned subtraction wraps.
    return static_cast<uint32_t>(count) - 1u;
}

TEntry EntryOf(const TElectrode& e) {
    switch (e.Kind) {
    case ekActive:
    case ekSkipped:
        return {e.X, e.Y, e.Z};
    case ekRemote:
        return kFixedEntryValues;
    // Any other kind of electrode is written as unplaced.
    default:
        return {kUnplacedEntry, 0.0f, 0.0f};
    }
}

std::vector<uint8_t> ElectrodeBlock(const TSequence& s, int valuesPerEntry) {
    const int last = std::min(s.LastElectrode, kMaxElectrodeNumber);
    std::vector<uint8_t> block;
    // Entries run from 0 to last inclusive, so last 48 with 3 values each gives 49 × 12 = 588
    // bytes. A negative LastElectrode gives an empty block.
    for (int number = 0; number <= last; ++number) {
        const TEntry entry = number == 0 ? kFixedEntryValues : EntryOf(s.Electrodes[number]);
        for (int i = 0; i < valuesPerEntry; ++i)
            AppendFloat32(block, entry[i]);
    }
    return block;
}

std::vector<uint8_t> ClosingBlock() {
    std::vector<uint8_t> block;
    for (int i = 0; i < kClosingBlockEntries; ++i)
        for (float value : kFixedEntryValues)
            AppendFloat32(block, value);
    return block;
}

// The instrument's array codes describe readings along one line; a grid's
// readings also run across and between its lines, so it goes as no array.
int32_t ArrayCodeOf(const TSequence& s) {
    return ArrayCode(IsGrid(s) ? atNone : s.ArrayType);
}

uint8_t VoltageAndModeBits(const TSequence& s) {
    const int resistivityOnly = s.Mode == 0 ? 1 : 0;
    const int alwaysSet = 1 << 2;
    // Bit 0 is set when Mode is 0 and bit 2 is always set; the Vab code goes in bits 4 to 7. Mode
    // 0 with code 3 gives 0x35.
    return static_cast<uint8_t>(resistivityOnly | alwaysSet | (VabCode(s.VmnRange) & 0xF) << 4);
}

} // namespace

std::vector<uint8_t> SingleChannelHeader(const TSequence& s, int storedImageNumber) {
    // Layout: byte 0 StackMin, byte 1 QMax; 16-bit counts and codes at 2, 4, 6 and 10; the title
    // at 12 to 19; the image number at 21; Area and Line as floats at 22 and 26. Bytes 8, 9, 20
    // and title bytes past its end stay zero.
    std::vector<uint8_t> header(kSingleChannelHeaderSize, 0);
    header[0] = LowByte(s.StackMin);
    header[1] = LowByte(s.QMax);
    PutLow16(header, 2, s.NbElectrode);
    PutLow16(header, 4, SingleTimeCode(s.Time));
    PutLow16(header, 6, s.StackMax);
    PutLow16(header, 10, s.NbQuadripole);
    const std::string title = s.Title().substr(0, kSingleChannelTitleLength);
    std::copy(title.begin(), title.end(), header.begin() + 12);
    header[21] = LowByte(storedImageNumber);
    PutFloat32(header, 22, s.Area);
    PutFloat32(header, 26, s.Line);
    return header;
}

int SingleChannelRecordCount(const TSequence& s) {
    return std::clamp(s.NbQuadripole, 0, kSingleChannelLimit);
}

std::array<uint8_t, kSingleChannelRecordSize> SingleChannelRecord(const TSequence& s, int index) {
    std::array<uint8_t, kSingleChannelRecordSize> record{};
    // An out-of-range index returns the all-zero record before Quadripoles is touched.
    if (index < 0 || index >= SingleChannelRecordCount(s)) return record;
    const TQuadripole& q = s.Quadripoles[index];
    // Assigning four values zeroes the rest of the array; bytes 4 to 7 then get the geometric
    // factor as a float.
    record = {LowByte(q.A), LowByte(q.B), LowByte(q.M), LowByte(q.N)};
    PutFloat32(record, 4, static_cast<float>(GeometricFactor(s, index)));
    return record;
}

std::string EmptySequenceRefusal(const TSequence& s) {
    if (s.NbQuadripole > 0) return {};
    return "Sequence " + s.Title() + " has no quadripole to send; nothing was sent";
}

std::string SingleChannelRefusal(const TSequence& s) {
    // Only the records actually sent are checked, each in the order A, B, M, N. A negative number
    // is refused too, since its low byte would name another electrode.
    for (int i = 0; i < SingleChannelRecordCount(s); ++i) {
        const TQuadripole& q = s.Quadripoles[i];
        for (const int number : {q.A, q.B, q.M, q.N})
            if (number < 0 || number > kSingleChannelHighestElectrode)
                return "Electrode " + std::to_string(number) + " of " + s.Title() +
                       " cannot be sent to this instrument, which takes electrode numbers up to " +
                       std::to_string(kSingleChannelHighestElectrode);
    }
    return {};
}

std::string MultiChannelRefusal(const TSequence& s) {
    if (s.ArrayType != atPoleDipole) return {};
    const int index = FirstRemotePotential(s);
    // A negative index means no quadripole measures on the remote electrode; the message counts
    // quadripoles from 1.
    if (index < 0) return {};
    return s.Title() + " cannot be sent to a multi-channel instrument: it is a pole-dipole " +
           "sequence whose quadripole " + std::to_string(index + 1) +
           " measures the potential on the remote electrode (a reciprocal), and the " +
           "instrument's pole-dipole sequences inject through the remote electrode. Nothing " +
           "of it was sent; a single-channel instrument takes it";
}

std::vector<uint8_t> MultiChannelHeader(const TSequence& s, int32_t memoryNumber) {
    std::vector<uint8_t> header(kMultiChannelHeaderSize, 0);
    PutInt32(header, 12, s.StackMin);
    PutInt32(header, 16, s.StackMax);
    PutFloat32(header, 20, static_cast<float>(s.QMax));
    // The Vmn code fills bits 5 to 7 of byte 24, and the time code bits 0 to 2 of byte 25.
    header[24] = static_cast<uint8_t>((VmnCode(s.VmnRange) & 0x7) << 5);
    header[25] = static_cast<uint8_t>(MultiTimeCode(s.Time) & 0x7);
    header[26] = VoltageAndModeBits(s);
    PutInt32(header, 28, ArrayCodeOf(s));
    PutFloat32(header, 80, s.Area);
    PutFloat32(header, 84, s.Line);
    // Exactly ten bytes of Name are copied, to bytes 92 to 101, whatever terminator it has.
    std::memcpy(&header[92], s.Name, kMultiChannelTitleLength);
    // Bit 0 is always set, and the memory number's low four bits go in bits 4 to 7: memory 3 gives
    // 0x31.
    header[103] = static_cast<uint8_t>(1 | (memoryNumber & 0xF) << 4);
    PutBits(header, 104, LastIndex(s.NbQuadripole), 4);
    PutBits(header, 112, LastIndex(s.NbQuadripole), 4);
    PutInt32(header, 116, s.NbElectrode);
    PutInt32(header, 120, s.FirstElectrode);
    PutInt32(header, 124, s.LastElectrode);
    PutFloat32(header, 128, s.Spacing[0]);
    PutInt32(header, 132, HighestLevel(s.LevelMask[0]) + 1);
    return header;
}

std::vector<std::vector<uint8_t>> ElectrodeBlocks(TSequence& s, int32_t versionWord) {
    // Older instruments get one block of X and Y only, and LastElectrode is left as it is.
    if (versionWord < kThreeValueVersion) return {ElectrodeBlock(s, 2)};
    // The limit stays in s after the call, for every later use of the record.
    s.LastElectrode = std::min(s.LastElectrode, kThreeValueLastElectrode);
    std::vector<std::vector<uint8_t>> blocks{ElectrodeBlock(s, 3)};
    // 0x20000002 yields one block of three values; 0x20000003 and above add the four-entry closing
    // block of 48 bytes.
    if (versionWord >= kClosingBlockVersion) blocks.push_back(ClosingBlock());
    return blocks;
}

std::vector<uint8_t> QuadripoleBlock(const TSequence& s) {
    const int count = std::clamp(s.NbQuadripole, 0, kMaxQuadripoles);
    // Eight bytes per quadripole: A, B, M and N as 16-bit values in that order.
    std::vector<uint8_t> block(static_cast<std::size_t>(count) * 8, 0);
    for (int i = 0; i < count; ++i) {
        const TQuadripole& q = s.Quadripoles[i];
        const std::size_t at = static_cast<std::size_t>(i) * 8;
        PutLow16(block, at, q.A);
        PutLow16(block, at + 2, q.B);
        PutLow16(block, at + 4, q.M);
        PutLow16(block, at + 6, q.N);
    }
    return block;
}

std::vector<std::vector<uint8_t>> MultiChannelImage(TSequence& s, int32_t memoryNumber,
                                                    int32_t versionWord) {
    // The header comes first, so its LastElectrode field holds the value before ElectrodeBlocks
    // limits it.
    std::vector<std::vector<uint8_t>> blocks{MultiChannelHeader(s, memoryNumber)};
    for (auto& block : ElectrodeBlocks(s, versionWord))
        blocks.push_back(std::move(block));
    blocks.push_back(QuadripoleBlock(s));
    return blocks;
}

uint8_t StoreCommandFor(int32_t versionWord) {
    constexpr uint8_t kStore = 170;
    constexpr uint8_t kNewerStore = 172;
    // Version words from kClosingBlockVersion on get 172; all older ones get 170.
    return versionWord >= kClosingBlockVersion ? kNewerStore : kStore;
}
