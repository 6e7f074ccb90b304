/*
 * Wires a simulated instrument to a pseudo-terminal. TImpl builds the journal, memory, line and
 * instrument from the options, then starts a thread that runs the instrument, behind a modem when
 * asked. The public methods read the terminal path, journal and memory from the caller's thread.
 * Destruction asks the line to stop, then joins the thread.
 */
#include "sim/vortan_sim.h"

#include "sim/multi_channel.h"
#include "sim/pseudo_terminal.h"
#include "sim/sim_journal.h"
#include "sim/sim_line.h"
#include "sim/sim_memory.h"
#include "sim/sim_modem.h"
#include "sim/single_channel.h"

#include <thread>

struct TVortanSim::TImpl {
    explicit TImpl(TSimOptions options);
    ~TImpl();
    void Run();
    std::unique_ptr<TSimInstrument> MakeInstrument();

    const TSimOptions options;
    TPseudoTerminal terminal;
    TSimJournal journal;
    TSimMemory memory;
    TSimLine line;
    std::unique_ptr<TSimInstrument> instrument;
    std::thread thread;
};

// Members are built in declaration order: options exist before the journal, memory and line read
// them, and the thread starts last, after instrument is made, since Run dereferences it.
TVortanSim::TImpl::TImpl(TSimOptions givenOptions)
    : options(std::move(givenOptions)), journal(options.Folder, options.OnEvent),
      memory(options.Stored), line(terminal.Master(), options.Faults, journal),
      instrument(MakeInstrument()), thread([this] { Run(); }) {}

TVortanSim::TImpl::~TImpl() {
    // The stop request must come first: Run ends on TSimStopped, and join waits for that.
    line.RequestStop();
    thread.join();
}

std::unique_ptr<TSimInstrument> TVortanSim::TImpl::MakeInstrument() {
    // Family 1 picks single-channel; any other value gives multi-channel.
    if (options.Family == 1)
        return std::make_unique<TSingleChannelInstrument>(options, line, journal);
    return std::make_unique<TMultiChannelInstrument>(options, line, journal, memory);
}

void TVortanSim::TImpl::Run() {
    try {
        try {
            if (options.Modem)
                RunModem(line, journal, *instrument);
            else
                instrument->Run();
        } catch (const TLineSilenced&) {
            line.DiscardForever();
        }
    } catch (const TSimStopped&) {
    } catch (const std::exception& error) {
        // The thread ends; the program under test sees a dead line.
        journal.Note(std::string("failure: ") + error.what());
    }
}

TVortanSim::TVortanSim(TSimOptions options) : impl_(std::make_unique<TImpl>(std::move(options))) {}

void TVortanSim::HangUpAfter(long moreBytes) {
    impl_->line.ArmHangUp(moreBytes);
}

TVortanSim::~TVortanSim() = default;

const std::string& TVortanSim::Path() const {
    return impl_->terminal.Path();
}

TSimEvents TVortanSim::Events() const {
    return impl_->journal.Events();
}

std::vector<std::vector<uint8_t>> TVortanSim::Received() const {
    return impl_->journal.Images();
}

std::vector<std::string> TVortanSim::StoredNames() const {
    return impl_->memory.Listing();
}
