#include "sim/block_link.h"

#include "sim/sim_journal.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace {

constexpr uint8_t kStartByte = 85;
constexpr std::size_t kMaxBlock = 528;
constexpr int kLengthShift = 6;
constexpr uint16_t kLastNumber = 127;
// Inside a block the program sends without pause; this much silence means
// bytes went missing.
constexpr TMs kBlockSilence{300};

uint16_t NextNumber(uint16_t number) {
    return number == kLastNumber ? 1 : number + 1;
}

// The number of the block at this 0-based position of a transfer.
uint16_t NumberAt(std::size_t index) {
    return static_cast<uint16_t>(index % kLastNumber + 1);
}

uint16_t Checksum(std::span<const uint8_t> data) {
    TBytes length;
    AppendLe16(length, static_cast<uint16_t>(data.size()));
    return static_cast<uint16_t>(ByteSum16(length) + ByteSum16(data));
}

// An empty transfer still sends one block, of length 0, which ends it.
std::vector<TBytes> SplitIntoBlocks(const TBytes& data) {
    std::vector<TBytes> blocks;
    for (std::size_t at = 0; at < data.size(); at += kMaxBlock) {
        const auto end = data.begin() + static_cast<long>(std::min(at + kMaxBlock, data.size()));
        blocks.emplace_back(data.begin() + static_cast<long>(at), end);
    }
    if (blocks.empty()) blocks.emplace_back();
    return blocks;
}

// A block of length 0 has no checksum: the program stops at its length word.
void AppendBlock(TBytes& out, const TBytes& block, bool corrupt) {
    AppendLe16(out, static_cast<uint16_t>(block.size() << kLengthShift));
    if (block.empty()) return;
    out.insert(out.end(), block.begin(), block.end());
    AppendLe16(out, static_cast<uint16_t>(Checksum(block) + (corrupt ? 1 : 0)));
}

} // namespace

TBlockLink::TBlockLink(TSimLine& line, TSimJournal& journal, const TSimFaults& faults, TMs timeout)
    : line_(line), journal_(journal), faults_(faults), timeout_(timeout) {}

namespace {

constexpr std::size_t kGatherAbove = 64;
constexpr auto kGatherTime = std::chrono::microseconds(300);

} // namespace

TBytes TBlockLink::Receive() {
    failuresInARow_ = 0;
    line_.Write(TBytes{kStartByte});
    AwaitByte(kStartByte);
    line_.Write(TBytes{0});
    AwaitByte(0);
    const auto total = static_cast<std::size_t>(std::max(Le32(line_.Need(4, timeout_)), 0));
    TBytes data;
    uint16_t number = 1;
    while (data.size() < total) {
        if (TakeBlock(number, total - data.size(), data)) number = NextNumber(number);
    }
    // Asking for the number after the last block ends the transfer; its echo
    // carries nothing the instrument still needs.
    TBytes request;
    AppendLe16(request, number);
    line_.Write(request);
    line_.Read(timeout_);
    line_.Read(timeout_);
    return data;
}

void TBlockLink::AwaitByte(uint8_t expected) {
    while (line_.Need(timeout_) != expected) {
    }
}

// Asks for one block and appends it when it is whole and sound; false when
// it must be asked for again.
bool TBlockLink::TakeBlock(uint16_t number, std::size_t remaining, TBytes& data) {
    TBytes request;
    AppendLe16(request, number);
    line_.Write(request);
    TBytes block{line_.Need(timeout_)};
    const int ordinal = blocksReceived_ + 1;
    if (!ReadSoundBlock(block, number, remaining) || FaultAsksAgain(ordinal)) {
        journal_.Note("block " + std::to_string(ordinal) + " re-requested");
        // Whatever keeps arriving is not the block: the program has moved on.
        if (++failuresInARow_ == kFailuresBeforeGivingUp) throw TTransferAbandoned{};
        return false;
    }
    failuresInARow_ = 0;
    ++blocksReceived_;
    data.insert(data.end(), block.begin() + 4, block.end() - 2);
    return true;
}

// Reads the rest of the answer to a request: echo, length word, data and
// checksum. False when it is short, does not match the request or fails its
// checksum; whatever of it is still coming is then let pass.
bool TBlockLink::ReadSoundBlock(TBytes& block, uint16_t number, std::size_t remaining) {
    if (!ReadMore(block, 4)) return false;
    const std::size_t length = Le16(std::span(block).subspan(2)) >> kLengthShift;
    const bool fits = Le16(block) == number && length <= std::min(remaining, kMaxBlock);
    if (fits && !ReadMore(block, 4 + length + 2)) return false;
    if (fits &&
        Le16(std::span(block).subspan(4 + length)) == Checksum(std::span(block).subspan(4, length)))
        return true;
    line_.DiscardUntilQuiet(kBlockSilence);
    return false;
}

// False when the program fell silent before the block reached this size.
bool TBlockLink::ReadMore(TBytes& block, std::size_t size) {
    while (block.size() < size) {
        // Like a receiver's FIFO: while a long run of bytes is still coming,
        // let them gather instead of waking for each one.
        if (line_.Pending() == 0 && size - block.size() > kGatherAbove)
            std::this_thread::sleep_for(kGatherTime);
        const auto byte = line_.Read(kBlockSilence);
        if (!byte) return false;
        block.push_back(*byte);
    }
    return true;
}

bool TBlockLink::FaultAsksAgain(int ordinal) {
    const auto& listed = faults_.RerequestBlocks;
    if (std::find(listed.begin(), listed.end(), ordinal) == listed.end()) return false;
    return askedAgainByFault_.insert(ordinal).second;
}

void TBlockLink::Send(const TBytes& data) {
    AwaitByte(0);
    AnswerStart(data.size());
    const auto blocks = SplitIntoBlocks(data);
    std::size_t sent = 0;
    for (;;) {
        const uint16_t request = NextRequest(data.size(), sent == 0);
        TBytes answer;
        AppendLe16(answer, request);
        if (sent == blocks.size() && (request == NumberAt(sent) || data.empty())) {
            line_.Write(answer);
            return;
        }
        if (sent > 0 && request == NumberAt(sent - 1)) {
            AppendBlock(answer, blocks[sent - 1], false);
            journal_.Note("block " + std::to_string(request) + " resent");
        } else if (sent < blocks.size() && request == NumberAt(sent)) {
            const bool corrupt = !data.empty() && CorruptNext(request);
            AppendBlock(answer, blocks[sent++], corrupt);
        }
        line_.Write(answer);
    }
}

void TBlockLink::AnswerStart(std::size_t total) {
    TBytes answer{0};
    AppendLe32(answer, static_cast<int32_t>(total));
    line_.Write(answer);
}

// Before its first request the program may repeat its start byte 0, which no
// block number begins with: each repetition that comes alone is answered.
uint16_t TBlockLink::NextRequest(std::size_t total, bool first) {
    uint8_t low = line_.Need(timeout_);
    while (first && low == 0) {
        if (!line_.WaitForByte(TMs{0})) AnswerStart(total);
        low = line_.Need(timeout_);
    }
    return static_cast<uint16_t>(low | (line_.Need(timeout_) << 8));
}

bool TBlockLink::CorruptNext(uint16_t number) {
    if (blocksCorrupted_ >= faults_.CorruptSentBlocks) return false;
    ++blocksCorrupted_;
    journal_.Note("block " + std::to_string(number) + " sent corrupt");
    return true;
}
