/*
 * Turns the generate command's arguments into a TGenerateOptions in two passes. First,
 * ScanArguments feeds the arguments through a table of handlers, one per option, and each handler
 * checks its value as it is read (range, form, or ratio to a) and stores it. Then CheckCombination
 * checks the options against each other: the required ones, pairs that exclude or need each other,
 * one level set per dipole length, the grid-only options, and --out and --sqx naming different
 * files. Every handler overwrites its field except --segment's, which adds a segment each time.
 */
#include "generate_options.h"

#include "cable_option.h"
#include "common/numbers.h"
#include "model/dipole_lengths.h"
#include "model/levels.h"
#include "model/sequence.h"
#include "model/texts.h"
#include "report.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string_view>

// The --segment lines and the --quiet line are joined in from the texts other commands share.
const std::string kGenerateHelp =
    R"(Usage: ordanix-cli generate (--segment ...|--cable FILE.cbl) --array TYPE
                            --spacing A --levels SET [OPTIONS]

Builds one sequence and writes it as a text sequence file in the spreadsheet
layout (--out): a description block (settings, spacings, levels, counts), the
electrode section (# X Y Z), then the quadripole section (# A B M N), CR LF
line ends; as the sequence image a set of sequences keeps (--sqx); or both.

Cable set (one of):
)" + std::string(kSegmentOptionHelp) +
    R"(  --cable FILE.cbl      a saved cable set ('ordanix-cli cable' writes one)

Array and geometry:
  --array dd|pd|pp|ws|wenner
                        dipole-dipole, pole-dipole, pole-pole,
                        Wenner-Schlumberger, Wenner
  --spacing A[,D2[,D3]]
                        electrode spacing a, and up to two more dipole lengths
                        given as lengths: D2 from 2a to 6a, D3 from 3a to 9a
                        (pole-pole and Wenner take a only). The electrodes
                        used are nodes at least a apart, so an a that is no
                        whole multiple of the node spacing is warned about.
  --levels SET[/SET[/SET]]
                        depth levels 1 to 32 of each length, e.g. 1-6,
                        1,2,4 or 1-3/2-8 (one SET per length). Every length
                        counts its levels in electrode spacings a (level n
                        is n x a, whatever the dipole length), while the
                        window lists those of D2 and D3 in their own dipole
                        lengths: its 2, 3, 4 of D3 = 3a are --levels
                        .../6,9,12 here. 'ordanix-cli info' shows both.
  --first N             first electrode (default: first node of the first
                        segment; with --roll-along, where the previous
                        sequence stopped); a number in a gap of the node
                        numbering moves up to the next node
  --count N             number of electrodes used (default: all nodes)
  --xyz X,Y,Z           coordinates of the first electrode (default 0,0,0)

Continuing a line:
  --roll-along PREV.sqx
                        continue the saved sequence PREV in its own
                        coordinates; --first may start up to 3 electrodes
                        before its end or 1 after. The column where PREV
                        stopped is measured again, which ties the two
                        sequences together; an earlier --first measures
                        more of PREV's columns again, a later one none.
  --move-along PREV.sqx --x X
                        lay the cable again with the first electrode at X;
                        what PREV measured is not measured again

A 3D grid (the cable set laid as parallel lines):
  --grid LxP            L lines (2 to 100) of P nodes each (2 to 100): line 1
                        takes the first P nodes from the first electrode on,
                        line 2 the next P, and so on; e.g. --grid 4x24
  --line-spacing DY     metres between neighbouring lines (default: a)
  --snake               one cable laid to and fro: every second line runs
                        back (default: all lines run the same way)
  --no-across           no readings across the lines (made by default from 4
                        lines on: each column measured as a line with DY as a)
  --between R           dipole-dipole readings between lines up to R lines
                        apart, 0 to L-1 (1; 0 = none): a current dipole on
                        one line, a potential dipole on a later one, offset
                        along the lines up to the deepest level less one
  --max-k K             leave out between-line readings whose |K| is above K
                        (default 720 pi a, the |K| of dipole-dipole level 8)

Acquisition settings (defaults of a new sequence):
  --name NAME           title, at most 31 characters (default NoName)
  --time 2000|1000|500|250
                        injection time in ms (1000)
  --stacks MIN,MAX      stacks, 0 to 249 (3,6); MAX below MIN is raised to MIN
  --qmax N              maximum quality factor in percent, 0 to 100 (0)
  --ip                  measure resistivity and IP (default: resistivity)
  --vmn INDEX           Vmn/Vab request 0 to 11 (4, "Vmn =Save energy")
  --area X, --line Y    area or latitude, line or longitude (0)

Reciprocals (each quadripole A B M N measured again as M N A B):
  --reciprocal add      the quadripoles, then their reciprocals in the same
                        order, in one sequence (refused above 16000 in all)
  --reciprocal only     the reciprocals alone ('ordanix-cli reciprocal' makes
                        the reciprocal of a saved sequence)

Output (one or both):
  --out FILE.txt        the text sequence file; --out - writes it on standard
                        output, the lines saying what was written on stderr
  --sqx FILE.sqx        the sequence image, as kept in a set of sequences
  --separator comma|space|tab
                        field separator of the text file (comma)
)" + std::string(kQuietHelp) +
    R"(
Exit status: 0 done, 1 a file could not be written, 2 a bad argument (nothing
written).

Examples:
  ordanix-cli generate --segment S1:1-24:5 --segment S2:25-48:5 \
      --array dd --spacing 5,10 --levels 1-6/2-8 --out line1.txt --sqx line1.sqx
  ordanix-cli generate --segment S1:1-96:1 --array dd --spacing 1 --levels 1-6 \
      --grid 4x24 --line-spacing 2 --sqx grid.sqx
)";

namespace {

// The words of --array.
const std::map<std::string, int> kArrays = {
    {"dd", atDipoleDipole},       {"pd", atPoleDipole}, {"pp", atPolePole},
    {"ws", atWennerSchlumberger}, {"wenner", atWenner},
};

// The words of --time, the injection times a sequence takes.
std::vector<std::string> TimeWords() {
    // Built from kTimeLines, so --time accepts just these times, and the std::stoi in its handler
    // only ever sees these digit strings.
    std::vector<std::string> words;
    for (int time : kTimeLines)
        words.push_back(std::to_string(time));
    return words;
}

void ParseSpacing(const std::string& text, TGenerateOptions& o) {
    const std::string option = "--spacing";
    std::vector<std::string> parts = Split(text, ',');
    // Split gives one part per comma, so "5,10,15,20" is four parts and refused.
    if (parts.size() > 3) FailOption(option, text, "at most three lengths: A[,D2[,D3]]");
    o.A = DecimalOption(option, parts[0]);
    // Written as a negated comparison, so any value that fails it, NaN included, is refused. A
    // given --spacing therefore never leaves A at 0, which CheckCombination reads as missing.
    if (!(o.A > 0.001f)) FailOption(option, text, "the electrode spacing a must be above 0.001");
    // Cleared so that a second --spacing replaces the lengths of the first.
    o.LengthMultipliers.clear();
    for (size_t i = 1; i < parts.size(); ++i) {
        const TLengthMultiples allowed = OtherLengthMultiples(static_cast<int>(i));
        // Each further length is given in metres but kept as its multiple of a, checked against
        // the range of its position. With a = 5, "5,10" gives ratio 2, so multiple 2. "5,12" gives
        // 2.4, which is 0.4 away from 2, far above 1e-4, so it is refused.
        const double ratio = DecimalOption(option, parts[i]) / double(o.A);
        const long multiple = std::lround(ratio);
        // The 1e-4 tolerance on the ratio absorbs floating-point error: 0.6 over a = 0.3 is not
        // exactly 2 in binary floating point, yet it passes as 2.
        if (std::fabs(ratio - double(multiple)) > 1e-4 || multiple < allowed.Lowest ||
            multiple > allowed.Highest)
            FailOption(option, text,
                       "length " + std::to_string(i + 1) + " must be a whole multiple of a from " +
                           std::to_string(allowed.Lowest) + "a to " +
                           std::to_string(allowed.Highest) + "a");
        o.LengthMultipliers.push_back(static_cast<int>(multiple));
    }
}

uint32_t ParseLevelSet(const std::string& option, const std::string& levelSet) {
    uint32_t mask = 0;
    for (const std::string& item : Split(levelSet, ',')) {
        // An item is N or N-M. A single N splits into one part, so front and back are both N and
        // the range is that one level.
        std::vector<std::string> bounds = Split(item, '-');
        // More than one dash, as in "1-3-5", is refused.
        if (bounds.size() > 2) FailOption(option, levelSet, "expected levels like 1-6 or 1,2,4");
        const int from =
            IntegerOption(option + " " + levelSet + ": level", bounds.front(), 1, kMaxLevels);
        const int to =
            IntegerOption(option + " " + levelSet + ": level", bounds.back(), 1, kMaxLevels);
        // A range such as 3-1 is refused rather than swapped.
        if (to < from) FailOption(option, levelSet, "a level range must go upward, e.g. 2-8");
        // ORing the ranges makes repeated or overlapping items, like 1-4,3-6, harmless and their
        // order irrelevant.
        mask |= LevelRange(from, to);
    }
    return mask;
}

void ParseLevels(const std::string& text, TGenerateOptions& o) {
    // One mask per '/'-separated set, in length order: "1-3/2-8" gives the mask for a, then the
    // one for D2. Their count is matched to the lengths in CheckCombination, once --spacing has
    // surely been read too.
    o.LevelMasks.clear();
    for (const std::string& levelSet : Split(text, '/'))
        o.LevelMasks.push_back(ParseLevelSet("--levels", levelSet));
}

std::array<std::string, 3> ParseXyz(const std::string& text) {
    std::vector<std::string> parts = Split(text, ',');
    // Each part is checked as a number, but the texts are kept, as SetCoordinateTexts takes
    // coordinates as texts.
    if (parts.size() != 3) FailOption("--xyz", text, "expected X,Y,Z");
    for (const std::string& part : parts)
        DecimalOption("--xyz", part);
    return {parts[0], parts[1], parts[2]};
}

// Two spellings of one file: "a.txt" and "./a.txt", or a link and its target.
bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    // std::filesystem::equivalent sets the error and gives false when a file does not exist yet,
    // which is usual for outputs, so the paths are then compared by form.
    std::error_code error;
    if (fs::equivalent(a, b, error)) return true;
    const auto resolved = [](const std::string& path) {
        std::error_code ignored;
        // absolute plus lexically_normal folds "./a.txt" and "a.txt" into one path;
        // weakly_canonical then resolves links in the part that exists. Errors are ignored, and an
        // empty result falls back to the normalized absolute path.
        const fs::path absolute = fs::absolute(path, ignored).lexically_normal();
        const fs::path full = fs::weakly_canonical(absolute, ignored);
        return full.empty() ? absolute : full;
    };
    return resolved(a) == resolved(b);
}

void CheckGrid(const TGenerateOptions& o) {
    // Without --grid, any grid-only option is refused rather than silently ignored.
    if (!o.Grid) {
        if (o.LineSpacing || o.Snake || o.NoAcross || o.Between || o.MaxK)
            throw TUsageError("--line-spacing, --snake, --no-across, --between and --max-k go "
                              "with --grid LxP");
        return;
    }
    // A grid fixes its own start, count and origin, so continuing, --count and --xyz are all
    // refused with it.
    if (o.Continues())
        throw TUsageError("--grid: a grid is not rolled or moved along; generate each grid on "
                          "its own");
    if (o.Count) throw TUsageError("--count: a grid uses its L x P nodes");
    if (o.Xyz) throw TUsageError("--xyz: a grid starts at X = 0, Y = 0");
    // --between can reach at most the last line: with --grid 4x24 the limit is 4 - 1 = 3.
    if (o.Between && *o.Between > (*o.Grid)[0] - 1)
        throw TUsageError("--between " + std::to_string(*o.Between) + ": at most " +
                          std::to_string((*o.Grid)[0] - 1) + " with " +
                          std::to_string((*o.Grid)[0]) + " lines");
    // --between 0 asks for no such readings, so it passes with any array.
    if (o.Between && *o.Between > 0 && o.ArrayType != atDipoleDipole)
        throw TUsageError("--between: readings between lines are made with dipole-dipole only");
}

void CheckCombination(const TGenerateOptions& o) {
    // empty() == empty() is true both when both are given and when neither is, the two refused
    // cases.
    if (o.Segments.empty() == o.CableFile.empty())
        throw TUsageError("give the cable set with --segment ... or with --cable FILE.cbl (one "
                          "of the two)");
    // A negative array type and an a of 0 are taken as the option not given.
    if (o.ArrayType < 0) throw TUsageError("--array is required (dd, pd, pp, ws, wenner)");
    if (o.A == 0) throw TUsageError("--spacing is required");
    if (o.LevelMasks.empty()) throw TUsageError("--levels is required");
    // lengths counts a plus each further dipole length: --spacing 5,10 makes 2, so --levels needs
    // exactly two sets, like 1-6/2-8.
    const size_t lengths = 1 + o.LengthMultipliers.size();
    if (!TakesOtherLengths(o.ArrayType) && lengths > 1)
        throw TUsageError("--spacing: pole-pole and Wenner arrays take a single length");
    if (o.LevelMasks.size() != lengths)
        throw TUsageError("--levels: " + std::to_string(o.LevelMasks.size()) +
                          " level set(s) given for " + std::to_string(lengths) +
                          " length(s); separate one set per length with '/'");
    if (!o.RollAlong.empty() && !o.MoveAlong.empty())
        throw TUsageError("--roll-along and --move-along cannot be used together");
    if (o.Continues() && o.Xyz)
        throw TUsageError(
            "--xyz: a continued sequence takes its coordinates from the previous one");
    // --x and --move-along each need the other.
    if (!o.MoveAlong.empty() && !o.MoveX)
        throw TUsageError("--move-along needs --x X, the position of the first electrode");
    if (o.MoveX && o.MoveAlong.empty()) throw TUsageError("--x goes with --move-along");
    if (o.Out.empty() && o.Sqx.empty())
        throw TUsageError("give --out FILE.txt (--out - for standard output), --sqx FILE.sqx or "
                          "both");
    CheckGrid(o);
    // --out - writes no file, so it is left out of the same-file check.
    if (!o.Out.empty() && !o.TextOnStandardOutput() && SameFile(o.Out, o.Sqx))
        throw TUsageError("--out " + o.Out + " and --sqx " + o.Sqx +
                          " name the same file; give each its own");
}

} // namespace

TGenerateOptions ParseGenerateOptions(const std::vector<std::string>& args) {
    TGenerateOptions o;
    // Each handler parses its value when met. --first takes 1 to 1999 and --count 4 to 1999.
    // --between takes 0 to 99, and CheckGrid tightens that to the line count. --qmax takes 0 to
    // 100 and --vmn 0 to 11.
    const std::map<std::string, std::function<void(const std::string&)>> withValue = {
        {"--segment", [&](const std::string& v) { o.Segments.push_back(ParseSegmentOption(v)); }},
        {"--cable", [&](const std::string& v) { o.CableFile = v; }},
        {"--spacing", [&](const std::string& v) { ParseSpacing(v, o); }},
        {"--levels", [&](const std::string& v) { ParseLevels(v, o); }},
        {"--first", [&](const std::string& v) { o.First = IntegerOption("--first", v, 1, 1999); }},
        {"--count", [&](const std::string& v) { o.Count = IntegerOption("--count", v, 4, 1999); }},
        {"--xyz", [&](const std::string& v) { o.Xyz = ParseXyz(v); }},
        {"--name", [&](const std::string& v) { o.Name = v; }},
        {"--stacks",
         [&](const std::string& v) {
             std::vector<std::string> parts = Split(v, ',');
             if (parts.size() != 2) FailOption("--stacks", v, "expected MIN,MAX");
             // Both stack counts are 0 to 249 here; a MAX below MIN is raised later by
             // ApplyParameters, not refused.
             o.Stacks = std::array<int, 2>{IntegerOption("--stacks", parts[0], 0, 249),
                                           IntegerOption("--stacks", parts[1], 0, 249)};
         }},
        {"--qmax", [&](const std::string& v) { o.QMax = IntegerOption("--qmax", v, 0, 100); }},
        {"--vmn", [&](const std::string& v) { o.Vmn = IntegerOption("--vmn", v, 0, 11); }},
        {"--area", [&](const std::string& v) { o.Area = DecimalOption("--area", v); }},
        {"--line", [&](const std::string& v) { o.Line = DecimalOption("--line", v); }},
        {"--roll-along", [&](const std::string& v) { o.RollAlong = v; }},
        {"--move-along", [&](const std::string& v) { o.MoveAlong = v; }},
        {"--x",
         [&](const std::string& v) {
             // --x is checked as a number but kept as text, for the dialog's edit field.
             DecimalOption("--x", v);
             o.MoveX = v;
         }},
        {"--grid", [&](const std::string& v) { o.Grid = ParseGrid(v); }},
        {"--line-spacing",
         [&](const std::string& v) {
             o.LineSpacing = DecimalOption("--line-spacing", v);
             // A negated comparison, so zero, negatives and NaN are all refused; --max-k below
             // does the same.
             if (!(*o.LineSpacing > 0)) FailOption("--line-spacing", v, "must be above 0");
         }},
        {"--between",
         [&](const std::string& v) { o.Between = IntegerOption("--between", v, 0, 99); }},
        {"--max-k",
         [&](const std::string& v) {
             o.MaxK = DecimalOption("--max-k", v);
             if (!(*o.MaxK > 0)) FailOption("--max-k", v, "must be above 0");
         }},
        {"--out", [&](const std::string& v) { o.Out = v; }},
        {"--sqx", [&](const std::string& v) { o.Sqx = v; }},
    };
    TOptionTable options{withValue,
                         {{"--ip", [&] { o.Ip = true; }},
                          {"--quiet", [&] { o.Quiet = true; }},
                          {"--snake", [&] { o.Snake = true; }},
                          {"--no-across", [&] { o.NoAcross = true; }}}};
    // The handler looks the chosen word up in kArrays to store the array constant.
    options.AddChoice("--array", WordsOf(kArrays),
                      [&](const std::string& v) { o.ArrayType = kArrays.at(v); });
    options.AddChoice("--time", TimeWords(), [&](const std::string& v) { o.Time = std::stoi(v); });
    options.AddChoice("--reciprocal", {"add", "only"},
                      [&](const std::string& v) { o.Reciprocal = v; });
    AddSeparatorOption(options, o.Separator);
    std::vector<std::string> positional;
    // With help asked for, the options return with Help set and CheckCombination is skipped, so
    // help works without the required options.
    if (!ScanArguments(args, options, "generate", positional)) {
        o.Help = true;
        return o;
    }
    // generate takes no positional argument; the first stray one is named in the error.
    if (!positional.empty()) throw TUsageError("unexpected argument '" + positional.front() + "'");
    CheckCombination(o);
    return o;
}
