#include "cli.h"
#include "cli_args.h"
#include "cli_messages.h"
#include "files/sequence_set.h"
#include "report.h"

#include <ostream>

namespace {

const std::string kImportHelp = R"(Usage: ordanix-cli import FILE... --set DIR

Adds sequence files (.sqx image, .txt text sequence, .seq legacy file, .ohm or
.shm unified data) to the set of sequences in DIR, created when missing, and
saves the set. A name already in the set gets "~" appended. When a file cannot
be read, nothing is saved.

)" + std::string(kQuietHelp);

// "Added: L1~ (from line1.sqx: 48 electrodes, 132 quadripoles; ...)"
// for the sequence the file just added, the last of the set.
std::string AddedLine(const TSequenceSet& set, const std::string& file) {
    const TSequence& s = set.At(set.Count() - 1);
    const std::string name = s.Title();
    std::string line = "Added: " + name + " (from " + file + ": " + SequenceCounts(s);
    const std::string clashed = name.substr(0, name.size() - 1);
    if (name.ends_with('~') && set.IndexOf(clashed) >= 0 && set.IndexOf(clashed) < set.Count() - 1)
        line += "; \"~\" added, as the set holds " + clashed;
    return line + ")";
}

} // namespace

int RunImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        std::string folder;
        std::vector<std::string> files;
        TReport report(out);
        const TOptionTable options{{{"--set", [&](const std::string& v) { folder = v; }}},
                                   {{"--quiet", [&] { report.SetQuiet(); }}}};
        if (!ScanArguments(args, options, "import", files)) {
            out << kImportHelp;
            return kExitOk;
        }
        if (folder.empty() || files.empty())
            throw TUsageError("give the files to import and --set DIR");
        TCliMessages messages(err, "import");
        TSequenceSet set;
        std::error_code error;
        messages.SetSubject(folder);
        if (std::filesystem::is_directory(folder, error)) {
            if (!OpenSet(set, folder, messages)) return kExitUsage;
        } else {
            set.Directory = folder;
        }
        std::vector<std::string> added;
        for (const std::string& file : files) {
            const int before = set.Count();
            messages.SetSubject(file);
            if (!ImportSequenceFile(set, file, messages)) return kExitUsage;
            if (set.Count() == before)
                throw TUsageError(file + ": not a sequence file (.sqx, .txt, .seq, .ohm, .shm)");
            added.push_back(AddedLine(set, file));
        }
        if (!std::filesystem::create_directories(set.Directory, error) && error)
            throw TUsageError("cannot create " + folder + ": " + error.message());
        messages.SetSubject(folder);
        if (!SaveSet(set, messages)) return kExitFailure;
        for (const std::string& line : added)
            report.Line(line);
        report.Line("Saved: " + folder + " (" + CountOf(set.Count(), "sequence") + ")");
        return kExitOk;
    } catch (const TAlreadyShown&) {
        return kExitUsage;
    } catch (const TUsageError& e) {
        err << "ordanix-cli import: " << e.what() << "\n";
        return kExitUsage;
    }
}
