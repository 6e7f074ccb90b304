#pragma once

#include "sim/sim_line.h"
#include "sim/sim_wire.h"

#include <cstddef>
#include <cstdint>
#include <set>

class TSimJournal;

// The instrument's side of the numbered, checksummed block transfer. Both
// directions throw TTransferAbandoned when the program stays silent for the
// transfer time-out.
class TBlockLink {
public:
    TBlockLink(TSimLine& line, TSimJournal& journal, const TSimFaults& faults, TMs timeout);

    // One transfer the program sends.
    TBytes Receive();
    // One transfer to the program.
    void Send(const TBytes& data);

private:
    void AwaitByte(uint8_t expected);
    bool TakeBlock(uint16_t number, std::size_t remaining, TBytes& data);
    bool ReadSoundBlock(TBytes& block, uint16_t number, std::size_t remaining);
    bool ReadMore(TBytes& block, std::size_t size);
    bool FaultAsksAgain(int ordinal);
    void AnswerStart(std::size_t total);
    uint16_t NextRequest(std::size_t total, bool first);
    bool CorruptNext(uint16_t number);

    TSimLine& line_;
    TSimJournal& journal_;
    const TSimFaults& faults_;
    const TMs timeout_;
    static constexpr int kFailuresBeforeGivingUp = 8;
    int failuresInARow_ = 0;
    int blocksReceived_ = 0;
    std::set<int> askedAgainByFault_;
    int blocksCorrupted_ = 0;
};
