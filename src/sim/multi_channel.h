#pragma once

#include "sim/block_link.h"
#include "sim/sim_instrument.h"
#include "sim/vortan_sim.h"

#include <cstdint>

class TSimJournal;
class TSimLine;
class TSimMemory;

// The multi-channel family: wake-up and identification, the command
// handshake, and the commands that store, list, start and delete sequences.
class TMultiChannelInstrument : public TSimInstrument {
public:
    TMultiChannelInstrument(const TSimOptions& options, TSimLine& line, TSimJournal& journal,
                            TSimMemory& memory);
    [[noreturn]] void Run() override;

private:
    bool OnAttention();
    bool OnCommandPair(uint8_t command);
    void Answer255();
    void Carry(uint8_t command);
    void WakeUp();
    void Prompt();
    void SendVersion();
    int32_t ReadNumber();
    void Store();

    const TSimOptions& options_;
    TSimLine& line_;
    TSimJournal& journal_;
    TSimMemory& memory_;
    TBlockLink blocks_;
    int answers255Left_;
};
