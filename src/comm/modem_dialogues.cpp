#include "comm/modem_dialogues.h"

#include "comm/dialogue_texts.h"
#include "comm/instrument_list.h"

#include <array>

namespace {

constexpr int32_t kModemBaud = 19200;
constexpr int kListCapacity = 1024;
constexpr uint8_t kConnectCommand = 28;
constexpr uint8_t kDisconnectCommand = 27;
constexpr uint8_t kStartCommand = 37;
constexpr uint8_t kListCommand = 39;
constexpr uint8_t kDeleteCommand = 40;

// Wakes the remote instrument and takes its greeting block. Nothing offers
// Stop meanwhile, so the wake-up limit bounds all of it.
void GreetInstrument(TDialogueContext& context) {
    TPortVirt& port = context.Port;
    TPortVirt::TWaitLimit bounded(port, port.Limits().WakeUp);
    WakeInstrument(port); // the version word is not used here
    port.WaitPrompt();
    port.SendCommand(kConnectCommand, 300000);
    std::array<uint8_t, kListCapacity> greeting{};
    port.ReceiveBlock(greeting.data(), kListCapacity, &context.Progress.Bar());
}

} // namespace

void TModemSession::SetConnected(bool connected) {
    connected_ = connected;
    menu_.Connect = !connected;
    menu_.Disconnect = connected;
    menu_.ViewSequence = connected;
    menu_.StartSequence = connected;
    menu_.DeleteSequence = connected;
}

void TModemSession::Connect1Click(TDialogueContext& context, TPhoneDirectoryDialog& directory) {
    if (connected_) return;
    try {
        std::string number;
        if (!directory.Show(number)) return;
        if (context.Port.OpenPort(context.ModemPort, kModemBaud, 0, "", number) == 0) return;
        GreetInstrument(context);
        context.Messages.Tell(kConnected);
        SetConnected(true);
    } catch (const std::exception&) {
        context.Messages.Tell(kCommunicationStopped);
    }
}

bool TModemSession::FetchList(TDialogueContext& context, TSequenceSelection& selection) {
    TPortVirt& port = context.Port;
    if (port.GetState() <= 0) return false;
    {
        // Stop is offered only once the list is on its way.
        TPortVirt::TWaitLimit bounded(port, port.Limits().WakeUp);
        port.SendCommandAtPrompt(kListCommand, 2000);
    }
    context.Progress.BeginTransfer();
    std::array<uint8_t, kListCapacity> list;
    list.fill(255);
    port.ReceiveBlock(list.data(), kListCapacity, &context.Progress.Bar());
    selection.SetNames(InstrumentListLines(list));
    return true;
}

// View, Start and Delete fail without a word: the list is only looked at,
// and a lost link is seen on the next command. The bar and Stop are put back
// in every case.
void TModemSession::RunQuietly(TDialogueContext& context, const std::function<void()>& command) {
    if (!connected_) return;
    try {
        command();
    } catch (const std::exception&) {
    }
    context.Progress.EndTransfer();
}

void TModemSession::Viewsequence1Click(TDialogueContext& context) {
    RunQuietly(context, [&] {
        TSequenceSelection selection;
        if (FetchList(context, selection)) context.Chooser.Show(selection, false);
    });
}

void TModemSession::SendNumberedCommand(TDialogueContext& context, bool start) {
    TSequenceSelection selection;
    if (!FetchList(context, selection) || !context.Chooser.Show(selection, true)) return;
    const std::string& line = selection.SelectedSequenceName();
    const std::optional<int32_t> number = SequenceNumberOfLine(line);
    if (!number) return;
    context.Port.SendCommandAtPrompt(start ? kStartCommand : kDeleteCommand, 2000);
    context.Port.SendInt32(*number);
    if (start)
        context.Messages.Tell(std::string(kStartWith) + "<" + line + ">");
    else
        context.Messages.Tell("<" + line + ">" + kDeleted);
}

void TModemSession::Startsequence1Click(TDialogueContext& context) {
    RunQuietly(context, [&] { SendNumberedCommand(context, true); });
}

void TModemSession::Deletesequence1Click(TDialogueContext& context) {
    RunQuietly(context, [&] { SendNumberedCommand(context, false); });
}

void TModemSession::Disconnect1Click(TDialogueContext& context) {
    if (!connected_) return;
    TPortVirt& port = context.Port;
    if (port.GetState() > 0) {
        try {
            TPortVirt::TWaitLimit bounded(port, port.Limits().ClosingCommand);
            port.SendCommandAtPrompt(kDisconnectCommand, 200);
        } catch (const TPortError&) {
            // The line is being dropped anyway.
        }
        port.ClosePort();
    }
    SetConnected(false);
}
