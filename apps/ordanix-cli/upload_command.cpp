/*
 * Implements the upload command. ParseUpload fills TUploadOptions. Upload then loads the sequences
 * and turns the requested names into picks for a terminal chooser. It opens the link to the
 * instrument and runs the family's upload dialogue. Messages and confirmations go through the
 * terminal, on out and standard input, and --yes answers them. The exit code compares how many
 * sequences were stored with how many were picked.
 */
#include "cli.h"
#include "cli_args.h"
#include "cli_messages.h"
#include "comm/data_folder.h"
#include "comm/upload_dialogues.h"
#include "link_session.h"
#include "sequence_source.h"

#include <iostream>

namespace {

constexpr const char* kUploadHelp =
    R"(Usage: ordanix-cli upload --family 1|2 --port PORT --from PATH [OPTIONS]

Sends sequences to an instrument, as the Upload menu does: the messages of
the dialogue are printed on stdout, the confirmations asked on the terminal.

  --family 1       single-channel instruments ("Vortan Zentil,T5,T6"), 9600 baud;
                   the stored image each needs goes to the Vortan folder of
                   $ORDANIX_HOME (or of the user's application data folder)
  --family 2       multi-channel instruments ("Vortan Kor, Tamsa Kor"), 115200 baud
  --port PORT      1 to 4 (the devices set for COM1 to COM4 in the settings,
                   by default /dev/ttyS0 to /dev/ttyS3), a device path such
                   as the one vortan-sim prints, or usb
  --from PATH      a set folder or one sequence file (.sqx .txt .seq .ohm .shm)
  --sequence NAME  upload this sequence (repeatable, in this order; default all)
  --yes            answer OK to every confirmation: connect the instrument
                   and select its upload menu before starting (typed
                   answers: Enter or y for OK, c for Cancel)
  --stall SECONDS  stop a transfer that has heard nothing for this long (60);
                   waiting for a USB converter and waking the instrument
                   end after at most as long

Ctrl-C stops a transfer as the Stop upload button does.
Exit status: 0 every sequence stored, 1 not all stored, 2 a bad argument.
)";

struct TUploadOptions {
    int Family = 0;
    std::string Port;
    std::string From;
    std::vector<std::string> Sequences;
    bool Yes = false;
    int StallSeconds = 60;
};

// help is set when ScanArguments reports a help request; the options then come back unchecked and
// the caller prints the help.
TUploadOptions ParseUpload(const std::vector<std::string>& args, bool& help) {
    TUploadOptions o;
    TOptionTable options{
        {
            {"--port", [&](const std::string& v) { o.Port = v; }},
            {"--from", [&](const std::string& v) { o.From = v; }},
            {"--sequence", [&](const std::string& v) { o.Sequences.push_back(v); }},
            {"--stall",
             [&](const std::string& v) { o.StallSeconds = IntegerOption("--stall", v, 1, 3600); }},
        },
        {{"--yes", [&] { o.Yes = true; }}}};
    options.AddChoice("--family",
                      {std::to_string(kSingleChannelFamily), std::to_string(kMultiChannelFamily)},
                      [&](const std::string& v) { o.Family = std::stoi(v); });
    std::vector<std::string> positional;
    help = !ScanArguments(args, options, "upload", positional);
    if (help) return o;
    if (!positional.empty()) throw TUsageError("unexpected argument '" + positional[0] + "'");
    // Family stays 0 until --family is given, so 0 means it is missing.
    if (o.Family == 0 || o.From.empty() || o.Port.empty())
        throw TUsageError("--family, --port and --from are required");
    return o;
}

// The set's names to click in the selection dialog, in the order given.
std::deque<std::string> Picks(const TSequenceSet& set, const std::vector<std::string>& names) {
    // Without --sequence every name is picked, in set order. With it, the set's own listed name at
    // the found index is picked.
    const std::vector<std::string> listed = set.Names();
    if (names.empty()) return {listed.begin(), listed.end()};
    std::deque<std::string> picks;
    for (const std::string& name : names) {
        const int index = set.IndexOf(name);
        if (index < 0) throw TUsageError("--sequence " + name + ": no sequence of that name");
        // IndexOf's result is known to be non-negative here, so the cast to size_t keeps its
        // value.
        picks.push_back(listed[static_cast<std::size_t>(index)]);
    }
    return picks;
}

// The command line chooses the family with --family.
const TFamilyChoices kOptionFamilyChoices{"--family 1", "--family 2"};

int Upload(const TUploadOptions& o, std::ostream& out, std::ostream& err) {
    TCliMessages loadMessages(err, "upload");
    TSequenceSet set = LoadSequences(o.From, loadMessages);
    const std::deque<std::string> picks = Picks(set, o.Sequences);
    // Built only after loading and picking, so a bad --from or --sequence fails before any port is
    // opened.
    TTerminalMessages messages(out, std::cin, o.Yes);
    TUnseenProgress progress;
    // The stall time bounds how long a transfer may hear nothing before it stops.
    TTerminalLink link(o.Port, messages, progress, std::chrono::seconds(o.StallSeconds));
    TTerminalChooser chooser(out, picks);
    TDialogueContext context{
        *link.Port,     messages,        chooser,         progress,
        VortanFolder(), link.PortNumber, link.PortNumber, kOptionFamilyChoices};
    // Any family other than single-channel takes the multi-channel dialogue; --family offers only
    // these two words.
    const int stored = o.Family == kSingleChannelFamily ? VortanUpLoad(context, set)
                                                        : VortanTamsaKor1Click(context, set);
    // Three picks with two stored, for example, return kExitFailure.
    return stored == static_cast<int>(picks.size()) ? kExitOk : kExitFailure;
}

} // namespace

int RunUploadCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        bool help = false;
        const TUploadOptions o = ParseUpload(args, help);
        if (help) {
            out << kUploadHelp;
            return kExitOk;
        }
        return Upload(o, out, err);
    } catch (const TUsageError& e) {
        err << "ordanix-cli upload: " << e.what() << "\n";
        return kExitUsage;
    } catch (const TAlreadyShown&) {
        return kExitUsage;
    }
}
