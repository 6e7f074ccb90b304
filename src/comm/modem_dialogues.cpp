#include "comm/modem_dialogues.h"

#include "comm/dialogue_texts.h"
#include "comm/instrument_list.h"

#include <array>
#include <stdexcept>

namespace {

constexpr int32_t kModemBaud = 19200;
constexpr int kListCapacity = 1024;
constexpr uint8_t kConnectCommand = 28;
constexpr uint8_t kDisconnectCommand = 27;
constexpr uint8_t kStartCommand = 37;
constexpr uint8_t kListCommand = 39;
constexpr uint8_t kDeleteCommand = 40;

// A refusal ends the command it answers; the instrument is still on the line.
struct TRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Gives the command at the instrument's prompt. A prompt that never comes
// is a lost link; an answer other than the command's confirmation is the
// instrument's refusal.
void GiveCommand(TPortVirt& port, uint8_t command, int timeoutMs, const std::string& refusal) {
    if (!port.WaitPrompt()) throw TPortError(kCommunicationStopped);
    if (!port.SendCommand(command, timeoutMs)) throw TRefused(refusal);
}

// Wakes the remote instrument and takes its greeting block. Nothing offers
// Stop meanwhile, so the wake-up limit bounds all of it.
void GreetInstrument(TDialogueContext& context) {
    TPortVirt& port = context.Port;
    TPortVirt::TWaitLimit bounded(port, port.Limits().WakeUp);
    WakeInstrument(port); // the version word is not used here
    GiveCommand(port, kConnectCommand, 300000, kConnectRefused);
    std::array<uint8_t, kListCapacity> greeting{};
    port.ReceiveBlock(greeting.data(), kListCapacity, &context.Progress.Bar());
}

// Fetches the instrument's list into the selection; false when the port is
// no longer open (the call was stopped or lost since the last command).
bool FetchList(TDialogueContext& context, TSequenceSelection& selection) {
    TPortVirt& port = context.Port;
    if (port.GetState() <= 0) return false;
    {
        // Stop is offered only once the list is on its way.
        TPortVirt::TWaitLimit bounded(port, port.Limits().WakeUp);
        GiveCommand(port, kListCommand, 2000, kListRefused);
    }
    context.Progress.BeginTransfer();
    std::array<uint8_t, kListCapacity> list;
    list.fill(255);
    port.ReceiveBlock(list.data(), kListCapacity, &context.Progress.Bar());
    selection.SetNames(InstrumentListLines(list));
    return true;
}

// Start or Delete on the line the user picks from the instrument's list.
TModemResult SendNumberedCommand(TDialogueContext& context, bool start) {
    TSequenceSelection selection;
    if (!FetchList(context, selection)) return TModemResult::Stopped;
    if (!context.Chooser.Show(selection, true)) return TModemResult::NotDone;
    const std::string& line = selection.SelectedSequenceName();
    const std::optional<int32_t> number = SequenceNumberOfLine(line);
    if (!number) return TModemResult::NotDone;
    const std::string shown = "<" + line + ">";
    GiveCommand(context.Port, start ? kStartCommand : kDeleteCommand, 2000,
                (start ? kStartRefused : kDeleteRefused) + shown);
    context.Port.SendInt32(*number);
    context.Messages.Tell(start ? kStartWith + shown : shown + kDeleted);
    return TModemResult::Done;
}

void HangUp(TPortVirt& port) {
    if (port.GetState() > 0) port.ClosePort();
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
    // The one port object is the USB link then, which dials nothing.
    if (context.InstrumentPort == kUsbPortNumber) {
        context.Messages.Tell(kModemNeedsSerialPort);
        return;
    }
    TPortVirt& port = context.Port;
    try {
        std::string number;
        if (!directory.Show(number)) return;
        if (port.OpenPort(context.ModemPort, kModemBaud, 0, "", number) != 0) {
            GreetInstrument(context);
            context.Messages.Tell(kConnected);
            SetConnected(true);
            return;
        }
    } catch (const TRefused& refusal) {
        context.Messages.Tell(refusal.what());
    } catch (const std::exception&) {
        context.Messages.Tell(kCommunicationStopped);
    }
    // The modem may be off hook (dialled, or answered and then not
    // reached the instrument): a call left up would hold the line and
    // leave no menu item to end it.
    HangUp(port);
}

// View, Start and Delete end a lost link without a word: it shows on the
// next command, and Disconnect still ends the session. A refusal is told.
// The bar and Stop are put back in every case.
TModemResult TModemSession::RunQuietly(TDialogueContext& context,
                                       const std::function<TModemResult()>& command) {
    if (!connected_) return TModemResult::NotDone;
    TModemResult result = TModemResult::Stopped;
    try {
        result = command();
    } catch (const TRefused& refusal) {
        context.Messages.Tell(refusal.what());
        result = TModemResult::Refused;
    } catch (const std::exception&) {
    }
    context.Progress.EndTransfer();
    return result;
}

TModemResult TModemSession::Viewsequence1Click(TDialogueContext& context) {
    return RunQuietly(context, [&] {
        TSequenceSelection selection;
        if (!FetchList(context, selection)) return TModemResult::Stopped;
        context.Chooser.Show(selection, false);
        return TModemResult::Done;
    });
}

TModemResult TModemSession::Startsequence1Click(TDialogueContext& context) {
    return RunQuietly(context, [&] { return SendNumberedCommand(context, true); });
}

TModemResult TModemSession::Deletesequence1Click(TDialogueContext& context) {
    return RunQuietly(context, [&] { return SendNumberedCommand(context, false); });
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

bool TModemSession::RefusesUpload(TMessages& messages) const {
    if (!connected_) return false;
    messages.Tell(kModemHoldsPort);
    return true;
}
