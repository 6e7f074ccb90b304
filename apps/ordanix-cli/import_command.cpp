/*
 * Runs the 'import' command. It reads --set and the file list, opens the set folder or starts a
 * new one, and imports each file in turn into the set held in memory. The folder is written only
 * after every file has been taken, so one unreadable file leaves the folder as it was. Lines for
 * the added sequences are kept and printed only after a successful save. A TUsageError is printed
 * with the command prefix, and a TAlreadyShown is caught without printing anything.
 */
#include "cli.h"
#include "cli_args.h"
#include "cli_messages.h"
#include "files/sequence_set.h"
#include "report.h"
#include "sequence_source.h"

#include <filesystem>
#include <ostream>

namespace {

const std::string kImportHelp = R"(Usage: ordanix-cli import FILE... --set DIR

Adds sequence files (.sqx image, .txt text sequence, .seq legacy file, .ohm or
.shm unified data) to the set of sequences in DIR, created when missing, and
saves the set. A name already in the set gets "~" appended. When a file cannot
be read, nothing is saved.

)" + std::string(kQuietHelp) +
                                R"(
Exit status: 0 done, 1 the set could not be written, 2 a bad argument or a
file that cannot be read (nothing saved).
)";

// What import cannot take, said before anything is read.
void CheckImportable(const std::string& file) {
    // The error_code overloads do not throw when the path cannot be examined; they return false,
    // so such a path ends as "no such file".
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        throw TUsageError(file + ": a folder; import takes sequence files (give FOLDER/*.sqx to "
                                 "add the sequences of a set)");
    if (!std::filesystem::exists(file, error)) throw TUsageError(file + ": no such file");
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
        TSequenceSet set = OpenOrStartSet("--set", folder, messages);
        std::vector<std::string> added;
        for (const std::string& file : files) {
            // The count is taken before the import so that a file read without error but adding
            // nothing can be told apart.
            const int before = set.Count();
            CheckImportable(file);
            messages.SetSubject(file);
            // Returning here, before SaveSetFolder, is what keeps the folder unchanged when any
            // file fails to read.
            if (!ImportSequenceFile(set, file, messages)) return kExitUsage;
            if (set.Count() == before)
                throw TUsageError(file + ": not a sequence file (.sqx, .txt, .seq, .ohm, .shm)");
            added.push_back(AddedLine(set, "from " + file));
        }
        // A failed save returns the "could not be written" status, and none of the collected lines
        // are printed.
        if (!SaveSetFolder(set, "--set", folder, messages)) return kExitFailure;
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
