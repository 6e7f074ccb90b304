/*
 * Runs the 'info' command. It scans options into TInfoOptions (receiver channels, field-time
 * model, site model), then describes the single path given. A path with the cable extension is
 * read and described as a cable set. Any other path goes to LoadSequences, and every sequence it
 * yields is described in a fixed order: name, array, spacings, levels, counts, grid readings,
 * cable, field time and expected signal. Option values are checked as they are scanned, so an
 * error names its own option. Read failures and bad options all end with the usage exit status.
 */
#include "cable/cable_files.h"
#include "cli.h"
#include "cli_args.h"
#include "cli_messages.h"
#include "common/display_text.h"
#include "common/numbers.h"
#include "dialogs/level_texts.h"
#include "model/expected_signal.h"
#include "model/generation.h"
#include "model/grid_generation.h"
#include "model/texts.h"
#include "planning/sequence_field_time.h"
#include "report.h"
#include "sequence_source.h"
#include "site_options.h"

#include <cmath>
#include <functional>
#include <ostream>

namespace {

constexpr const char* kInfoHelp = R"(Usage: ordanix-cli info PATH [--channels C] [--overhead S]
                        [--resistivity-cycle F] [--ip-cycle F]
                        [--resistivity R] [--current MA] [--noise-floor MV]

Describes a sequence file (.sqx, .txt, .seq, .ohm, .shm), a set folder (each of
its sequences) or a cable set file (.cbl): name, array, spacings, levels (in
electrode spacings a, as 'generate --levels' takes them, and for a second or
third length also in its dipole lengths, as the window lists them),
electrode and quadripole counts, and the field time of each sequence on a
single-channel instrument (one injection per quadripole) and on a receiver of
C channels (the injections of the optimizer's grouping, dummies on, no sort),
and the signal each reading can expect: V = rho I / |K| on a homogeneous
ground of resistivity R with a current I, its smallest, median and largest,
and how many readings fall below the receiver's noise floor and below 10
times it (those are weak: their error grows past the relative error).

The field time is a model: each injection takes the overhead plus, per stack
(StackMin for the short figure, StackMax for the long one), a cycle of the
sequence's Time times the factor of its mode.

  --channels C             channels of the receiver, 2 to 10 (10)
  --overhead S             seconds of switching per injection, 0 to 60 (0.5)
  --resistivity-cycle F    cycle factor in resistivity mode, 1 to 20 (2)
  --ip-cycle F             cycle factor in resistivity-and-IP mode, 1 to 20 (4)
  --resistivity R          typical resistivity of the ground, ohm m (100)
  --current MA             current injected, mA (100)
  --noise-floor MV         the receiver's noise floor, mV (0.1)
)";

// Channels starts at the largest receiver, and Model and Site keep their own defaults until an
// option changes them.
struct TInfoOptions {
    int Channels = kMaxReceiverChannels;
    TFieldTimeModel Model;
    TSiteModel Site;
};

// Each value is checked as it comes, so the error names its own option.
void SetModelValue(TInfoOptions& o, float TFieldTimeModel::*value, const std::string& option,
                   const std::string& text) {
    // The value is stored before the check so that FieldTimeModelProblem judges the whole model
    // with it in place; a problem is reported by FailOption under this option and the text as
    // typed.
    o.Model.*value = DecimalOption(option, text);
    if (const std::string problem = FieldTimeModelProblem(o.Model); !problem.empty())
        FailOption(option, text, problem);
}

// Every handler captures o by reference, so the table is only used while o lives, as in
// RunInfoCommand.
TOptionTable InfoOptionTable(TInfoOptions& o) {
    TOptionTable table;
    table.WithValue["--channels"] = [&o](const std::string& v) {
        o.Channels = IntegerOption("--channels", v, kMinReceiverChannels, kMaxReceiverChannels);
    };
    table.WithValue["--overhead"] = [&o](const std::string& v) {
        SetModelValue(o, &TFieldTimeModel::OverheadSeconds, "--overhead", v);
    };
    table.WithValue["--resistivity-cycle"] = [&o](const std::string& v) {
        SetModelValue(o, &TFieldTimeModel::ResistivityCycleFactor, "--resistivity-cycle", v);
    };
    table.WithValue["--ip-cycle"] = [&o](const std::string& v) {
        SetModelValue(o, &TFieldTimeModel::IpCycleFactor, "--ip-cycle", v);
    };
    // The accessor ignores the option name and always hands back the one site model.
    AddSiteOptions(table, false, [&o](const std::string&) -> TSiteModel& { return o.Site; });
    return table;
}

// Selected levels as ranges, each level written by levelText: 1-6,8
std::string LevelRanges(uint32_t mask, const std::function<std::string(int)>& levelText) {
    // Bit level-1 of mask selects a level. For bits 0-5 and 7 set, level 1 starts a run, last
    // climbs to 6 and stops at the clear bit for level 7, giving "1-6"; level 8 is then a run of
    // one, giving "1-6,8". An empty mask gives "none".
    std::string text;
    for (int level = 1; level <= kMaxLevels; ++level) {
        if (!((mask >> (level - 1)) & 1u)) continue;
        int last = level;
        // The test on kMaxLevels stops the run at the last level without shifting past the mask.
        while (last < kMaxLevels && ((mask >> last) & 1u))
            ++last;
        if (!text.empty()) text += ",";
        text += levelText(level) + (last > level ? "-" + levelText(last) : "");
        // Jumping to last skips the run; the loop's increment then lands on a level that is known
        // to be clear, or past the end.
        level = last;
    }
    return text.empty() ? "none" : text;
}

// The levels as --levels takes them, counted in electrode spacings a for
// every length; and, when a longer length is in use, as the window's lists
// count them, in dipole lengths of their own.
void DescribeLevels(const TSequence& s, std::ostream& out) {
    const auto inA = [](int level) { return std::to_string(level); };
    std::string asOption, asWindow;
    bool longerLength = false;
    // At least the first length is described even when LengthsInUse reports none.
    for (int i = 0; i < std::max(1, LengthsInUse(s)); ++i) {
        const int ratio = LevelRatio(s, i);
        longerLength = longerLength || ratio > 1;
        // The option form passes the level numbers through unchanged, while the window form hands
        // each length's ratio to LevelItemText.
        asOption += (i ? " / " : "") + LevelRanges(s.LevelMask[i], inA);
        asWindow +=
            (i ? "; D" + std::to_string(i + 1) + " " : "a ") +
            LevelRanges(s.LevelMask[i], [ratio](int level) { return LevelItemText(level, ratio); });
    }
    out << "  levels:      " << asOption;
    // The second line, in dipole lengths, is printed only when some length has a ratio above 1.
    if (longerLength)
        out << " (in electrode spacings a)\n               " << asWindow
            << " in dipole lengths, as the window lists them";
    out << "\n";
}

void DescribeFieldTime(const TSequence& s, const TInfoOptions& o, std::ostream& out) {
    // The injections are worked out once and then feed all three lines.
    const TSequenceInjections injections = SequenceInjections(s, o.Channels);
    out << "  field time:  " << FieldTimeText(injections, o.Model) << "\n";
    out << "  injections:  " << InjectionCountsText(injections) << "\n";
    out << "  model:       " << FieldTimeBasisText(injections.Acquisition, o.Model) << "\n";
}

// A grid, or any sequence whose electrodes leave one line, says what kinds
// of readings it holds.
void DescribeGrid(const TSequence& s, std::ostream& out) {
    const TGridCounts counts = CountGridReadings(s);
    // A sequence that is not a grid and has no across or between readings prints nothing here.
    if (!IsGrid(s) && counts.Across + counts.Between == 0) return;
    if (const std::string grid = GridText(s); !grid.empty())
        out << "  grid:        " << grid << "\n";
    out << "  readings:    " << GridCountsText(counts, MaxKOf(s, GridReadingsOf(s))) << "\n";
}

// What the readings can expect to measure on the site, and how many drown.
void DescribeSignal(const TSequence& s, const TSiteModel& site, std::ostream& out) {
    const TSignalSummary summary = SignalSummary(s, site);
    // With no readings there is no range or median to show, so both lines are skipped.
    if (summary.Readings == 0) return;
    out << "  signal:      " << SignalText(summary.Smallest) << "-" << SignalText(summary.Largest)
        << " mV (median " << SignalText(summary.Median) << " mV) at "
        << ShortestDecimal(site.Resistivity) << " ohm m and " << ShortestDecimal(site.CurrentMa)
        << " mA\n";
    out << "  weak:        " << CountOf(summary.BelowFloor, "reading") << " below the noise floor ("
        << ShortestDecimal(site.NoiseFloorMv) << " mV), " << summary.BelowTenFloors
        << " below 10 x it\n";
}

void DescribeSequence(const TSequence& s, const TInfoOptions& o, std::ostream& out) {
    out << DisplayText(s.Title()) << "\n";
    out << "  array:       " << ArrayTypeText(s)
        << (s.ArrayType == atOptimised ? " (optimised design)" : "") << "\n";
    out << "  spacing:     a = " << ShortestDecimal(s.Spacing[0]);
    // A longer length is printed only when its spacing is nonzero.
    for (int i = 1; i < kLengths; ++i)
        if (s.Spacing[i] != 0) out << ", D" << i + 1 << " = " << ShortestDecimal(s.Spacing[i]);
    out << "\n";
    DescribeLevels(s, out);
    out << "  electrodes:  " << s.NbElectrode << " (first " << s.FirstElectrode << ", last "
        << s.LastElectrode << ")\n";
    out << "  quadripoles: " << s.NbQuadripole << "\n";
    DescribeGrid(s, out);
    out << "  cable set:   " << DisplayText(s.Cable.Name()) << " ("
        << CountOf(s.Cable.UsedSegmentCount(), "segment") << ")\n";
    DescribeFieldTime(s, o, out);
    DescribeSignal(s, o.Site, out);
}

void DescribeCable(const TCable& cable, std::ostream& out) {
    out << DisplayText(cable.Name()) << "\n";
    for (const TSegment& segment : cable.Segments)
        if (!segment.IsEmpty())
            out << "  " << DisplayText(segment.Name()) << ": nodes " << segment.FirstNode << "-"
                << segment.LastNode << ", spacing " << ShortestDecimal(segment.NodeSpacing)
                << (segment.Reversible ? ", reversible" : "") << "\n";
}

void Describe(const std::filesystem::path& path, const TInfoOptions& o, std::ostream& out,
              std::ostream& err) {
    // Only the extension decides; folders and every other file go to LoadSequences.
    if (path.extension() == kCableExtension) {
        TCable cable;
        // A cable file that cannot be read becomes a usage error, so it leaves with the usage exit
        // status.
        if (TFileStatus status = ReadCableFile(path, cable); !status)
            throw TUsageError(status.Error());
        DescribeCable(cable, out);
        return;
    }
    TCliMessages messages(err, "info");
    const TSequenceSet set = LoadSequences(path, messages);
    for (int i = 0; i < set.Count(); ++i)
        DescribeSequence(set.At(i), o, out);
}

} // namespace

int RunInfoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        std::vector<std::string> paths;
        TInfoOptions o;
        if (!ScanArguments(args, InfoOptionTable(o), "info", paths)) {
            out << kInfoHelp;
            return kExitOk;
        }
        // Exactly one path is taken; none or several is a usage error.
        if (paths.size() != 1) throw TUsageError("give one PATH (see 'ordanix-cli info --help')");
        Describe(paths.front(), o, out, err);
        return kExitOk;
    } catch (const TAlreadyShown&) {
        return kExitUsage;
    } catch (const TUsageError& e) {
        err << "ordanix-cli info: " << e.what() << "\n";
        return kExitUsage;
    }
}
