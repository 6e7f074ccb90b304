/*
 * Implements the reciprocal command. RunReciprocalCommand parses the options into
 * TReciprocalOptions and requires exactly one output. MakeIt then loads the source, takes one
 * sequence and builds its reciprocal. It either writes that as a single .sqx image or adds it to a
 * set folder and saves the folder. One TReport follows the whole path and prints the success line
 * unless --quiet is given. Usage errors and problems already shown end with kExitUsage, and a
 * failed write returns kExitFailure.
 */
#include "cli.h"
#include "cli_args.h"
#include "cli_messages.h"
#include "files/sequence_file.h"
#include "planning/reciprocal.h"
#include "report.h"
#include "sequence_source.h"

#include <filesystem>
#include <ostream>

namespace {

const std::string kReciprocalHelp =
    R"(Usage: ordanix-cli reciprocal --from PATH [--sequence NAME] (--sqx OUT.sqx | --to DIR)

Makes the reciprocal of a sequence: every quadripole A B M N measured again as
M N A B, in the same order, with the same settings, electrodes, lengths and
levels. By reciprocity both readings are equal, so the pairs give an estimate
of the error of each reading. The reciprocal is named NAME_R (NAME shortened
to fit the 31-character title).

  --from PATH        a set folder or one sequence file (.sqx .txt .seq .ohm .shm)
  --sequence NAME    the sequence to take (needed when PATH holds several)
  --sqx OUT.sqx      write the reciprocal as a sequence image (an existing
                     file is replaced, with a note saying so)
  --to DIR           add the reciprocal to the set of sequences in DIR,
                     created when missing, and save the set; a name already
                     in the set gets "~" appended (NAME_R~)
)" + std::string(kQuietHelp) +
    R"(
A pole-dipole reciprocal measures the potential on the remote electrode: a
single-channel instrument takes it, a multi-channel one refuses it.

Exit status: 0 done, 1 a file could not be written, 2 a bad argument or input
(nothing written).
)";

struct TReciprocalOptions {
    std::string From;
    std::string Sequence;
    std::string Sqx;
    std::string To;
};

// With --sequence, ChooseSequences throws for an unknown name. Without it, a one-sequence source
// needs no name, while two or more are refused rather than guessed. LoadSequences never gives an
// empty set, so At(0) exists.
const TSequence& ChooseOne(const TSequenceSet& set, const TReciprocalOptions& o) {
    if (!o.Sequence.empty()) return *ChooseSequences(set, {o.Sequence}).front();
    if (set.Count() > 1)
        throw TUsageError(o.From + " holds " + CountOf(set.Count(), "sequence") +
                          ": choose one with --sequence NAME");
    return set.At(0);
}

int WriteImage(const TReciprocalOptions& o, const TSequence& reciprocal, const TReport& report,
               std::ostream& err) {
    // The error_code overload keeps exists from throwing; a path that cannot be examined reads as
    // absent and gets no note.
    std::error_code error;
    if (std::filesystem::exists(o.Sqx, error))
        err << "note: " << o.Sqx << " already exists; it is replaced\n";
    // This path returns kExitFailure instead of throwing, so the message is printed here with the
    // command's prefix.
    if (TFileStatus status = WriteSequenceFile(o.Sqx, reciprocal); !status) {
        err << "ordanix-cli reciprocal: " << status.Error() << "\n";
        return kExitFailure;
    }
    report.Written(o.Sqx, SequenceSummary(reciprocal));
    return kExitOk;
}

int AddToSet(const TReciprocalOptions& o, const TSequence& source,
             std::unique_ptr<TSequence> reciprocal, TCliMessages& messages, const TReport& report) {
    // A missing folder yields an empty set aimed at it. The folder is only created when saving,
    // after Add has succeeded.
    TSequenceSet set = OpenOrStartSet("--to", o.To, messages);
    // The title is copied before the move, because reciprocal no longer holds the sequence once
    // Add takes it.
    const std::string name = reciprocal->Title();
    if (!set.Add(std::move(reciprocal), name))
        throw TUsageError("--to " + o.To + ": " + NoNameLeftFor(name));
    // SaveSetFolder has already told the failure through messages, so only the exit code is
    // returned.
    if (!SaveSetFolder(set, "--to", o.To, messages)) return kExitFailure;
    // AddedLine reads the last sequence of the set, which is the one just added.
    report.Line(AddedLine(set, "reciprocal of " + source.Title()));
    report.Line("Saved: " + o.To + " (" + CountOf(set.Count(), "sequence") + ")");
    return kExitOk;
}

int MakeIt(const TReciprocalOptions& o, const TReport& report, std::ostream& err) {
    TCliMessages messages(err, "reciprocal");
    const TSequenceSet source = LoadSequences(o.From, messages);
    const TSequence& s = ChooseOne(source, o);
    // Refused before MakeReciprocal, so a sequence with no quadripole never yields an empty
    // reciprocal.
    if (s.NbQuadripole <= 0)
        throw TUsageError(o.From + ": " + s.Title() + " has no quadripole to measure again");
    std::unique_ptr<TSequence> reciprocal = MakeReciprocal(s);
    // A note is only information: it goes to err and the command goes on.
    if (const std::string note = ReciprocalNote(*reciprocal); !note.empty())
        err << "note: " << note << "\n";
    // Exactly one of Sqx and To is set here, as RunReciprocalCommand has checked.
    if (!o.Sqx.empty()) return WriteImage(o, *reciprocal, report, err);
    return AddToSet(o, s, std::move(reciprocal), messages, report);
}

} // namespace

int RunReciprocalCommand(const std::vector<std::string>& args, std::ostream& out,
                         std::ostream& err) {
    try {
        TReciprocalOptions o;
        TReport report(out);
        const TOptionTable options{
            {
                {"--from", [&](const std::string& v) { o.From = v; }},
                {"--sequence", [&](const std::string& v) { o.Sequence = v; }},
                {"--sqx", [&](const std::string& v) { o.Sqx = v; }},
                {"--to", [&](const std::string& v) { o.To = v; }},
            },
            {{"--quiet", [&] { report.SetQuiet(); }}}};
        std::vector<std::string> positional;
        if (!ScanArguments(args, options, "reciprocal", positional)) {
            out << kReciprocalHelp;
            return kExitOk;
        }
        if (!positional.empty()) throw TUsageError("unexpected argument '" + positional[0] + "'");
        if (o.From.empty()) throw TUsageError("--from is required");
        // Equal emptiness means both outputs or neither were given; both are refused alike.
        if (o.Sqx.empty() == o.To.empty())
            throw TUsageError("give either --sqx OUT.sqx or --to DIR");
        return MakeIt(o, report, err);
    } catch (const TAlreadyShown&) {
        return kExitUsage;
    } catch (const TUsageError& e) {
        err << "ordanix-cli reciprocal: " << e.what() << "\n";
        return kExitUsage;
    }
}
