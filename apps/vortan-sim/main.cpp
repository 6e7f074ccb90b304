// vortan-sim: a simulated instrument on a pseudo-terminal. Prints the device
// path, then each event on its own line, until interrupted.

#include "common/version.h"
#include "sim/vortan_sim.h"

#include <charconv>
#include <csignal>
#include <cstdint>
#include <iostream>
#include <memory>
#include <pthread.h>
#include <stdexcept>
#include <string>

namespace {

// Returned both for a malformed argument and for a --folder the simulator could not use.
constexpr int kBadArgument = 64;

const char* const kUsage =
    R"(usage: vortan-sim [OPTIONS]

A simulated instrument on a pseudo-terminal, for trying uploads and modem
commands without an instrument. Prints the terminal's path (give it to
ordanix-cli --port, or as a COM device to the window program), then one line
per thing it does, until interrupted.

The instrument:
  --family 1|2           1 plays a single-channel instrument (header, go-ahead,
                         acknowledged records), 2 a multi-channel one (wake-up,
                         commands, block transfers; the default)
  --modem                first plays a modem: answers AT commands with OK and
                         the dialling with CONNECT, then the instrument
  --version-word N       the multi-channel version word it reports (536870915):
                         from 536870915 on it takes the store command 172 and
                         an extra block, below it 170
  --line1 TEXT           its identification line read second ("VORTAN KOR SIMULATOR")
  --line2 TEXT           its identification line read first ("SN 0001")
  --stored NAME          a sequence already in its memory, numbered from 1
                         (repeatable; 12 fill the memory)
  --folder DIR           keep each image received as DIR/received-N.img (the
                         folder is made if missing; it does not start when the
                         folder cannot be made or written to)
  --transfer-timeout MS  silence after which it abandons a transfer (2000)

Faults it plays on request (received bytes are counted from the start):
  --silence-after N      never answers again once N bytes have come in
  --wrong-ack RECORD     single-channel: acknowledges this record (from 0) wrongly
  --rerequest-block N    asks again for the Nth block it receives (from 1), as
                         after a bad checksum (repeatable)
  --corrupt-sent-blocks N  the first N blocks it sends carry a wrong checksum
  --answer-255 N         answers the first N command phases with 255 (not taken)
  --refuse               single-channel: answers the header with go-ahead 0
  --refuse-command N     multi-channel: answers command N with the refusal byte
                         21, then gives its prompt again (repeatable)
  --memory-full          answers the store command with memory number 13
  --drop-byte N          loses received byte N (from 0) on the line
  --hang-up-after N      modem: drops the carrier N bytes after CONNECT

  --help                 this text
  --version              the version, as the window program's About box shows it
Exit status: 0 when interrupted, 64 for a bad argument or an unusable --folder.
)";

// A type of its own, so that main catches only argument errors and lets any other exception
// through.
struct TBadArgument : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Walks the arguments, taking each option's value from the one after it.
class TArguments {
public:
    TArguments(int argc, char** argv) : argc_(argc), argv_(argv) {}

    // at_ starts at 0, so the first call moves to argv[1] and skips the program name. It returns
    // false once past the last argument.
    bool Next() {
        if (++at_ >= argc_) return false;
        name_ = argv_[at_];
        return true;
    }
    const std::string& Name() const { return name_; }

    // Consumes the following argument as the value, so Next then resumes after it. With "--line1"
    // last, this throws "--line1 needs a value".
    std::string Text() {
        if (at_ + 1 >= argc_) throw TBadArgument(name_ + " needs a value");
        return argv_[++at_];
    }

    // from_chars must consume the whole text. "12x", an empty value, a leading '+' or a number
    // beyond long's range are all refused.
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
        // Negative values pass this check; only the int32 range is enforced here.
        if (value < INT32_MIN || value > INT32_MAX) throw TBadArgument(name_ + " is out of range");
        return static_cast<int>(value);
    }

private:
    int argc_;
    char** argv_;
    int at_ = 0;
    std::string name_;
};

// Limits the value to 1..254: for example, 0 and 255 are refused with the same message.
uint8_t CommandByte(TArguments& arguments) {
    const int command = arguments.SmallNumber();
    if (command < 1 || command > 254)
        throw TBadArgument(arguments.Name() + " takes a command byte, 1 to 254");
    return static_cast<uint8_t>(command);
}

// Options without a value (--refuse, --memory-full) only set a flag. Repeating a scalar option
// keeps the last value, while --rerequest-block and --refuse-command collect every value given.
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
    else if (name == "--refuse-command")
        faults.RefusedCommands.push_back(CommandByte(arguments));
    else if (name == "--memory-full")
        faults.MemoryFull = true;
    else if (name == "--drop-byte")
        faults.DropReceivedByte = arguments.Number();
    else if (name == "--hang-up-after")
        faults.HangUpAfterBytes = arguments.Number();
    else
        throw TBadArgument("unknown argument \"" + name + "\"");
}

// Instrument options are tried first and everything else goes to ApplyFault, so an unrecognised
// name always ends there with "unknown argument".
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

// Each option is applied as it is met, so a later repeat overrides an earlier one.
TSimOptions ParseArguments(int argc, char** argv) {
    TSimOptions options;
    TArguments arguments(argc, argv);
    while (arguments.Next())
        Apply(arguments, options);
    // Checked only after the walk, so only the last --family counts. Without one, the family keeps
    // its TSimOptions default.
    if (options.Family != 1 && options.Family != 2) throw TBadArgument("--family is 1 or 2");
    return options;
}

// An exact match anywhere on the line counts, before any parsing. So --help wins over bad
// arguments, and so does a value that happens to read "--help".
bool Asked(int argc, char** argv, const std::string& option) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == option) return true;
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
    // Only the calling thread's mask changes here; threads made afterwards inherit it.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

} // namespace

int main(int argc, char** argv) {
    // Help is checked before version, so with both only the usage is printed.
    if (Asked(argc, argv, "--help")) {
        std::cout << kUsage;
        return 0;
    }
    if (Asked(argc, argv, "--version")) {
        std::cout << "vortan-sim " << ProgramVersionText() << '\n';
        return 0;
    }
    TSimOptions options;
    try {
        // On success every argument has been consumed; the simulator is not built until parsing is
        // complete.
        options = ParseArguments(argc, argv);
    } catch (const TBadArgument& error) {
        std::cerr << "vortan-sim: " << error.what() << '\n';
        return kBadArgument;
    }
    // Events come only from the simulator's thread, and only after a client
    // has opened the path printed first.
    options.OnEvent = [](const std::string& event) { std::cout << event << std::endl; };
    // This must stay ahead of the construction below, because the simulator's thread may start
    // inside it.
    const sigset_t stopSignals = BlockStopSignals();
    std::unique_ptr<TVortanSim> sim;
    try {
        // The constructor throws TSimFolderError when the --folder cannot be made or written to.
        // That gets the same status as a bad argument, and nothing is printed on standard output.
        sim = std::make_unique<TVortanSim>(std::move(options));
    } catch (const TSimFolderError& error) {
        std::cerr << "vortan-sim: " << error.what() << '\n';
        return kBadArgument;
    }
    // std::endl flushes, so a script reading the output gets the path before the program blocks.
    std::cout << sim->Path() << std::endl;
    int signal = 0;
    // Blocks until SIGINT or SIGTERM is pending. Because both are masked, neither can kill the
    // process before this point.
    sigwait(&stopSignals, &signal);
    // Returning destroys the simulator through its unique_ptr, and an interrupt exits with status
    // 0.
    return 0;
}
