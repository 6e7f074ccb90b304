// vortan-sim: a simulated instrument on a pseudo-terminal. Prints the device
// path, then each event on its own line, until interrupted.

#include "sim/vortan_sim.h"

#include <charconv>
#include <csignal>
#include <cstdint>
#include <iostream>
#include <pthread.h>
#include <stdexcept>
#include <string>

namespace {

constexpr int kBadArgument = 64;

const char* const kUsage =
    "usage: vortan-sim [--family 1|2] [--modem] [--version-word N] [--folder DIR]\n"
    "                  [--line1 TEXT] [--line2 TEXT] [--stored NAME]...\n"
    "                  [--silence-after N] [--wrong-ack RECORD] [--rerequest-block N]...\n"
    "                  [--corrupt-sent-blocks N] [--answer-255 N] [--refuse] [--memory-full]\n"
    "                  [--drop-byte N] [--hang-up-after N] [--transfer-timeout MS]\n";

struct TBadArgument : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Walks the arguments, taking each option's value from the one after it.
class TArguments {
public:
    TArguments(int argc, char** argv) : argc_(argc), argv_(argv) {}

    bool Next() {
        if (++at_ >= argc_) return false;
        name_ = argv_[at_];
        return true;
    }
    const std::string& Name() const { return name_; }

    std::string Text() {
        if (at_ + 1 >= argc_) throw TBadArgument(name_ + " needs a value");
        return argv_[++at_];
    }

    long Number() {
        const std::string text = Text();
        long value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size())
            throw TBadArgument(name_ + " needs a whole number, not \"" + text + "\"");
        return value;
    }

    int SmallNumber() {
        const long value = Number();
        if (value < INT32_MIN || value > INT32_MAX) throw TBadArgument(name_ + " is out of range");
        return static_cast<int>(value);
    }

private:
    int argc_;
    char** argv_;
    int at_ = 0;
    std::string name_;
};

void ApplyFault(TArguments& arguments, TSimFaults& faults) {
    const std::string& name = arguments.Name();
    if (name == "--silence-after")
        faults.SilenceAfterBytes = arguments.Number();
    else if (name == "--wrong-ack")
        faults.WrongAckAtRecord = arguments.SmallNumber();
    else if (name == "--rerequest-block")
        faults.RerequestBlocks.push_back(arguments.SmallNumber());
    else if (name == "--corrupt-sent-blocks")
        faults.CorruptSentBlocks = arguments.SmallNumber();
    else if (name == "--answer-255")
        faults.Answers255 = arguments.SmallNumber();
    else if (name == "--refuse")
        faults.Refuse = true;
    else if (name == "--memory-full")
        faults.MemoryFull = true;
    else if (name == "--drop-byte")
        faults.DropReceivedByte = arguments.Number();
    else if (name == "--hang-up-after")
        faults.HangUpAfterBytes = arguments.Number();
    else
        throw TBadArgument("unknown argument \"" + name + "\"");
}

void Apply(TArguments& arguments, TSimOptions& options) {
    const std::string& name = arguments.Name();
    if (name == "--family")
        options.Family = arguments.SmallNumber();
    else if (name == "--modem")
        options.Modem = true;
    else if (name == "--version-word")
        options.VersionWord = arguments.SmallNumber();
    else if (name == "--folder")
        options.Folder = arguments.Text();
    else if (name == "--line1")
        options.Line1 = arguments.Text();
    else if (name == "--line2")
        options.Line2 = arguments.Text();
    else if (name == "--stored")
        options.Stored.push_back(arguments.Text());
    else if (name == "--transfer-timeout")
        options.TransferTimeoutMs = arguments.SmallNumber();
    else
        ApplyFault(arguments, options.Faults);
}

TSimOptions ParseArguments(int argc, char** argv) {
    TSimOptions options;
    TArguments arguments(argc, argv);
    while (arguments.Next())
        Apply(arguments, options);
    if (options.Family != 1 && options.Family != 2) throw TBadArgument("--family is 1 or 2");
    return options;
}

bool HelpAsked(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help") return true;
    }
    return false;
}

// Blocked before the simulator's thread starts, so that thread inherits the
// mask and the signals reach only the wait below.
sigset_t BlockStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

} // namespace

int main(int argc, char** argv) {
    if (HelpAsked(argc, argv)) {
        std::cout << kUsage;
        return 0;
    }
    TSimOptions options;
    try {
        options = ParseArguments(argc, argv);
    } catch (const TBadArgument& error) {
        std::cerr << "vortan-sim: " << error.what() << '\n';
        return kBadArgument;
    }
    // Events come only from the simulator's thread, and only after a client
    // has opened the path printed first.
    options.OnEvent = [](const std::string& event) { std::cout << event << std::endl; };
    const sigset_t stopSignals = BlockStopSignals();
    TVortanSim sim(std::move(options));
    std::cout << sim.Path() << std::endl;
    int signal = 0;
    sigwait(&stopSignals, &signal);
    return 0;
}
