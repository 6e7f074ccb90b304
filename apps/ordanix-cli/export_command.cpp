/*
 * Runs the export command: options are read into a TExportOptions, the sequences of --from are
 * loaded, and ExportInto writes the chosen ones. With --format seq, all chosen sequences go into
 * one legacy file. That file's image is built whole in memory from the file itself as template,
 * then written in one step. The other formats make the --to folder and write each sequence's files
 * under a stem worked out over the whole set. A bad argument or input ends with exit 2, either as
 * a TUsageError printed with the command's prefix or as a TAlreadyShown printed by nothing more.
 */
#include "cli.h"
#include "cli_args.h"
#include "cli_messages.h"
#include "common/file_io.h"
#include "files/exports.h"
#include "files/file_names.h"
#include "files/unified_data.h"
#include "report.h"
#include "sequence_source.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

// kQuietHelp is joined between the two raw strings, so the --quiet line is the same text the
// generate help uses.
const std::string kExportHelp =
    R"(Usage: ordanix-cli export --format FORMAT --from PATH --to TARGET [OPTIONS]

Writes sequences for other software.

  --format spreadsheet  NAME.txt: description, electrode and quadripole sections
  --format dexlan       NAME_Quad.txt, NAME_Coor.txt and the NAME.cfg image
  --format seq          into TARGET, an existing legacy .seq file whose header
                        serves as template: the first sequence replaces its
                        contents, the others are appended
  --format unified      NAME.ohm in the unified data format of open-source
                        inversion tools (electrodes, then a b m n indices)
  --from PATH           a set folder or one sequence file (.sqx .txt .seq .ohm .shm)
  --sequence NAME       export this sequence of the set (repeatable; default all)
  --to TARGET           the folder to write into (created when missing); for
                        seq, the legacy file
  --separator comma|space|tab
                        field separator of the spreadsheet export (comma)
)" + std::string(kQuietHelp) +
    R"(
Files are named after the sequences: a name's extension (the text after its
last dot) is replaced, "/" and "\" become "_", and a name starting with a dot
gets "_" in front. Two sequences that would share a file (L1.a and L1.b) are
kept apart with "~" (L1.txt, L1~.txt), as in a set folder.

A legacy file holds one place per electrode number, so sequences that use one
number at two places (a roll-along series) are refused together: export each
into a copy of the template of its own.

Exit status: 0 done, 1 a file could not be written, 2 a bad argument or input
(nothing written).
)";

// Filled by the option table's handlers in RunExportCommand. Separator starts as a comma and
// changes only with --separator. Sequences keeps every --sequence in the order given and is empty
// when none was given.
struct TExportOptions {
    std::string Format;
    std::string From;
    std::string To;
    std::vector<std::string> Sequences;
    std::string Separator = ",";
};

// Turns a failed write into a TWriteFailed exception, so the first file that cannot be written
// ends the export; files written before it are left in place.
void CheckWritten(const TFileStatus& status) {
    if (!status) throw TWriteFailed(status.Error());
}

// Each sequence's files are named as in its set, so that two names that
// differ only after their last dot (L1.a, L1.b) never share a file.
std::map<const TSequence*, std::string> FileStems(const TSequenceSet& set) {
    // Stems come from every name of the set, not only the chosen ones, so a sequence gets the same
    // file name whichever --sequence options are given. stems[i] is paired with set.At(i), and the
    // map is keyed by record address, so lookups must use pointers into this same set.
    const std::vector<std::string> stems = DistinctFileStems(set.Names());
    std::map<const TSequence*, std::string> byRecord;
    for (int i = 0; i < set.Count(); ++i)
        byRecord[&set.At(i)] = stems[i];
    return byRecord;
}

std::string Detail(const TSequence& s, const std::string& stem) {
    std::string detail = SequenceSummary(s);
    // The stem differs from the plain file name only when a "~" was added: with L1.a and L1.b in
    // one set, one of them gets the stem L1~ while both plain names are L1, and the report line
    // says why.
    if (stem != SequenceFileName(s.Title(), ""))
        detail += "; \"~\" added: another sequence of the set has the file name " +
                  SequenceFileName(s.Title(), "");
    return detail;
}

// Every sequence fits a legacy file on its own, so only their combination
// was refused (one electrode number at two places, or too many records).
bool EachFitsAlone(const std::vector<const TSequence*>& chosen, const std::string& legacyFile) {
    // One image buffer is reused as scratch for every trial; std::all_of stops at the first
    // sequence that does not fit alone.
    std::vector<std::byte> image;
    return std::all_of(chosen.begin(), chosen.end(), [&](const TSequence* s) {
        return LegacyExportImage({s}, legacyFile, image).IsOk();
    });
}

void ExportIntoLegacyFile(const std::vector<const TSequence*>& chosen, const std::string& file,
                          const TReport& report) {
    std::vector<std::byte> image;
    // The whole image is built before anything is written, so a refused combination leaves the
    // legacy file as it was and counts as a bad input. With two or more sequences that each fit
    // alone, only their combination failed, so the message says how to export them one at a time.
    if (TFileStatus status = LegacyExportImage(chosen, file, image); !status) {
        if (chosen.size() > 1 && EachFitsAlone(chosen, file))
            throw TUsageError(status.Error() +
                              ". Each sequence fits a legacy file of its own: copy the "
                              "template once per sequence and export each with --sequence "
                              "NAME --to ITS_COPY.seq");
        throw TUsageError(status.Error());
    }
    // The template file itself is replaced by the new image.
    CheckWritten(WriteFileAtomically(file, image));
    // Quadripoles are summed over the chosen sequences for the report line, e.g. sequences of 500
    // and 300 give 800 beside 2 sequences.
    int quadripoles = 0;
    for (const TSequence* s : chosen)
        quadripoles += s->NbQuadripole;
    report.Written(file, CountOf(int(chosen.size()), "sequence") + ", " +
                             CountOf(quadripoles, "quadripole"));
}

// The files one sequence is written as, in the format asked for.
std::vector<TExportFile> FilesOf(const TExportOptions& o, const TSequence& s,
                                 const std::string& stem) {
    // Any format but spreadsheet and dexlan falls through to unified; seq never gets here, as
    // ExportInto handles it first.
    if (o.Format == "spreadsheet") return SpreadsheetFiles(s, stem, o.Separator);
    if (o.Format == "dexlan") return DexlanFiles(s, stem);
    return UnifiedDataFiles(s, stem);
}

void ExportOne(const TExportOptions& o, const TSequence& s, const std::string& stem,
               const TReport& report) {
    // Each file goes under the --to folder by its own name; the first failing write throws, and
    // the files after it are not written.
    for (const TExportFile& file : FilesOf(o, s, stem)) {
        const fs::path path = fs::path(o.To) / file.Name;
        CheckWritten(file.Write(path));
        report.Written(path.string(), Detail(s, stem));
    }
}

int ExportInto(const TExportOptions& o, const TSequenceSet& set, const TReport& report) {
    const std::vector<const TSequence*> chosen = ChooseSequences(set, o.Sequences);
    // For seq, --to names the legacy file itself, so no folder is made.
    if (o.Format == "seq") {
        ExportIntoLegacyFile(chosen, o.To, report);
        return kExitOk;
    }
    // Creates the --to folder when it is missing, before any file is written.
    MakeTargetFolder("--to", o.To);
    const std::map<const TSequence*, std::string> stems = FileStems(set);
    for (const TSequence* s : chosen)
        ExportOne(o, *s, stems.at(s), report);
    return kExitOk;
}

} // namespace

int RunExportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        TExportOptions o;
        TReport report(out);
        TOptionTable options{
            {
                {"--from", [&](const std::string& v) { o.From = v; }},
                {"--to", [&](const std::string& v) { o.To = v; }},
                {"--sequence", [&](const std::string& v) { o.Sequences.push_back(v); }},
            },
            {{"--quiet", [&] { report.SetQuiet(); }}}};
        options.AddChoice("--format", {"spreadsheet", "dexlan", "seq", "unified"},
                          [&](const std::string& v) { o.Format = v; });
        AddSeparatorOption(options, o.Separator);
        std::vector<std::string> positional;
        // A false result means help was asked for: the help goes to standard output, and the
        // command succeeds without loading anything.
        if (!ScanArguments(args, options, "export", positional)) {
            out << kExportHelp;
            return kExitOk;
        }
        if (!positional.empty()) throw TUsageError("unexpected argument '" + positional[0] + "'");
        // Checked only after scanning, so options may come in any order.
        if (o.Format.empty() || o.From.empty() || o.To.empty())
            throw TUsageError("--format, --from and --to are required");
        TCliMessages messages(err, "export");
        const TSequenceSet set = LoadSequences(o.From, messages);
        return ExportInto(o, set, report);
    } catch (const TAlreadyShown&) {
        return kExitUsage;
    } catch (const TUsageError& e) {
        err << "ordanix-cli export: " << e.what() << "\n";
        return kExitUsage;
    }
}
