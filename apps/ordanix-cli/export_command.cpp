#include "cli.h"
#include "cli_args.h"
#include "cli_messages.h"
#include "files/exports.h"
#include "files/file_names.h"
#include "files/unified_data.h"
#include "sequence_source.h"

#include <ostream>

namespace {

constexpr const char* kExportHelp =
    R"(Usage: ordanix-cli export --format FORMAT --from PATH --to TARGET [OPTIONS]

Writes sequences for other software.

  --format spreadsheet  NAME.txt: description, electrode and quadripole sections
           dexlan       NAME_Quad.txt, NAME_Coor.txt and the NAME.cfg image
           seq          into TARGET, an existing legacy .seq file whose header
                        serves as template: the first sequence replaces its
                        contents, the others are appended
           unified      NAME.ohm in the unified data format of open-source
                        inversion tools (electrodes, then a b m n indices)
  --from PATH           a set folder or one sequence file (.sqx .txt .seq .ohm .shm)
  --sequence NAME       export this sequence of the set (repeatable; default all)
  --to TARGET           the folder to write into (created when missing); for
                        seq, the legacy file
  --separator comma|space|tab
                        field separator of the spreadsheet export (comma)
)";

struct TExportOptions {
    std::string Format;
    std::string From;
    std::string To;
    std::vector<std::string> Sequences;
    std::string Separator = ",";
};

void Check(const TFileStatus& status) {
    if (!status) throw TUsageError(status.Error());
}

void ExportInto(const TExportOptions& o, const std::vector<const TSequence*>& chosen,
                TCliMessages& messages) {
    if (o.Format == "seq") return Check(ExportLegacy(chosen, o.To));
    messages.SetSubject(o.To);
    if (!PrepareExportDirectory(o.To, messages)) throw TAlreadyShown();
    for (const TSequence* s : chosen) {
        if (o.Format == "spreadsheet")
            Check(ExportSpreadsheet(*s, o.To, o.Separator));
        else if (o.Format == "dexlan")
            Check(ExportDexlan(*s, o.To));
        else
            Check(WriteUnifiedData(*s, std::filesystem::path(o.To) /
                                           SequenceFileName(s->Title(), ".ohm")));
    }
}

} // namespace

int RunExportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        TExportOptions o;
        const TOptionTable options{
            {
                {"--format",
                 [&](const std::string& v) {
                     if (v != "spreadsheet" && v != "dexlan" && v != "seq" && v != "unified")
                         FailOption("--format", v, "must be spreadsheet, dexlan, seq or unified");
                     o.Format = v;
                 }},
                {"--from", [&](const std::string& v) { o.From = v; }},
                {"--to", [&](const std::string& v) { o.To = v; }},
                {"--sequence", [&](const std::string& v) { o.Sequences.push_back(v); }},
                {"--separator", [&](const std::string& v) { o.Separator = SeparatorOption(v); }},
            },
            {}};
        std::vector<std::string> positional;
        if (!ScanArguments(args, options, "export", positional)) {
            out << kExportHelp;
            return kExitOk;
        }
        if (!positional.empty()) throw TUsageError("unexpected argument '" + positional[0] + "'");
        if (o.Format.empty() || o.From.empty() || o.To.empty())
            throw TUsageError("--format, --from and --to are required");
        TCliMessages messages(err, "export");
        const TSequenceSet set = LoadSequences(o.From, messages);
        ExportInto(o, ChooseSequences(set, o.Sequences), messages);
        return kExitOk;
    } catch (const TAlreadyShown&) {
        return kExitUsage;
    } catch (const TUsageError& e) {
        err << "ordanix-cli export: " << e.what() << "\n";
        return kExitUsage;
    }
}
