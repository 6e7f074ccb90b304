#include "comm/upload_dialogues.h"

#include "comm/dialogue_texts.h"
#include "comm/instrument_image.h"
#include "comm/vortan_storage.h"
#include "common/fixed_text.h"

namespace {

constexpr int kAnswerTimeoutMs = 5000;
constexpr int kStoreTimeoutMs = 300000;
constexpr int32_t kLastMemory = 12;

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

// The instrument answers the header with its go-ahead: 1 to send, 0 refused.
// Stray bytes before it are skipped.
bool GoAheadGiven(TPortVirt& port) {
    int32_t answer = -1;
    while (port.InCount() > 1)
        answer = port.GetByte();
    while (answer != 0 && answer != 1) {
        answer = AnswerOf(port);
        if (answer == -1) return false;
        PumpOf(port);
    }
    return answer == 1;
}

bool SendRecords(const TSequence& sequence, TDialogueContext& context) {
    TPortVirt& port = context.Port;
    const int count = std::min(sequence.NbQuadripole, kSingleChannelLimit);
    for (int i = 0; i < count; ++i) {
        uint8_t checksum = 0;
        for (uint8_t byte : SingleChannelRecord(sequence, i)) {
            port.PutByte(byte);
            checksum = static_cast<uint8_t>(checksum + byte);
        }
        context.Progress.Bar().SetPosition(i);
        PumpOf(port);
        if (AnswerOf(port) != checksum) return false;
    }
    return true;
}

// Tells the refusal, if there is one; true when the sequence may be sent.
bool Sendable(const std::string& refusal, TMessages& messages) {
    if (refusal.empty()) return true;
    messages.Tell(refusal);
    return false;
}

int32_t UploadSingleChannel(TSequence& sequence, TDialogueContext& context) {
    if (sequence.NbQuadripole > kSingleChannelLimit) {
        context.Messages.Tell(kTooManyQuadripoles);
        return 0;
    }
    if (!Sendable(EmptySequenceRefusal(sequence), context.Messages) ||
        !Sendable(SingleChannelRefusal(sequence), context.Messages))
        return 0;
    if (!ConfirmInstrumentMenu(context.Messages)) return 0;
    const TStoredImage stored = FindOrStoreImage(context.VortanFolder, sequence);
    context.Messages.Tell(StoredImageMessage(stored.Path));
    const std::vector<uint8_t> header = SingleChannelHeader(sequence, stored.Number);
    context.Port.SendBytes(header.data(), static_cast<int32_t>(header.size()));
    if (!GoAheadGiven(context.Port)) return 0;
    return SendRecords(sequence, context) ? 1 : 0;
}

int32_t UploadMultiChannel(TSequence& sequence, int32_t versionWord, TDialogueContext& context) {
    if (sequence.NbQuadripole > kMultiChannelLimit) {
        context.Messages.Tell(kTooManyQuadripoles);
        return 0;
    }
    if (!Sendable(EmptySequenceRefusal(sequence), context.Messages)) return 0;
    TPortVirt& port = context.Port;
    port.SendCommandAtPrompt(StoreCommandFor(versionWord), kStoreTimeoutMs);
    const int32_t memory = port.GetInt32();
    if (memory > kLastMemory) return -1;
    for (const std::vector<uint8_t>& block : MultiChannelImage(sequence, memory, versionWord))
        if (!port.SendBlock(block.data(), static_cast<int32_t>(block.size()),
                            &context.Progress.Bar()))
            return 0;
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
// limit has passed.
int32_t WakeInstrument(TPortVirt& port) {
    TPortVirt::TWaitLimit bounded(port, port.Limits().WakeUp);
    std::string line1;
    std::string line2;
    port.Synchronize(line1, line2);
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
// one, so it is bounded: the line may be dead.
void EndMultiChannelDialogue(TDialogueContext& context) {
    try {
        TPortVirt::TWaitLimit bounded(context.Port, context.Port.Limits().ClosingCommand);
        context.Port.SendCommandAtPrompt(0, kStoreTimeoutMs);
    } catch (const TPortError& error) {
        context.Messages.ErrorBox(error.what(), "OrdanixII");
    }
}

} // namespace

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
        // Port errors, a failed connection and stored-image file errors alike.
        context.Messages.Tell(kCommunicationStopped);
    }
    context.Progress.EndTransfer();
    return loaded;
}

int VortanTamsaKor1Click(TDialogueContext& context, TSequenceSet& set) {
    const int count = set.Count();
    if (count == 0) return 0;
    if (!ConfirmInstrumentMenu(context.Messages)) return 0;
    int stored = 0;
    try {
        StoreEachMultiChannel(context, set, count, stored);
    } catch (const std::exception&) {
        context.Messages.Tell(kCommunicationStopped);
    }
    EndMultiChannelDialogue(context);
    context.Progress.EndTransfer();
    return stored;
}
