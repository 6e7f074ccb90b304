/*
 * Runs the design command. Options fill a TDesignCommand, and their combination is checked before
 * any work. Then either a quadripole file is scored, or a design is built. DesignPlace sets up the
 * cable record and the layout and tries it with no readings. DesignOptions turns the weights, the
 * base and either a target or a time budget into TDesignOptions. Design runs with a progress line;
 * notes and the quality line follow, and the result is written as a quadripole list or a .sqx
 * sequence. Bad arguments or input end with status 2 and nothing written; a failed write ends with
 * status 1.
 */
#include "cable/cable_files.h"
#include "cable_option.h"
#include "cli.h"
#include "cli_args.h"
#include "common/field_time.h"
#include "common/numbers.h"
#include "design/candidates.h"
#include "design/design.h"
#include "design/design_budget.h"
#include "design/design_notes.h"
#include "design/quadripole_list.h"
#include "files/sequence_file.h"
#include "model/expected_signal.h"
#include "model/layout_warnings.h"
#include "planning/design_injections.h"
#include "planning/design_sequence.h"
#include "planning/sequence_field_time.h"
#include "report.h"
#include "site_options.h"
#include "title_option.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <numbers>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <unistd.h>

namespace {

// The quiet option's shared help text is spliced between the option list and the file-format note.
const std::string kDesignHelp =
    R"(Usage: ordanix-cli design (--electrodes N | --grid LxP [--line-spacing DY])
                          (--target T | --minutes M --channels C)
                          [--lambda L] [--kmax K] [--base dd|FILE]
                          [--max-injections I] [--role-swap]
                          (--out FILE.txt | --sqx FILE.sqx [--cable FILE.cbl]
                          [--first E] [--spacing A] [--snake] [--name NAME])
       ordanix-cli design --score FILE.txt (--electrodes N | --grid LxP
                          [--line-spacing DY]) [--lambda L] [--kmax K]

Designs a sequence for a line of N electrodes (4 to 96), or a grid of L
parallel lines of P electrodes (96 at most in all), that resolves the
ground best: from a base set it adds, one at a time, the four-electrode
reading that adds most to the resolution of a smoothness-constrained
inversion, among every reading whose geometric factor stays within K.
The quality of a set is the mean over the model cells of its resolution
relative to that of every candidate reading (1 for all of them; a base
reading beyond --kmax can take a set past 1): compare designs with --score.
A grid's model is a block of voxels under it, and its readings may use
any four of its electrodes: along the lines, across them and between them.

  --electrodes N      electrodes of the line, 4 to 96
  --grid LxP          a grid instead: L lines (2 to 100) of P electrodes
                      (2 to 100), electrode iy x P + ix + 1 the ix-th of
                      line iy (both from 0), line 1 first
  --line-spacing DY   the grid's lines DY electrode spacings apart, 0.5 to 10
                      (1)
  --target T          readings in the design, base included (twice the base)
  --minutes M         a time budget in the field instead of --target, with
  --channels C        the receiver's channels (1 to 10): the injections that
                      fit in M minutes at the worst case of the stacks, under
                      the field-time model, and C readings per injection at
                      most; the design's injections are counted as the field
                      time counts them (the optimizer's grouping for C
                      channels) and stay within the budget
  --k-noise KN        weigh every reading for the receiver's noise floor:
                      its row times 1 / (1 + |K| / KN), K in electrode
                      spacings; KN = p rho I / (V_noise a), the |K| at which
                      the floor doubles the error (2000 for 2 %, 100 ohm m,
                      100 mA, 0.1 mV and a = 1 m); also with --score
  --resistivity R, --current MA, --noise-floor MV, --relative-error P
                      the site instead of --k-noise (100 ohm m, 100 mA,
                      0.1 mV, 2 % for those not given): KN from them and
                      --spacing A
  --lambda L          smoothing weight of the inversion (0.001)
  --kmax K            largest geometric factor of an added reading, in
                      electrode spacings (2261.9, that of dipole-dipole
                      a = 1, n = 8); base readings beyond it are kept
  --base dd|FILE      the set the design starts from: dipole-dipole a = 1,
                      n = 1 to 6 (dd; on a grid along every line, then
                      along every column), or the quadripoles of FILE
  --max-injections I  at most I distinct current pairs (a multi-channel
                      receiver injects at least once per pair); a base on
                      more pairs is kept, and readings are then added on its
                      pairs only
  --role-swap         a reading may be taken with its dipoles swapped when
                      that puts it on a current pair already used
  --out FILE.txt      write the quadripoles, one per line, "A B M N", the
                      electrodes numbered 1 to N along the line (or as
                      --grid numbers them)
  --sqx FILE.sqx      write a sequence on a cable set instead: the design's
                      electrode 1 on node E (--first, the cable's first node)
                      of --cable FILE.cbl (a cable of N nodes when absent),
                      A apart (--spacing, 1; a warning when A is no whole
                      multiple of the cable's node spacing), named NAME (the
                      file's name); a grid is laid as generate --grid lays
                      it, its lines DY x A metres apart, each design
                      electrode on the node at its place (--snake: one
                      cable laid to and fro)
  --score FILE.txt    print the quality of the quadripoles of FILE
)" + std::string(kQuietHelp) +
    R"(
Files of quadripoles hold one "A B M N" per line (blank lines and lines
starting with # are skipped).

Exit status: 0 done, 1 a file could not be written, 2 a bad argument or input
(nothing written).
)";

// The options as given: optional fields record whether an option appeared, which CheckCombination
// needs. KNoise 0 means noise is not weighed, and MaxInjections 0 sets no limit on current pairs.
struct TDesignCommand {
    std::optional<int> Electrodes;
    std::optional<std::array<int, 2>> Grid;
    std::optional<double> LineSpacing;
    bool Snake = false;
    std::optional<int> Target;
    std::optional<double> Minutes;
    std::optional<int> Channels;
    double Lambda = 1e-3;
    double KMax = kDefaultKMax;
    double KNoise = 0;
    // The site's settings that give KNoise instead, from the defaults.
    std::optional<TSiteModel> Site;
    std::string Base = "dd";
    int MaxInjections = 0;
    bool RoleSwap = false;
    std::string Out;
    std::string Sqx;
    std::string Cable;
    std::optional<int> First;
    float A = 1.0f;
    std::string Name;
    std::string Score;
};

// The value passes through float in DecimalOption, so the double returned carries float precision.
// The test is written as a negation so a NaN fails too.
double PositiveOption(const std::string& option, const std::string& text) {
    const float value = DecimalOption(option, text);
    if (!(value > 0.0f)) FailOption(option, text, "must be above 0");
    return value;
}

// The first site option creates Site from the defaults; from then on its presence means the site
// was given, which KNoiseOf and the --k-noise conflict check rely on.
TSiteModel& SiteOf(TDesignCommand& o) {
    if (!o.Site) o.Site.emplace();
    return *o.Site;
}

// Rebuilt on every call from the options; grid index 0 is the line count and index 1 the
// electrodes per line, and line spacing defaults to one electrode spacing.
TDesignSurvey Survey(const TDesignCommand& o) {
    if (!o.Grid) return LineSurvey(*o.Electrodes);
    return GridSurvey((*o.Grid)[0], (*o.Grid)[1], o.LineSpacing.value_or(1));
}

// A list that cannot be read is a usage error naming the option, e.g. "--base: ..."; the survey's
// electrode count is passed so the reader can check the numbers.
std::vector<TDesignQuadripole> ReadList(const std::string& option, const std::string& path,
                                        int electrodes) {
    std::vector<TDesignQuadripole> list;
    if (TFileStatus status = ReadQuadripoleList(path, electrodes, list); !status)
        throw TUsageError(option + ": " + status.Error());
    return list;
}

// Only the real standard error on a terminal gets the progress line; a pipe,
// a log or a test's stream does not.
bool OnTerminal(const std::ostream& err) {
    // Both must hold: the stream is std::cerr itself, not just any stream, and file descriptor 2
    // is a terminal.
    return &err == &std::cerr && isatty(STDERR_FILENO);
}

// "\rdesign: 120/510 readings" on a terminal, nothing in a pipe or a log.
TDesignProgress ProgressLine(std::ostream& err) {
    // Off a terminal no callback is given. On one, "\r" redraws the same line each time and the
    // callback always returns true; RunDesign ends the line with a newline afterwards.
    if (!OnTerminal(err)) return {};
    return [&err](int done, int total) {
        if (total > 0) err << "\rdesign: " << done << "/" << total << " readings" << std::flush;
        return true;
    };
}

// A design adds to its base: a target the base already reaches would only
// give the base back.
void CheckTarget(const TDesignCommand& o, const TDesignOptions& options) {
    // Compares against the base count for these options, so options.Base must already be set. The
    // message names whichever option asked, with a --minutes budget also showing the reading count
    // it gave.
    const int base = BaseCount(Survey(o), options);
    if (options.Target > base) return;
    const std::string asked = o.Target ? "--target " + std::to_string(*o.Target)
                                       : "--minutes " + ShortestDecimal(float(*o.Minutes)) + " (" +
                                             CountOf(options.Target, "reading") + ")";
    throw TUsageError(asked + ": the base already holds " + CountOf(base, "reading") +
                      "; ask for more");
}

// The record a design is laid on (the cable set of --cable, or one of N
// nodes a apart) and its line, checked before the design's long work.
struct TDesignPlace {
    // Owned here so the record can be laid on and then written by WriteSequence.
    std::unique_ptr<TSequence> Record;
    TDesignLine Line;
};

TCable DesignCable(const TDesignCommand& o) {
    // Without --cable a single cable named "Design" is made with one node per survey electrode, A
    // apart. The segment text is "Design:1-N:A", e.g. 24 electrodes at 2.5 gives
    // "Design:1-24:2.5".
    if (o.Cable.empty()) {
        return CableFromSegments(
            {ParseSegmentOption("Design:1-" + std::to_string(Survey(o).Electrodes()) + ":" +
                                ShortestDecimal(o.A))},
            "Design");
    }
    TCable cable;
    // An unreadable cable file is a usage error, so nothing is written.
    if (TFileStatus status = ReadCableFile(o.Cable, cable); !status)
        throw TUsageError("--cable: " + status.Error());
    return cable;
}

TDesignPlace DesignPlace(const TDesignCommand& o, std::ostream& err) {
    const TCable cable = DesignCable(o);
    // Layout warnings are printed and the run goes on.
    for (const std::string& warning : LayoutWarnings(cable, o.A))
        err << "warning: " << warning << "\n";
    TDesignPlace place{std::make_unique<TSequence>(), {}};
    place.Record->ChooseCableSet(cable);
    const TDesignSurvey survey = Survey(o);
    // The first node defaults to the cable's lowest node. The distance between lines is in metres,
    // e.g. --line-spacing 1.5 with --spacing 2 gives 3.
    place.Line = {o.First.value_or(place.Record->Cable.LowestNode()),
                  survey.PerLine,
                  o.A,
                  survey.Lines,
                  float(survey.LineSpacing * o.A),
                  o.Snake};
    // An empty design is laid on a copy, so a layout that cannot fit fails now, before the long
    // design, and the record itself stays unchanged. The problem is reported against --sqx, or
    // against --spacing when writing with --out.
    auto trial = std::make_unique<TSequence>(*place.Record);
    if (const std::string problem = LayDesignOnCable(place.Line, {}, *trial); !problem.empty())
        throw TUsageError((o.Sqx.empty() ? "--spacing" : "--sqx " + o.Sqx) + ": " + problem);
    return place;
}

std::string MinutesText(const TDesignCommand& o) {
    return "--minutes " + ShortestDecimal(float(*o.Minutes));
}

// A time budget as readings and the receiver's injections, said on stderr
// once it is known to be usable.
void SpendBudget(const TDesignCommand& o, const TDesignPlace& place, TDesignOptions& options,
                 std::ostream& err) {
    // The budget depends on the record's acquisition settings, which is why the place is built
    // before the options.
    const TAcquisition acquisition = AcquisitionOf(*place.Record);
    const TDesignBudget budget = BudgetFor(*o.Minutes, *o.Channels, acquisition, {});
    // A budget too short for a single injection is refused outright.
    if (budget.Injections < 1)
        throw TUsageError(MinutesText(o) + ": not one injection fits in the budget");
    // Calls the overload that takes the computed budget and an injection counter for the laid line
    // and channel count, which fills in the target and limits in options. The target and
    // BudgetProblem checks follow, and the note is printed only once all of them pass.
    SpendBudget(budget, *o.Channels, DesignInjectionCounter(place.Line, *place.Record, *o.Channels),
                options);
    CheckTarget(o, options);
    if (const std::string problem = BudgetProblem(Survey(o), options, *o.Channels);
        !problem.empty())
        throw TUsageError(MinutesText(o) + ": " + problem + "; give more time");
    err << "note: " << ShortestDecimal(float(*o.Minutes)) << " min give "
        << CountOf(budget.Injections, "injection") << " and up to "
        << CountOf(budget.Readings, "reading") << " (" << FieldTimeBasisText(acquisition, {})
        << ")\n";
}

// 0 unless the noise is weighed, by --k-noise or by the site at --spacing.
double KNoiseOf(const TDesignCommand& o) {
    // The site wins when given; CheckCombination refuses a site together with --k-noise, so at
    // most one source applies.
    return o.Site ? NoiseWeightK(*o.Site, o.A) : o.KNoise;
}

TDesignOptions DesignOptions(const TDesignCommand& o, const TDesignPlace& place,
                             std::ostream& err) {
    TDesignOptions options;
    options.Lambda = o.Lambda;
    options.KMax = o.KMax;
    options.KNoise = KNoiseOf(o);
    // With KN set, a reading at |K| = KN weighs 1 / (1 + 1) = one half, which is what the note
    // says.
    if (options.KNoise > 0)
        err << "note: the noise is weighed: a reading with |K| = "
            << ComputedDecimal(options.KNoise) << " a counts half\n";
    options.RoleSwap = o.RoleSwap;
    options.MaxInjections = o.MaxInjections;
    // "dd" leaves options.Base at its default; any other text is read as a quadripole file. This
    // comes before the target or budget step, whose base count reads options.Base.
    if (o.Base != "dd") options.Base = ReadList("--base", o.Base, Survey(o).Electrodes());
    if (o.Minutes) {
        SpendBudget(o, place, options, err);
    } else {
        options.Target = *o.Target;
        CheckTarget(o, options);
    }
    // Notes about the base are printed once the options are complete, as warnings only.
    for (const std::string& note : BaseNotes(Survey(o), options))
        err << "warning: " << note << "\n";
    return options;
}

// What the design holds against what was asked, and on a receiver the
// injections and field time it takes.
void SayOutcome(const TDesignCommand& o, const TDesignPlace& place, const TDesignOptions& options,
                const TDesignResult& result, std::ostream& err) {
    // Runs given by --target have no --channels, so one channel is assumed for the shortfall note.
    const int channels = o.Channels.value_or(1);
    if (const std::string note = ShortfallNote(result, options, channels); !note.empty())
        err << "note: " << note << "\n";
    // The injection and field-time note appears only when a positive injection budget was set in
    // options.
    if (options.InjectionBudget > 0)
        err << "note: the design takes " << CountOf(result.Injections, "injection") << " on "
            << CountOf(channels, "channel") << ", "
            << DurationText(FieldTime(result.Injections, AcquisitionOf(*place.Record), {}))
            << " in the field\n";
}

int WriteSequence(const TDesignCommand& o, TDesignPlace& place,
                  const std::vector<TDesignQuadripole>& design, const TReport& report,
                  std::ostream& err) {
    TSequence& s = *place.Record;
    // Without --name the title is the .sqx file's stem, e.g. "line3.sqx" gives "line3".
    if (o.Name.empty())
        SetTitleOption(s, "--sqx", std::filesystem::path(o.Sqx).stem().string(), err);
    else
        SetTitleOption(s, "--name", o.Name, err);
    // Here the real design is laid on the record itself; a problem is still a usage error, so
    // nothing is written.
    if (const std::string problem = LayDesignOnCable(place.Line, design, s); !problem.empty())
        throw TUsageError("--sqx " + o.Sqx + ": " + problem);
    // A failed write is a failure, not a usage error: the message goes to err and the status is 1.
    if (TFileStatus status = WriteSequenceFile(o.Sqx, s); !status) {
        err << "ordanix-cli design: " << status.Error() << "\n";
        return kExitFailure;
    }
    report.Written(o.Sqx, SequenceSummary(s));
    return kExitOk;
}

// The order matters: the place comes first because a time budget needs its record, then the
// options, the design, and the newline that ends the progress line before any note.
int RunDesign(const TDesignCommand& o, const TReport& report, std::ostream& err) {
    TDesignPlace place = DesignPlace(o, err);
    const TDesignOptions options = DesignOptions(o, place, err);
    const TDesignResult result = Design(Survey(o), options, ProgressLine(err));
    if (OnTerminal(err)) err << "\n";
    SayOutcome(o, place, options, result, err);
    // Quality values are printed with std::to_string, so six decimals, next to the base's quality
    // and that of dipole-dipole with the same reading count.
    report.Line("quality: " + std::to_string(result.FinalQuality) + " (base " +
                std::to_string(result.BaseQuality) + ", " +
                CountOf(static_cast<int>(result.Quadripoles.size()), "reading") +
                "; dipole-dipole of the same count: " + std::to_string(result.DipoleDipoleQuality) +
                ")");
    // CheckCombination allows exactly one of --sqx and --out, so exactly one branch writes.
    if (!o.Sqx.empty()) return WriteSequence(o, place, result.Quadripoles, report, err);
    if (TFileStatus status = WriteQuadripoleList(o.Out, result.Quadripoles); !status) {
        err << "ordanix-cli design: " << status.Error() << "\n";
        return kExitFailure;
    }
    report.Written(o.Out, CountOf(static_cast<int>(result.Quadripoles.size()), "quadripole"));
    return kExitOk;
}

void CheckSurvey(const TDesignCommand& o) {
    // Exactly one survey form must be given; both or neither is refused.
    if (o.Electrodes.has_value() == o.Grid.has_value())
        throw TUsageError("give either --electrodes N or --grid LxP");
    if (!o.Grid) {
        if (o.LineSpacing || o.Snake)
            throw TUsageError("--line-spacing and --snake go with --grid");
        return;
    }
    const int total = Survey(o).Electrodes();
    // A grid's electrode total, lines times electrodes per line, must stay within the design limit
    // even when each part is within 2 to 100.
    if (total > kMaxDesignElectrodes)
        throw TUsageError("--grid " + std::to_string((*o.Grid)[0]) + "x" +
                          std::to_string((*o.Grid)[1]) + ": " + std::to_string(total) +
                          " electrodes, more than the " + std::to_string(kMaxDesignElectrodes) +
                          " a design takes");
    // Snake laying only makes sense on a cable, so it needs --sqx.
    if (o.Snake && o.Sqx.empty()) throw TUsageError("--snake goes with --sqx");
}

void CheckCombination(const TDesignCommand& o) {
    CheckSurvey(o);
    if (o.Site && o.KNoise > 0)
        throw TUsageError("give either --k-noise or the site's --resistivity, --current, "
                          "--noise-floor and --relative-error");
    // The --score path returns here, before the checks that only concern a design run.
    if (!o.Score.empty()) {
        if (o.Target || o.Minutes || !o.Out.empty() || !o.Sqx.empty())
            throw TUsageError("--score takes only --electrodes or --grid, --line-spacing, "
                              "--lambda, --kmax and --k-noise");
        return;
    }
    // Exactly one of --target and --minutes; --channels must come with --minutes and only with it.
    if (o.Target.has_value() == o.Minutes.has_value())
        throw TUsageError("give either --target T or --minutes M with --channels C");
    if (o.Minutes.has_value() != o.Channels.has_value())
        throw TUsageError("--minutes and --channels go together");
    if (o.Out.empty() == o.Sqx.empty())
        throw TUsageError("give either --out FILE.txt or --sqx FILE.sqx");
    // Options that place the design on a cable are refused with a plain quadripole list.
    if (!o.Out.empty() && (!o.Cable.empty() || o.First || !o.Name.empty()))
        throw TUsageError("--cable, --first and --name go with --sqx");
}

TOptionTable DesignOptionTable(TDesignCommand& o, TReport& report) {
    // Setters capture o and report by reference, so the table must not outlive them; it is used
    // only within RunDesignCommand. Ranges are checked as each option is read, and a repeated
    // option overwrites the earlier value.
    TOptionTable table{
        {
            {"--electrodes",
             [&](const std::string& v) {
                 o.Electrodes = IntegerOption("--electrodes", v, 4, kMaxDesignElectrodes);
             }},
            {"--grid", [&](const std::string& v) { o.Grid = ParseGrid(v); }},
            {"--line-spacing",
             [&](const std::string& v) { o.LineSpacing = PositiveOption("--line-spacing", v); }},
            {"--target",
             [&](const std::string& v) {
                 o.Target = IntegerOption("--target", v, 1, kMaxQuadripoles);
             }},
            {"--minutes",
             [&](const std::string& v) { o.Minutes = PositiveOption("--minutes", v); }},
            {"--channels",
             [&](const std::string& v) { o.Channels = IntegerOption("--channels", v, 1, 10); }},
            {"--lambda", [&](const std::string& v) { o.Lambda = PositiveOption("--lambda", v); }},
            {"--kmax", [&](const std::string& v) { o.KMax = PositiveOption("--kmax", v); }},
            {"--k-noise", [&](const std::string& v) { o.KNoise = PositiveOption("--k-noise", v); }},
            {"--base", [&](const std::string& v) { o.Base = v; }},
            {"--max-injections",
             [&](const std::string& v) {
                 o.MaxInjections = IntegerOption("--max-injections", v, 1, kMaxQuadripoles);
             }},
            {"--out", [&](const std::string& v) { o.Out = v; }},
            {"--sqx", [&](const std::string& v) { o.Sqx = v; }},
            {"--cable", [&](const std::string& v) { o.Cable = v; }},
            {"--first",
             [&](const std::string& v) {
                 o.First = IntegerOption("--first", v, 1, kMaxElectrodeNumber);
             }},
            {"--spacing",
             [&](const std::string& v) { o.A = float(PositiveOption("--spacing", v)); }},
            {"--name", [&](const std::string& v) { o.Name = v; }},
            {"--score", [&](const std::string& v) { o.Score = v; }},
        },
        {{"--role-swap", [&] { o.RoleSwap = true; }},
         {"--snake", [&] { o.Snake = true; }},
         {"--quiet", [&] { report.SetQuiet(); }}}};
    // Site options write into Site, which SiteOf creates on first use.
    AddSiteOptions(table, true, [&o](const std::string&) -> TSiteModel& { return SiteOf(o); });
    return table;
}

} // namespace

int RunDesignCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        TDesignCommand o;
        TReport report(out);
        std::vector<std::string> positional;
        // A false return means help was asked for: help text to out, status 0, and nothing checked
        // or run.
        if (!ScanArguments(args, DesignOptionTable(o, report), "design", positional)) {
            out << kDesignHelp;
            return kExitOk;
        }
        // The command takes no positional arguments; the first extra one is named in the error.
        if (!positional.empty()) throw TUsageError("unexpected argument '" + positional[0] + "'");
        CheckCombination(o);
        if (!o.Score.empty()) {
            const TDesignSurvey survey = Survey(o);
            const double quality = Score(survey, ReadList("--score", o.Score, survey.Electrodes()),
                                         o.Lambda, o.KMax, KNoiseOf(o));
            char text[32];
            // Printed to six decimals, e.g. 0.8123456 becomes "quality: 0.812346".
            std::snprintf(text, sizeof text, "quality: %.6f\n", quality);
            out << text;
            return kExitOk;
        }
        return RunDesign(o, report, err);
    } catch (const std::invalid_argument& e) {
        err << "ordanix-cli design: " << e.what() << "\n";
        return kExitUsage;
    } catch (const TUsageError& e) {
        err << "ordanix-cli design: " << e.what() << "\n";
        return kExitUsage;
    }
}
