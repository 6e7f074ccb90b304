#pragma once

#include "sim/sim_instrument.h"
#include "sim/vortan_sim.h"

class TSimJournal;
class TSimLine;

// The single-channel family: a header, a go-ahead byte, then records each
// acknowledged by the sum of its bytes. It has no wake-up and no commands.
class TSingleChannelInstrument : public TSimInstrument {
public:
    TSingleChannelInstrument(const TSimOptions& options, TSimLine& line, TSimJournal& journal);
    [[noreturn]] void Run() override;

private:
    void TakeUpload();
    void AnswerHeader();

    const TSimOptions& options_;
    TSimLine& line_;
    TSimJournal& journal_;
};
