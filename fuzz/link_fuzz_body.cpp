/*
 * Plays one fuzz input through the real serial port, link protocol and dialogues. The bytes after
 * the first become the far end's turns on a TPlayedLine, and time runs on a TPlayedClock. Every
 * question is answered OK and every line choice picks the first row, so no dialogue waits on a
 * user. The low bit of the first byte picks the modem session or the upload of a small
 * two-quadripole sequence. The port, host, clock and messages live on the stack for one call, so
 * each input starts from fresh state.
 */
#include "link_fuzz_body.h"

#include "comm/modem_dialogues.h"
#include "comm/port_com.h"
#include "comm/upload_dialogues.h"
#include "played_line.h"

#include <memory>
#include <span>

namespace {

// Says OK to every question, as a user who clicks through would.
class TAgreeingMessages : public TMessages {
public:
    void Tell(const std::string&) override {}
    void ErrorBox(const std::string&, const std::string&) override {}
    TMessageButton Ask(const std::string&, const std::string&, const std::vector<TMessageButton>&,
                       TMessageButton, TMessageIcon) override {
        return TMessageButton::Ok;
    }
};

// Picks the first line offered, every time.
class TFirstLineChooser : public TSequenceChooser {
public:
    // Row 0 is passed to OkBtnClick, or -1 when the selection is empty; with the OK button hidden,
    // false is returned and nothing is clicked.
    bool Show(TSequenceSelection& selection, bool okButtonVisible) override {
        return okButtonVisible && selection.OkBtnClick(selection.Empty() ? -1 : 0);
    }
};

// Four electrodes, 1 to 4, and two quadripoles over the same four electrodes, the second with its
// last two swapped; the three trailing values of each are 0.
std::unique_ptr<TSequence> SmallSequence() {
    auto s = std::make_unique<TSequence>();
    s->SetTitle("FUZZ");
    s->NbElectrode = 4;
    s->FirstElectrode = 1;
    s->LastElectrode = 4;
    s->NbQuadripole = 2;
    s->Quadripoles[0] = {1, 2, 3, 4, 0, 0, 0};
    s->Quadripoles[1] = {1, 2, 4, 3, 0, 0, 0};
    return s;
}

// The commands run in this fixed order on one session: connect (dialing "0123"), view, start,
// delete, disconnect. Each reads from the same played line, so once the line is lost the later
// waits end at once.
void PlayModemSession(TDialogueContext& context) {
    class TGivenNumber : public TPhoneDirectoryDialog {
        bool Show(std::string& dialNumber) override {
            dialNumber = "0123";
            return true;
        }
    } directory;
    TModemSession session;
    session.Connect1Click(context, directory);
    session.Viewsequence1Click(context);
    session.Startsequence1Click(context);
    session.Deletesequence1Click(context);
    session.Disconnect1Click(context);
}

} // namespace

void FuzzInstrumentLink(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    // Input [0x01, ...] plays the modem session; [0x02, ...] or an empty input plays the upload.
    const bool modem = !input.empty() && (input[0] & 1) != 0;
    TPlayedClock clock;
    TAgreeingMessages messages;
    // The first byte only picks the dialogue and is not played; an empty input gives an empty
    // line, lost at the first read or wait.
    TPortCOM port(std::make_unique<TPlayedLine>(input.empty() ? input : input.subspan(1), clock));
    TLinkHost host;
    host.Messages = &messages;
    host.Clock = &clock;
    port.SetHost(host);
    TFirstLineChooser chooser;
    TUnseenProgress progress;
    // The dialogues reach the port, the agreeing messages, the first-line chooser and the unseen
    // progress through this one context.
    TDialogueContext context{port, messages, chooser, progress, {}, 1, 1};
    if (modem) {
        PlayModemSession(context);
        return;
    }
    TSequenceSet set;
    set.Add(SmallSequence(), "FUZZ");
    VortanTamsaKor1Click(context, set);
}
