/*
 * Picks a command by the first argument and hands it the remaining arguments, answering help,
 * version and completion-word requests itself. Commands are matched against one name-to-runner
 * table, which also supplies the completion words. Runners report a completion request or a write
 * failure by throwing, and RunCommand turns these into printed words or an exit status. A missing
 * or unknown command ends with the usage status.
 */
#include "cli.h"

#include "cli_args.h"
#include "common/version.h"
#include "plot_command.h"

#include <ostream>

namespace {

// Written to out with status 0 when help is asked for, and to err with the usage status when no
// argument is given at all.
constexpr const char* kUsage = R"(Usage: ordanix-cli COMMAND [OPTIONS]

Prepares measurement sequences for multi-electrode resistivity and IP meters.

Commands:
  generate    build a sequence from a cable set, an array type, spacings and
              depth levels; write it as a text sequence file and a .sqx image
  cable       write a cable set file from segments
  info        describe a sequence file, a set of sequences or a cable set
  export      write sequences for other software (spreadsheet text, the
              three-file processing package, legacy .seq, unified data)
  import      add sequence files to a set of sequences and save it
  reciprocal  make the reciprocal of a sequence (current and potential
              dipoles swapped) as a .sqx image or in a set of sequences
  design      design a sequence that resolves the ground best for a line, a
              number of readings or a time in the field; score a design
  upload      send sequences to a single- or multi-channel instrument
  modem       list, start or delete the sequences of a remote instrument
  plot        draw a sequence's pseudo-section as a .png, .svg or .pdf picture

Run 'ordanix-cli COMMAND --help' for the options of a command, and
'ordanix-cli --version' for the version.
Exit status: 0 done, 1 a file could not be written or the instrument failed,
2 a bad argument.
)";

using TCommandRunner = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

// One table entry: the same array drives dispatch and the top-level completion words, so an entry
// added there appears in both.
struct TCommand {
    const char* Name;
    TCommandRunner Run;
};

// In the order of the usage text.
constexpr TCommand kCommands[] = {
    {"generate", RunGenerateCommand}, {"cable", RunCableCommand},
    {"info", RunInfoCommand},         {"export", RunExportCommand},
    {"import", RunImportCommand},     {"reciprocal", RunReciprocalCommand},
    {"design", RunDesignCommand},     {"upload", RunUploadCommand},
    {"modem", RunModemCommand},       {"plot", RunPlotCommand},
};

// One word per line, the form the completion output uses for both top-level and per-command words.
void PrintWords(const std::vector<std::string>& words, std::ostream& out) {
    for (const std::string& word : words)
        out << word << "\n";
}

// Only TCompletionWords and TWriteFailed are caught here; anything else a runner throws leaves
// this function.
int RunCommand(const TCommand& command, const std::vector<std::string>& args, std::ostream& out,
               std::ostream& err) {
    try {
        return command.Run(args, out, err);
    } catch (const TCompletionWords& words) {
        PrintWords(words.Words, out);
        return kExitOk;
    } catch (const TWriteFailed& failure) {
        // The runner's message is prefixed with the program and the command's name, so a write
        // failure says which command failed; exit status 1.
        err << "ordanix-cli " << command.Name << ": " << failure.what() << "\n";
        return kExitFailure;
    }
}

} // namespace

int RunOrdanixCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // No command at all is a usage error: usage text on err, status 2.
    if (args.empty()) {
        err << kUsage;
        return kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << kUsage;
        return kExitOk;
    }
    if (args[0] == "--version") {
        out << "ordanix-cli " << ProgramVersionText() << "\n";
        return kExitOk;
    }
    // Top-level completion: the two global options, then every command name in table order.
    if (args[0] == kCompletionWordsOption) {
        std::vector<std::string> words = {"--help", "--version"};
        for (const TCommand& command : kCommands)
            words.push_back(command.Name);
        PrintWords(words, out);
        return kExitOk;
    }
    // Drops the command name, so "design --electrodes 24" gives the design runner {"--electrodes",
    // "24"}.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // First exact match wins; no partial or case-insensitive matching, so anything else falls
    // through to the unknown-command error.
    for (const TCommand& command : kCommands)
        if (args[0] == command.Name) return RunCommand(command, rest, out, err);
    err << "ordanix-cli: unknown command '" << args[0] << "' (try 'ordanix-cli --help')\n";
    return kExitUsage;
}
