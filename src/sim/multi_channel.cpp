/*
 * Plays a multi-channel instrument on the line: Run reads bytes for ever, and each attention byte
 * 64 is echoed and then either wakes the instrument, which sends its identification and prompt, or
 * opens a command handshake. A command followed by its complement to 255 is echoed and carried
 * out: connect and list answer through the block link, store receives image blocks into the
 * simulated memory and the journal, and most commands end with the prompt. Fault options can make
 * it answer 255, refuse listed commands or report memory full.
 */
#include "sim/multi_channel.h"

#include "sim/sim_journal.h"
#include "sim/sim_line.h"
#include "sim/sim_memory.h"

#include <algorithm>

namespace {

constexpr uint8_t kAttention = 64;
constexpr uint8_t kNotTaken = 255;
constexpr uint8_t kRefused = 21;
// The program sends a command right after the echo of its attention byte;
// a 64 followed by this much silence was a wake-up.
constexpr TMs kCommandWindow{500};
// Version words from this one on send four image blocks in Store instead of three.
constexpr int32_t kFirstVersionWithExtraBlock = 536870915;
// The stored name is read from these bytes of the received image.
constexpr std::size_t kNameOffset = 92;
constexpr std::size_t kNameSize = 10;
constexpr std::size_t kCommand28BlockSize = 32;
const std::string kPrompt = ":>";

enum TCommand : uint8_t {
    kEnd = 0,
    kEscape = 27,
    kConnect = 28,
    kVersion = 35,
    kStart = 37,
    kList = 39,
    kDelete = 40,
    kStoreOld = 170,
    kStore = 172,
};

// A number the program waits for, then the text that follows it, in one
// allocation: a vector grown from empty makes GCC 12 at -O3 report writes
// past its end (GCC bugs 100366 and 106199).
TBytes NumberAnswer(int32_t number, const std::string& text = "") {
    TBytes answer;
    answer.reserve(4 + text.size());
    AppendLe32(answer, number);
    AppendText(answer, text);
    return answer;
}

std::string StoredName(const TBytes& image) {
    // Start and size are both clamped to the image: 95 bytes give start 92 and size 3, and 50
    // bytes give start 50 and size 0.
    const std::size_t begin = std::min(kNameOffset, image.size());
    const std::size_t size = std::min(kNameSize, image.size() - begin);
    return TextField(std::span(image).subspan(begin, size));
}

} // namespace

TMultiChannelInstrument::TMultiChannelInstrument(const TSimOptions& options, TSimLine& line,
                                                 TSimJournal& journal, TSimMemory& memory)
    : options_(options), line_(line), journal_(journal), memory_(memory),
      blocks_(line, journal, options.Faults, TMs{options.TransferTimeoutMs}),
      answers255Left_(options.Faults.Answers255) {}

void TMultiChannelInstrument::Run() {
    // The flag carries from byte to byte: once an attention byte is followed by a command, the
    // next byte other than 64 is taken as that command, and any byte read while the flag is false
    // is ignored.
    bool commandExpected = false;
    for (;;) {
        const uint8_t byte = line_.Read();
        if (byte == kAttention)
            commandExpected = OnAttention();
        else if (commandExpected)
            commandExpected = OnCommandPair(byte);
    }
}

// True when a command follows the attention byte.
bool TMultiChannelInstrument::OnAttention() {
    line_.Write(TBytes{kAttention});
    // The waiting byte stays on the line for Run to read as the command.
    if (line_.WaitForByte(kCommandWindow)) return true;
    WakeUp();
    return false;
}

// True when the pair was not taken and the program is expected to send it again.
bool TMultiChannelInstrument::OnCommandPair(uint8_t command) {
    const auto complement = line_.Read(kCommandWindow);
    // A complement that never arrives is an empty optional and so compares unequal too; for
    // command 39 the complement must be 216.
    if (complement != kNotTaken - command) {
        Answer255();
        // Returning true keeps the handshake open, so the repeated pair needs no new attention
        // byte.
        return true;
    }
    // The fault counts down only on well-formed pairs.
    if (answers255Left_ > 0) {
        --answers255Left_;
        Answer255();
        return true;
    }
    const std::vector<uint8_t>& refused = options_.Faults.RefusedCommands;
    if (std::find(refused.begin(), refused.end(), command) != refused.end()) {
        journal_.Note("command " + std::to_string(command) + " refused");
        line_.Write(TBytes{kRefused});
        Prompt();
        return false;
    }
    journal_.Note("command " + std::to_string(command));
    // The echo of the command accepts it before its work starts.
    line_.Write(TBytes{command});
    Carry(command);
    return false;
}

void TMultiChannelInstrument::Answer255() {
    journal_.Note("answer 255");
    line_.Write(TBytes{kNotTaken});
}

// A transfer the program abandons leaves the instrument asleep, without a prompt.
void TMultiChannelInstrument::Carry(uint8_t command) {
    try {
        switch (command) {
        case kConnect:
            blocks_.Send(TBytes(kCommand28BlockSize, 0));
            Prompt();
            break;
        case kVersion:
            SendVersion();
            break;
        case kStart:
            journal_.Note("start " + std::to_string(ReadNumber()));
            Prompt();
            break;
        case kList:
            blocks_.Send(memory_.ListBlock());
            Prompt();
            break;
        case kDelete: {
            const int32_t place = ReadNumber();
            memory_.Delete(place);
            journal_.Note("delete " + std::to_string(place));
            Prompt();
            break;
        }
        case kStoreOld:
        case kStore:
            Store();
            break;
        case kEscape:
            // TCallEnded is not caught here and leaves Run; without a modem, escape just sends the
            // instrument back to sleep.
            if (options_.Modem) throw TCallEnded{};
            break;
        case kEnd:
        default: // the instrument goes back to sleep
            break;
        }
    } catch (const TTransferAbandoned&) {
        journal_.Note("transfer abandoned");
    }
}

void TMultiChannelInstrument::WakeUp() {
    journal_.Note("wake-up");
    TBytes identification;
    AppendText(identification, options_.Line2 + "\r\n" + options_.Line1 + "\r\n");
    AppendLe32(identification, options_.VersionWord);
    AppendText(identification, kPrompt);
    line_.Write(identification);
}

void TMultiChannelInstrument::Prompt() {
    line_.Write(kPrompt);
}

void TMultiChannelInstrument::SendVersion() {
    line_.Write(NumberAnswer(options_.VersionWord, kPrompt));
}

int32_t TMultiChannelInstrument::ReadNumber() {
    return Le32(line_.Need(4, TMs{options_.TransferTimeoutMs}));
}

void TMultiChannelInstrument::Store() {
    const int place = options_.Faults.MemoryFull ? TSimMemory::kFull : memory_.FreePlace();
    journal_.Note("memory " + std::to_string(place));
    // When memory is full, the place number goes out with the prompt and no image follows.
    if (place == TSimMemory::kFull) {
        line_.Write(NumberAnswer(place, kPrompt));
        return;
    }
    // A free place is sent alone, and the program then sends the image blocks.
    line_.Write(NumberAnswer(place));
    const int blockCount = options_.VersionWord >= kFirstVersionWithExtraBlock ? 4 : 3;
    TBytes image;
    for (int i = 0; i < blockCount; ++i) {
        // Each block is one whole block-link transfer; their data are joined into one image.
        const TBytes block = blocks_.Receive();
        image.insert(image.end(), block.begin(), block.end());
    }
    const std::string name = StoredName(image);
    memory_.Store(place, name);
    journal_.KeepImage(image);
    journal_.Note("stored " + std::to_string(place) + " " + name);
    Prompt();
}
