#include "cli.h"
#include "cli_args.h"
#include "cli_messages.h"
#include "files/sequence_set.h"

#include <ostream>

namespace {

constexpr const char* kImportHelp = R"(Usage: ordanix-cli import FILE... --set DIR

Adds sequence files (.sqx image, .txt text sequence, .seq legacy file, .ohm or
.shm unified data) to the set of sequences in DIR, created when missing, and
saves the set. A name already in the set gets "~" appended. When a file cannot
be read, nothing is saved.
)";

} // namespace

int RunImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        std::string folder;
        std::vector<std::string> files;
        const TOptionTable options{{{"--set", [&](const std::string& v) { folder = v; }}}, {}};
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
        for (const std::string& file : files) {
            const int before = set.Count();
            messages.SetSubject(file);
            if (!ImportSequenceFile(set, file, messages)) return kExitUsage;
            if (set.Count() == before)
                throw TUsageError(file + ": not a sequence file (.sqx, .txt, .seq, .ohm, .shm)");
        }
        if (!std::filesystem::create_directories(set.Directory, error) && error)
            throw TUsageError("cannot create " + folder + ": " + error.message());
        messages.SetSubject(folder);
        return SaveSet(set, messages) ? kExitOk : kExitFailure;
    } catch (const TAlreadyShown&) {
        return kExitUsage;
    } catch (const TUsageError& e) {
        err << "ordanix-cli import: " << e.what() << "\n";
        return kExitUsage;
    }
}
