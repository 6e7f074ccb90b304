#include "comm/upload_dialogues.h"

#include "comm/dialogue_texts.h"
#include "comm/instrument_image.h"
#include "comm/vortan_storage.h"
#include "common/fixed_text.h"

#include <optional>

namespace {

constexpr int kAnswerTimeoutMs = 5000;
constexpr int kStoreTimeoutMs = 300000;
constexpr int32_t kLastMemory = 12;

// A multi-channel instrument that did not answer its wake-up while the port
// stayed in use: neither a lost link nor Stop upload, but a line to check.
class TSilentInstrument : public TPortError {
public:
    TSilentInstrument() : TPortError("no answer to the wake-up") {}
};

void PumpOf(TPortVirt& port) {
    if (port.Host().Pump) port.Host().Pump();
}

bool ConfirmInstrumentMenu(TMessages& messages) {
    return messages.Ask(kSelectVortanMenu, kUploadProcess,
                        {TMessageButton::Ok, TMessageButton::Cancel}, TMessageButton::Ok,
                        TMessageIcon::Information) == TMessageButton::Ok;
}

// An answer awaited with a time-out, or -1. Stop upload closing the port
// cuts the wait short: that is a stopped link, not a silent instrument.
int32_t AnswerOf(TPortVirt& port) {
    const int32_t answer = port.GetByteTimed(kAnswerTimeoutMs);
    if (answer == -1 && port.GetState() <= 0) throw TPortError(kCommunicationStopped);
    return answer;
}

// The instrument answers the header with its go-ahead: 1 to send, 0 refused,
// or -1 for no answer. Stray bytes before it are skipped.
int32_t GoAhead(TPortVirt& port) {
    int32_t answer = -1;
    while (port.InCount() > 1)
        answer = port.GetByte();
    while (answer != 0 && answer != 1) {
        answer = AnswerOf(port);
        if (answer == -1) return -1;
        PumpOf(port);
    }
    return answer;
}

std::string Quadripole(int index, const TSequence& sequence) {
    return "quadripole " + std::to_string(index + 1) + " of " + sequence.Title();
}

// Why the instrument did not take the records; empty when it took them all.
// allSent turns true once the last record has gone out, even if its
// acknowledgement never comes.
std::string SendRecords(const TSequence& sequence, TDialogueContext& context, bool& allSent) {
    TPortVirt& port = context.Port;
    const int count = std::min(sequence.NbQuadripole, kSingleChannelLimit);
    for (int i = 0; i < count; ++i) {
        uint8_t checksum = 0;
        for (uint8_t byte : SingleChannelRecord(sequence, i)) {
            port.PutByte(byte);
            checksum = static_cast<uint8_t>(checksum + byte);
        }
        allSent = i == count - 1;
        context.Progress.Bar().SetPosition(i);
        PumpOf(port);
        const int32_t answer = AnswerOf(port);
        if (answer == -1)
            return "The instrument did not acknowledge " + Quadripole(i, sequence) +
                   " within 5 seconds";
        if (answer != checksum)
            return "The instrument acknowledged " + Quadripole(i, sequence) + " wrongly";
    }
    return {};
}

// The header, the go-ahead and the records. Why the instrument did not take
// the sequence; empty when it did.
std::string SendSingleChannel(const TSequence& sequence, int storedNumber,
                              TDialogueContext& context, bool& allSent) {
    const std::vector<uint8_t> header = SingleChannelHeader(sequence, storedNumber);
    context.Port.SendBytes(header.data(), static_cast<int32_t>(header.size()));
    switch (GoAhead(context.Port)) {
    case -1:
        return "The instrument on " + context.Port.ShownName() + " did not answer the header of " +
               sequence.Title() + " within 5 seconds";
    case 0:
        return "The instrument refused " + sequence.Title();
    default:
        return SendRecords(sequence, context, allSent);
    }
}

// Tells the refusal, if there is one; true when the sequence may be sent.
bool Sendable(const std::string& refusal, TMessages& messages) {
    if (refusal.empty()) return true;
    messages.Tell(refusal);
    return false;
}

void CompleteBar(TDialogueContext& context) {
    TProgressBar& bar = context.Progress.Bar();
    bar.SetPosition(bar.Maximum());
}

// The stored image of the sequence; none, told why, when it cannot be kept.
std::optional<TStoredImage> StoreImage(const TSequence& sequence, TDialogueContext& context) {
    try {
        return FindOrStoreImage(context.VortanFolder, sequence);
    } catch (const TStoredImageError& error) {
        context.Messages.Tell(std::string(error.what()) + "; " + sequence.Title() +
                              " was not sent: the instrument's data cannot be read without this "
                              "file");
        return std::nullopt;
    }
}

// After a failure: once every record went out the instrument may hold the
// sequence, so its image stays and the user is told of it; otherwise an
// image made for it goes.
void SettleImage(const TStoredImage& stored, bool allSent, TDialogueContext& context) {
    if (allSent)
        context.Messages.Tell(StoredImageMessage(stored.Path));
    else if (const std::string left = DiscardNewImage(stored); !left.empty())
        context.Messages.Tell(left);
}

// The stored image goes to disk before anything is sent, so the instrument
// never holds a sequence whose image is missing. It is kept once every record
// went out (the instrument may have stored the sequence even when the last
// acknowledgement is lost) and removed when the sequence never got there.
int32_t UploadSingleChannel(TSequence& sequence, TDialogueContext& context) {
    if (sequence.NbQuadripole > kSingleChannelLimit) {
        context.Messages.Tell(kTooManyQuadripoles);
        return 0;
    }
    if (!Sendable(EmptySequenceRefusal(sequence), context.Messages) ||
        !Sendable(SingleChannelRefusal(sequence), context.Messages))
        return 0;
    if (!ConfirmInstrumentMenu(context.Messages)) return 0;
    const std::optional<TStoredImage> stored = StoreImage(sequence, context);
    if (!stored) return 0;
    bool allSent = false;
    std::string failure;
    try {
        failure = SendSingleChannel(sequence, stored->Number, context, allSent);
    } catch (const std::exception&) {
        SettleImage(*stored, allSent, context);
        throw;
    }
    if (!failure.empty()) {
        context.Messages.Tell(failure + ": " +
                              InstrumentCheckHint(kSingleChannelFamily, context.FamilyChoices));
        SettleImage(*stored, allSent, context);
        return 0;
    }
    CompleteBar(context);
    context.Messages.Tell(StoredImageMessage(stored->Path));
    return 1;
}

int32_t UploadMultiChannel(TSequence& sequence, int32_t versionWord, TDialogueContext& context) {
    if (sequence.NbQuadripole > kMultiChannelLimit) {
        context.Messages.Tell(kTooManyQuadripoles);
        return 0;
    }
    if (!Sendable(EmptySequenceRefusal(sequence), context.Messages) ||
        !Sendable(MultiChannelRefusal(sequence), context.Messages))
        return 0;
    TPortVirt& port = context.Port;
    // A store command the instrument did not confirm is followed by no memory
    // number: waiting for one would hold the link for nothing.
    if (!port.SendCommandAtPrompt(StoreCommandFor(versionWord), kStoreTimeoutMs)) {
        context.Messages.Tell("The instrument did not confirm the store command for " +
                              sequence.Title() + "; nothing of it was sent");
        return 0;
    }
    const int32_t memory = port.GetInt32();
    if (memory > kLastMemory) return -1;
    for (const std::vector<uint8_t>& block : MultiChannelImage(sequence, memory, versionWord))
        if (!port.SendBlock(block.data(), static_cast<int32_t>(block.size()),
                            &context.Progress.Bar()))
            return 0;
    CompleteBar(context);
    return memory;
}

// The sequence the selection dialog's choice names, or none to end the command.
TSequence* ChosenSequence(TDialogueContext& context, TSequenceSelection& selection,
                          TSequenceSet& set) {
    if (selection.Empty() || !context.Chooser.Show(selection, true)) return nullptr;
    const int index = set.IndexOf(selection.SelectedSequenceName());
    return index < 0 ? nullptr : &set.At(index);
}

void BeginTransfer(TDialogueContext& context, const TSequence& sequence) {
    context.Progress.BeginTransfer();
    context.Progress.Bar().SetRange(0, sequence.NbQuadripole);
    context.Progress.Bar().SetPosition(0);
}

void UploadEachSingleChannel(TDialogueContext& context, TSequenceSet& set, int& loaded) {
    TSequenceSelection selection(set.Names());
    while (TSequence* sequence = ChosenSequence(context, selection, set)) {
        if (context.Port.OpenPort(context.InstrumentPort, 9600, 0, "", "") == 0)
            throw TPortError(kCommunicationStopped);
        BeginTransfer(context, *sequence);
        if (UploadSequence(*sequence, kSingleChannelFamily, 0, context) != 1) {
            context.Messages.Tell(kUploadError);
            return;
        }
        context.Messages.Tell(FixedText(sequence->Name) + kCorrectlyLoaded);
        ++loaded;
    }
}

} // namespace

// No Stop button is offered yet, so a silent line ends here once the wake-up
// limit has passed; a port closed meanwhile was stopped.
int32_t WakeInstrument(TPortVirt& port) {
    TPortVirt::TWaitLimit bounded(port, port.Limits().WakeUp);
    std::string line1;
    std::string line2;
    if (!port.Synchronize(line1, line2) && port.GetState() > 0) throw TSilentInstrument();
    return port.GetInt32();
}

namespace {

void StoreEachMultiChannel(TDialogueContext& context, TSequenceSet& set, int remaining,
                           int& stored) {
    if (context.Port.OpenPort(context.InstrumentPort, 115200, 0, "", "") == 0) return;
    const int32_t versionWord = WakeInstrument(context.Port);
    TSequenceSelection selection(set.Names());
    while (remaining > 0) {
        TSequence* sequence = ChosenSequence(context, selection, set);
        if (!sequence) return;
        BeginTransfer(context, *sequence);
        const int32_t memory = UploadSequence(*sequence, kMultiChannelFamily, versionWord, context);
        if (memory == 0) {
            context.Messages.Tell(kUploadError);
            return;
        }
        if (memory == -1) {
            context.Messages.Tell(kMemoryFull);
        } else {
            context.Messages.Tell(FixedText(sequence->Name) + kCorrectlyLoaded + kOnMemory +
                                  std::to_string(memory));
            ++stored;
        }
        --remaining;
    }
}

// Puts the instrument back to sleep. Runs after every upload, also a failed
// one, so it is bounded: the line may be dead. A link that was stopped or
// never opened has no instrument listening on it.
void EndMultiChannelDialogue(TDialogueContext& context) {
    if (context.Port.GetState() <= 0) return;
    try {
        TPortVirt::TWaitLimit bounded(context.Port, context.Port.Limits().ClosingCommand);
        context.Port.SendCommandAtPrompt(0, kStoreTimeoutMs);
    } catch (const TPortError& error) {
        context.Messages.ErrorBox(error.what(), "OrdanixII");
    }
}

} // namespace

std::string InstrumentCheckHint(int32_t family, const TFamilyChoices& choices) {
    const bool single = family == kSingleChannelFamily;
    return std::string("check that it is a ") + (single ? "single" : "multi") +
           "-channel instrument (a " + (single ? "multi" : "single") + "-channel one takes " +
           choices[single ? 1 : 0] + "), that its upload menu is selected, and the cable.";
}

int32_t UploadSequence(TSequence& sequence, int32_t family, int32_t versionWord,
                       TDialogueContext& context) {
    switch (family) {
    case kSingleChannelFamily:
        return UploadSingleChannel(sequence, context);
    case kMultiChannelFamily:
        return UploadMultiChannel(sequence, versionWord, context);
    default:
        return 0;
    }
}

int VortanUpLoad(TDialogueContext& context, TSequenceSet& set) {
    int loaded = 0;
    try {
        UploadEachSingleChannel(context, set, loaded);
    } catch (const std::exception&) {
        // Port errors and a failed connection alike.
        context.Messages.Tell(kCommunicationStopped);
    }
    context.Progress.EndTransfer();
    return loaded;
}

// An instrument that never woke up is not put back to sleep: nothing on the
// line listens.
int VortanTamsaKor1Click(TDialogueContext& context, TSequenceSet& set) {
    const int count = set.Count();
    if (count == 0) return 0;
    if (!ConfirmInstrumentMenu(context.Messages)) return 0;
    int stored = 0;
    bool woken = true;
    try {
        StoreEachMultiChannel(context, set, count, stored);
    } catch (const TSilentInstrument&) {
        woken = false;
        context.Messages.Tell("The instrument on " + context.Port.ShownName() +
                              " did not answer its wake-up: " +
                              InstrumentCheckHint(kMultiChannelFamily, context.FamilyChoices));
    } catch (const std::exception&) {
        context.Messages.Tell(kCommunicationStopped);
    }
    if (woken) EndMultiChannelDialogue(context);
    context.Progress.EndTransfer();
    return stored;
}
