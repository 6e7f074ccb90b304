/*
 * Runs the generate command on one new sequence in a fixed order. Options are parsed and checked,
 * and the cable set is built from --segment or read from --cable. The sequence then takes that
 * cable set and the settings, and the electrodes-used dialog is played with the command line's
 * answers. Next a grid or a line of quadripoles is generated, reciprocals are added or swapped in,
 * and the outputs are written. Every refusal before WriteOutputs is a TUsageError, printed with
 * the command's prefix, ending with exit 2. A failed write is reported by WriteOutputs itself and
 * gives exit 1.
 */
#include "cable/cable_files.h"
#include "cable_option.h"
#include "cli.h"
#include "common/file_io.h"
#include "files/exports.h"
#include "files/sequence_file.h"
#include "files/text_sequence_writer.h"
#include "generate_options.h"
#include "model/dipole_lengths.h"
#include "model/electrodes_used.h"
#include "model/generation.h"
#include "model/generation_outcome.h"
#include "model/grid_generation.h"
#include "model/layout_warnings.h"
#include "planning/reciprocal.h"
#include "report.h"
#include "title_option.h"

#include <algorithm>
#include <memory>
#include <ostream>

namespace {

// --segment is used when given; CheckCombination has already made sure exactly one of --segment
// and --cable is. A cable file that reads but has no used segment is refused, as no electrode
// could be laid on it.
TCable LoadCable(const TGenerateOptions& o) {
    if (!o.Segments.empty()) return CableFromSegments(o.Segments);
    TCable cable;
    if (TFileStatus status = ReadCableFile(o.CableFile, cable); !status)
        throw TUsageError("--cable: " + status.Error());
    if (cable.UsedSegmentCount() == 0)
        throw TUsageError("--cable " + o.CableFile + ": the cable set has no segment");
    return cable;
}

// Spacing[0] is a, and Spacing[i + 1] is the i-th further dipole length computed from its multiple
// of a. LevelMask gets one mask per length in the same order. The optional settings overwrite the
// sequence's own value only when given. For --stacks 6,3, StackMin is 6 and StackMax is max(6, 3)
// = 6, as the help promises. --ip sets Mode to 1.
void ApplyParameters(const TGenerateOptions& o, TSequence& s, std::ostream& err) {
    s.ArrayType = o.ArrayType;
    s.Spacing[0] = o.A;
    for (size_t i = 0; i < o.LengthMultipliers.size(); ++i)
        s.Spacing[i + 1] = DipoleLength(o.LengthMultipliers[i], o.A);
    for (size_t i = 0; i < o.LevelMasks.size(); ++i)
        s.LevelMask[i] = o.LevelMasks[i];
    if (o.Name) SetTitleOption(s, "--name", *o.Name, err);
    if (o.Time) s.Time = *o.Time;
    if (o.Stacks) {
        s.StackMin = (*o.Stacks)[0];
        s.StackMax = std::max((*o.Stacks)[0], (*o.Stacks)[1]);
    }
    if (o.QMax) s.QMax = *o.QMax;
    if (o.Ip) s.Mode = 1;
    if (o.Vmn) s.VmnRange = *o.Vmn;
    if (o.Area) s.Area = *o.Area;
    if (o.Line) s.Line = *o.Line;
}

// A read failure is reported under the name of the option that named the file.
std::unique_ptr<TSequence> ReadPrevious(const std::string& option, const std::string& path) {
    auto previous = std::make_unique<TSequence>();
    if (TFileStatus status = ReadSequenceFile(path, *previous); !status)
        throw TUsageError(option + ": " + status.Error());
    return previous;
}

// Takes a first electrode as the dialog's up-down and edit would: a number
// of the offered range (whose ends are nodes), moved up to the next node when
// it lies in a gap of the node numbering.
void ChooseFirstElectrode(TElectrodesUsed& dialog, int first, std::ostream& err) {
    // The number is checked against the offered range as given, and only then moved to a node, so
    // a --first outside the range is refused rather than clamped. In a gap, e.g. segments ending
    // at 24 and starting at 31 with --first 27, the first electrode becomes the node after it, and
    // a note says so.
    const TSpinRange range = dialog.FirstElectrodeRange();
    const std::string text = std::to_string(first);
    if (first < range.Min || first > range.Max)
        throw TUsageError("--first " + text + ": must be from " + std::to_string(range.Min) +
                          " to " + std::to_string(range.Max) + " here");
    const int node = dialog.NodeAtOrAfter(range.Clamp(first));
    if (node < 0) throw TUsageError("--first " + text + ": no node of the cable set follows");
    if (node != first)
        err << "note: --first " << text << " lies in a gap of the node numbering; the first "
            << "electrode is node " << node << ", the next one\n";
    dialog.FirstElectrodeTxtChange(std::to_string(node));
}

// Plays the electrodes-used dialog with the command line's answers.
void ChooseElectrodes(const TGenerateOptions& o, TSequence& s, std::ostream& err) {
    // Roll-along is taken before move-along, and both before a new layout; CheckCombination has
    // already refused the two together.
    const TElectrodesUsedMode mode =
        !o.RollAlong.empty() ? emRollAlong : (!o.MoveAlong.empty() ? emMoveAlong : emCreate);
    TElectrodesUsed dialog(s, mode);
    std::unique_ptr<TSequence> previous;
    if (mode == emCreate) {
        dialog.FormShow({});
    } else {
        const std::string option = mode == emRollAlong ? "--roll-along" : "--move-along";
        const std::string& path = mode == emRollAlong ? o.RollAlong : o.MoveAlong;
        previous = ReadPrevious(option, path);
        dialog.FormShow({previous->Title()});
        // A false result means the previous sequence has no stored place to continue from.
        if (!dialog.SequenceListBoxChange(*previous))
            throw TUsageError(option + " " + path +
                              ": the sequence has no place to continue from (it was never "
                              "generated, or was imported)");
    }
    if (o.First) ChooseFirstElectrode(dialog, *o.First, err);
    if (o.Count) {
        const TSpinRange range = dialog.NumberElectrodeRange();
        // Only the top of the range is checked here; a --count below 4 is refused when it is
        // parsed.
        if (*o.Count > range.Max)
            throw TUsageError("--count " + std::to_string(*o.Count) + ": the cable set spans " +
                              std::to_string(range.Max) + " electrodes");
        dialog.SetNumberElectrodeText(std::to_string(*o.Count));
    }
    if (o.Xyz) dialog.SetCoordinateTexts((*o.Xyz)[0], (*o.Xyz)[1], (*o.Xyz)[2]);
    if (o.MoveX) dialog.SetEdit1Text(*o.MoveX);
    // OkBtnClick returns an empty text on success and the reason otherwise, and that reason
    // becomes the usage error.
    if (std::string problem = dialog.OkBtnClick(); !problem.empty()) throw TUsageError(problem);
}

void ApplyReciprocal(const TGenerateOptions& o, TSequence& s, std::ostream& err) {
    if (o.Reciprocal.empty()) return;
    // only replaces the quadripoles by their reciprocals. add appends the reciprocals and may
    // refuse, e.g. when the total would pass the limit the help gives. The note is printed in both
    // cases.
    if (o.Reciprocal == "only") {
        SwapDipoles(s);
    } else if (std::string refusal = AppendReciprocals(s); !refusal.empty()) {
        throw TUsageError("--reciprocal add: " + refusal +
                          "; use --reciprocal only for a sequence of the reciprocals alone, or "
                          "fewer electrodes or levels");
    }
    if (const std::string note = ReciprocalNote(s); !note.empty()) err << "note: " << note << "\n";
}

int WriteOutputs(const TGenerateOptions& o, const TSequence& s, std::ostream& out,
                 std::ostream& err) {
    TReport report(out);
    if (o.Quiet) report.SetQuiet();
    // When the text goes to standard output, the report lines move to err, so standard output
    // carries the sequence alone.
    if (o.TextOnStandardOutput()) report.MoveTo(err); // standard output carries the sequence
    // The .sqx image is written first. If it fails, the text file is not attempted. If the text
    // file fails after it, the .sqx stays written.
    if (!o.Sqx.empty()) {
        if (TFileStatus status = WriteSequenceFile(o.Sqx, s); !status) {
            err << "ordanix-cli generate: " << status.Error() << "\n";
            return kExitFailure;
        }
        report.Written(o.Sqx, SequenceSummary(s));
    }
    if (o.Out.empty()) return kExitOk;
    // The description, electrode and quadripole sections are joined in that order, each with the
    // chosen separator.
    const std::string text = JoinLines(DescriptionLines(s, o.Separator)) +
                             JoinLines(ElectrodeLines(s, o.Separator)) +
                             JoinLines(QuadripoleLines(s, o.Separator));
    if (o.TextOnStandardOutput()) {
        out << text;
        // A failed stream, e.g. a closed pipe, turns the result into exit 1.
        return out ? kExitOk : kExitFailure;
    }
    if (TFileStatus status = WriteFileAtomically(o.Out, std::as_bytes(std::span(text))); !status) {
        err << "ordanix-cli generate: " << status.Error() << "\n";
        return kExitFailure;
    }
    report.Written(o.Out, SequenceSummary(s));
    return kExitOk;
}

TGridShape GridShapeOption(const TGenerateOptions& o) {
    // Called only when --grid was given; the line spacing defaults to a.
    return TGridShape{(*o.Grid)[0], (*o.Grid)[1], o.LineSpacing.value_or(o.A),
                      o.Snake ? TGridLayout::Snake : TGridLayout::Parallel};
}

TGridReadings GridReadingsOption(const TGenerateOptions& o) {
    // The defaults depend on the number of lines, (*o.Grid)[0]; each option overrides only its own
    // field.
    TGridReadings readings = DefaultGridReadings((*o.Grid)[0]);
    if (o.NoAcross) readings.Across = false;
    if (o.Between) readings.BetweenLines = *o.Between;
    if (o.MaxK) readings.MaxK = *o.MaxK;
    return readings;
}

// Lays the grid out and makes its readings; says how many of each kind.
void GenerateGridOption(const TGenerateOptions& o, TSequence& s, std::ostream& err) {
    const TGridReadings readings = GridReadingsOption(o);
    const TGridOutcome outcome = GenerateGrid(s, GridShapeOption(o), readings);
    // A problem from the layout and a grid with no reading at all are both refused. Otherwise the
    // counts of each kind go to err as a note unless --quiet is given.
    if (!outcome.Problem.empty()) throw TUsageError("--grid: " + outcome.Problem);
    if (outcome.Counts.Total() == 0)
        throw TUsageError("--grid: the grid makes no reading with these levels; choose lower "
                          "levels or more nodes per line");
    if (!o.Quiet) err << "note: " << GridCountsText(outcome.Counts, MaxKOf(s, readings)) << "\n";
}

// The line generation, or its refusal as a sentence.
void GenerateLine(const TGenerateOptions& o, TSequence& s, std::ostream& err) {
    // complete is false when the quadripole table filled up before the line ended. A reason from
    // NoQuadripoleReason is refused first. A full table only draws a warning, and the cut-off
    // sequence is still written.
    const bool complete = GenerateQuadripoles(s, o.Continues());
    if (std::string reason = NoQuadripoleReason(s); !reason.empty()) throw TUsageError(reason);
    if (!complete)
        err << "warning: the quadripole table is full (" << kMaxQuadripoles
            << "); the rest of the line was not generated\n";
}

} // namespace

int RunGenerateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        const TGenerateOptions o = ParseGenerateOptions(args);
        // Help skips every other step, as ParseGenerateOptions returns before checking the
        // required options.
        if (o.Help) {
            out << kGenerateHelp;
            return kExitOk;
        }
        const TCable cable = LoadCable(o);
        // Layout warnings for this a go to err and never stop the command.
        for (const std::string& warning : LayoutWarnings(cable, o.A))
            err << "warning: " << warning << "\n";
        auto s = std::make_unique<TSequence>();
        s->ChooseCableSet(cable);
        ApplyParameters(o, *s, err);
        ChooseElectrodes(o, *s, err);
        if (o.Grid)
            GenerateGridOption(o, *s, err);
        else
            GenerateLine(o, *s, err);
        ApplyReciprocal(o, *s, err);
        return WriteOutputs(o, *s, out, err);
    } catch (const TUsageError& e) {
        err << "ordanix-cli generate: " << e.what() << "\n";
        return kExitUsage;
    }
}
