/*
 * Runs the 'modem' command. It parses and checks the options, working out the number to dial
 * before anything opens a port. It then builds the terminal messages, link and chooser, and
 * connects through TModemSession with a directory dialog that returns the given number. After one
 * action it disconnects. Before each action the chooser's pickLine is set to find sequence N in
 * the list the instrument sends. Parse errors come back as TUsageError and give the usage status;
 * the session's outcome gives success or failure.
 */
#include "cli.h"
#include "cli_args.h"
#include "comm/data_folder.h"
#include "comm/dialogue_texts.h"
#include "comm/instrument_list.h"
#include "comm/modem_dialogues.h"
#include "comm/phone_directory.h"
#include "common/display_text.h"
#include "link_session.h"

#include <iostream>
#include <string_view>

namespace {

constexpr const char* kModemHelp =
    R"(Usage: ordanix-cli modem --port PORT (--dial NUMBER | --entry TEXT) ACTION [OPTIONS]

Reaches a multi-channel instrument through a telephone modem, as the
Kor Modem menu does: connects, runs the action, disconnects.

  --port PORT      the modem's port: 1 to 4 (the devices set for COM1 to COM4,
                   by default /dev/ttyS0 to /dev/ttyS3) or a device path such
                   as the one vortan-sim --modem prints
  --dial NUMBER    the number to dial, as typed: digits, blanks and the dial
                   characters , W w * # + - ( )
  --entry TEXT     a phone directory entry ("Office 01 23 45,,67W8"): the
                   number dialled is taken from it as the directory does
                   (here 45,,67W8: its last run of digits, commas and W)
  --yes            answer OK to every confirmation: connect the modem before starting
                   (typed answers: Enter or y for OK, c for Cancel)
  --stall SECONDS  stop a transfer that has heard nothing for this long (60);
                   waiting for a USB converter and waking the instrument
                   end after at most as long

Actions:
  list             print the sequences stored in the instrument
  start N          start the stored sequence number N
  delete N         delete the stored sequence number N

The number dialled is printed first. Exit status: 0 done, 1 the instrument
could not be reached, refused the action or has no sequence N, 2 a bad
argument.
)";

// What a modem dials: digits and its dial characters; the blanks, dashes and
// brackets people type are passed on, modems skip them. Letters (but W) and
// control characters would reach the modem as commands.
constexpr std::string_view kDialCharacters = "0123456789 ,Ww*#+-()";

struct TModemOptions {
    std::string Port;
    std::string Dial;
    std::string Entry;
    bool Yes = false;
    int StallSeconds = 60;
    std::string Action;
    int32_t Number = 0;
};

// The number to dial: --dial as typed, or what the directory's rule takes
// from --entry.
std::string NumberToDial(const TModemOptions& o) {
    // Exactly one of the two is needed: both empty or both given is refused.
    if (o.Dial.empty() == o.Entry.empty()) throw TUsageError("give either --dial or --entry");
    if (!o.Entry.empty()) {
        const std::string number = DialNumberOf(o.Entry);
        if (number.empty()) FailOption("--entry", DisplayText(o.Entry), "holds no number to dial");
        return number;
    }
    // Any character outside the dial set refuses the number: "01 23-45" passes, while "ATH" does
    // not.
    if (o.Dial.find_first_not_of(kDialCharacters) != std::string::npos)
        FailOption("--dial", DisplayText(o.Dial),
                   "is not a number to dial (for a directory entry use --entry)");
    // A number made only of dial characters, such as "(--)", is still refused for having no digit.
    if (o.Dial.find_first_of("0123456789") == std::string::npos)
        FailOption("--dial", o.Dial, "holds no digit");
    return o.Dial;
}

TModemOptions ParseModem(const std::vector<std::string>& args, bool& help) {
    TModemOptions o;
    const TOptionTable options{
        {
            {"--port", [&](const std::string& v) { o.Port = v; }},
            {"--dial", [&](const std::string& v) { o.Dial = v; }},
            {"--entry", [&](const std::string& v) { o.Entry = v; }},
            {"--stall",
             [&](const std::string& v) { o.StallSeconds = IntegerOption("--stall", v, 1, 3600); }},
        },
        {{"--yes", [&] { o.Yes = true; }}}};
    std::vector<std::string> positional;
    // A false from ScanArguments means help was asked for, so the required-option checks are
    // skipped.
    help = !ScanArguments(args, options, "modem", positional);
    if (help) return o;
    if (o.Port.empty()) throw TUsageError("--port is required");
    // "usb" is refused here, before any port is built.
    if (o.Port == "usb")
        FailOption("--port", o.Port,
                   "is no serial port: a modem needs one (1 to 4 or a device path)");
    o.Dial = NumberToDial(o);
    // start and delete need exactly one N after them, and list stands alone; any other shape is a
    // usage error.
    const bool numbered =
        positional.size() == 2 && (positional[0] == "start" || positional[0] == "delete");
    if (!numbered && !(positional.size() == 1 && positional[0] == "list"))
        throw TUsageError("give one action: list, start N or delete N");
    o.Action = positional[0];
    // N must lie between 0 and 999, and an error names it by the action word.
    if (numbered) o.Number = IntegerOption(o.Action, positional[1], 0, 999);
    return o;
}

class TGivenNumber : public TPhoneDirectoryDialog {
public:
    explicit TGivenNumber(std::string number) : number_(std::move(number)) {}
    // The number is handed back without asking and the dialog always reports OK, so Connect1Click
    // dials it at once.
    bool Show(std::string& dialNumber) override {
        dialNumber = number_;
        return true;
    }

private:
    std::string number_;
};

// The list line of stored sequence `number`, as the user would click it.
int LineOfNumber(const std::vector<std::string>& lines, int32_t number, std::ostream& out) {
    // The first line whose sequence number matches is chosen, and -1 makes the chooser report that
    // nothing was picked.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (SequenceNumberOfLine(lines[i]) == number) return static_cast<int>(i);
    out << "The instrument holds no sequence " << number << std::endl;
    return -1;
}

int RunAction(const TModemOptions& o, TModemSession& session, TDialogueContext& context,
              TTerminalChooser& chooser, std::ostream& out) {
    // The callback holds references to o and out, which outlive the session call it is used in.
    chooser.pickLine = [&](const std::vector<std::string>& lines) {
        return LineOfNumber(lines, o.Number, out);
    };
    const TModemResult result = o.Action == "list"    ? session.Viewsequence1Click(context)
                                : o.Action == "start" ? session.Startsequence1Click(context)
                                                      : session.Deletesequence1Click(context);
    // The window leaves a lost link to show on the next command; a script
    // has no next command.
    if (result == TModemResult::Stopped) out << kCommunicationStopped << std::endl;
    // Only Done counts as success; Stopped and every other result give the failure status.
    return result == TModemResult::Done ? kExitOk : kExitFailure;
}

int Modem(const TModemOptions& o, std::ostream& out) {
    // Typed answers are read from standard input unless --yes is given.
    TTerminalMessages messages(out, std::cin, o.Yes);
    messages.AddHint(kUnknownBaudrate, "The instrument behind the modem did not answer its "
                                       "wake-up: check that it is a multi-channel instrument "
                                       "and that it is on.");
    TUnseenProgress progress;
    TTerminalLink link(o.Port, messages, progress, std::chrono::seconds(o.StallSeconds));
    TTerminalChooser chooser(out, {});
    TDialogueContext context{*link.Port,     messages,        chooser,        progress,
                             VortanFolder(), link.PortNumber, link.PortNumber};
    TModemSession session;
    TGivenNumber directory(o.Dial);
    // The number is printed before dialling, as the help promises, even when the connection then
    // fails.
    out << "Dialling " << o.Dial << std::endl;
    session.Connect1Click(context, directory);
    if (!session.Connected()) {
        out << "Not connected" << std::endl;
        return kExitFailure;
    }
    const int status = RunAction(o, session, context, chooser, out);
    // The modem is disconnected whatever the action's result, and that result is still returned.
    session.Disconnect1Click(context);
    return status;
}

} // namespace

int RunModemCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        bool help = false;
        const TModemOptions o = ParseModem(args, help);
        if (help) {
            out << kModemHelp;
            return kExitOk;
        }
        return Modem(o, out);
    } catch (const TUsageError& e) {
        err << "ordanix-cli modem: " << e.what() << "\n";
        return kExitUsage;
    }
}
