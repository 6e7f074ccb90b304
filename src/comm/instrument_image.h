#pragma once

// What an upload sends: the images of one sequence for the single-channel and
// the multi-channel instrument families. Every table access is bounded by the
// record's tables, whatever counts a damaged or foreign record carries.

#include "model/sequence.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The most quadripoles each family takes.
inline constexpr int kSingleChannelLimit = 1500, kMultiChannelLimit = 16000;

// Empty when the sequence has quadripoles to send; otherwise the message
// naming it. Both families must refuse such a sequence (an empty or damaged
// file) before sending anything of it: the instrument would wait for records
// or a block that never come and abandon the transfer.
std::string EmptySequenceRefusal(const TSequence& s);

inline constexpr std::size_t kSingleChannelHeaderSize = 30;
inline constexpr std::size_t kSingleChannelRecordSize = 8;
inline constexpr int kSingleChannelHighestElectrode = 255;

inline constexpr std::size_t kMultiChannelHeaderSize = 136;
// Instruments from this version word on take X, Y and Z per electrode and at
// most electrode 1319; from the next one on they also expect a closing block.
inline constexpr int32_t kThreeValueVersion = 0x20000002;
inline constexpr int32_t kClosingBlockVersion = 0x20000003;
inline constexpr int kThreeValueLastElectrode = 1319;

// --- single-channel family ---

// storedImageNumber is the number of the stored image file of the sequence.
std::vector<uint8_t> SingleChannelHeader(const TSequence& s, int storedImageNumber);

// How many records follow the header: the quadripoles in use, at most
// kSingleChannelLimit.
int SingleChannelRecordCount(const TSequence& s);

// Record of quadripole index; all zero for an index outside the records sent.
std::array<uint8_t, kSingleChannelRecordSize> SingleChannelRecord(const TSequence& s, int index);

// Empty when every electrode of the records sent fits the record's 8 bits;
// otherwise the message naming the first one that does not. The quadripole
// count limit is a separate check against kSingleChannelLimit.
std::string SingleChannelRefusal(const TSequence& s);

// --- multi-channel family ---

// Empty unless the header cannot declare the sequence's array: a pole-dipole
// sequence that measures the potential on the remote electrode (a
// reciprocal) would be taken as injecting through it. The message names the
// sequence and why.
std::string MultiChannelRefusal(const TSequence& s);

// memoryNumber is the memory the instrument gave for the sequence. A grid
// is declared as no array, whatever array its readings use.
std::vector<uint8_t> MultiChannelHeader(const TSequence& s, int32_t memoryNumber);

// The electrode block, or blocks, for the instrument's version word. From
// kThreeValueVersion on, LastElectrode is limited to kThreeValueLastElectrode
// in the record itself: build the header first, it reports the value before
// the limit (MultiChannelImage does so).
std::vector<std::vector<uint8_t>> ElectrodeBlocks(TSequence& s, int32_t versionWord);

std::vector<uint8_t> QuadripoleBlock(const TSequence& s);

// Every block of the multi-channel image in sending order: header, electrode
// block(s), quadripole block.
std::vector<std::vector<uint8_t>> MultiChannelImage(TSequence& s, int32_t memoryNumber,
                                                    int32_t versionWord);

// The command byte that asks the instrument to store a sequence.
uint8_t StoreCommandFor(int32_t versionWord);
