/*
 * Implements the plot command. RunPlotCommand builds the option table, scans the arguments and
 * hands the filled TPlotOptions to Plot. Plot loads the sequences and takes one, checks the chart
 * choice against what that sequence offers, draws the chart and saves it as a picture.
 * MakeCliApplication must have made a QGuiApplication first, because drawing needs one; Plot
 * refuses to go on otherwise. Problems travel as exceptions that RunPlotCommand turns into exit
 * codes, while a failed save returns kExitFailure directly.
 */
#include "plot_command.h"

#include "chart/draw_chart.h"
#include "cli.h"
#include "cli_args.h"
#include "cli_messages.h"
#include "common/display_text.h"
#include "dialogs/chart_image.h"
#include "plot_choice.h"
#include "report.h"
#include "sequence_source.h"

#include <QGuiApplication>
#include <ostream>
#include <string_view>

namespace {

const std::string kPlotHelp =
    R"(Usage: ordanix-cli plot --from PATH --out FILE [OPTIONS]

Draws a sequence's pseudo-section, or the plan view of one laid on the
ground, as the sequence maker's chart does, as a picture for reports and
scripts. Needs no display.

  --from PATH        a set folder or one sequence file (.sqx .txt .seq .ohm .shm)
  --sequence NAME    the sequence of the set to draw (default: its first)
)" + std::string(kPlotChoiceHelp) +
    R"(  --size WxH         picture size in pixels (default 1000x600, each side
                     100 to 10000); for .svg and .pdf at 96 pixels per inch
  --out FILE         FILE.png, FILE.svg or FILE.pdf
)" + std::string(kQuietHelp) +
    R"(
Exit status: 0 done, 1 the picture could not be written, 2 a bad argument or
a sequence that cannot be drawn (nothing written).
)";

// Bounds of each side of --size in pixels, matching the help text.
constexpr int kMinSide = 100;
constexpr int kMaxSide = 10000;

struct TPlotOptions {
    std::string From;
    std::string Sequence;
    TPlotChoiceOptions Choice;
    QSize Size{1000, 600};
    std::string Out;
    bool Quiet = false;
};

// "1000x600" splits into "1000" and "600". "1000" or "10x20x30" fail for not having exactly two
// parts, and each part is then checked against 100..10000 on its own.
QSize SizeOption(const std::string& text) {
    const std::vector<std::string> sides = Split(text, 'x');
    if (sides.size() != 2) FailOption("--size", text, "must be WIDTHxHEIGHT, such as 1000x600");
    return QSize(IntegerOption("--size", sides[0], kMinSide, kMaxSide),
                 IntegerOption("--size", sides[1], kMinSide, kMaxSide));
}

// Runs before the application object exists, so it reads argv directly: only a first argument of
// "plot" counts.
bool IsPlotCommand(int argc, char** argv) {
    return argc > 1 && std::string_view(argv[1]) == "plot";
}

int Plot(const TPlotOptions& o, std::ostream& out, std::ostream& err) {
    // qobject_cast gives null when the instance is only a QCoreApplication, which
    // MakeCliApplication makes for every other command.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw std::runtime_error("drawing needs the graphical application object");
    TCliMessages messages(err, "plot");
    const TSequenceSet set = LoadSequences(o.From, messages);
    std::vector<std::string> names;
    // With no --sequence, names stays empty, so ChooseSequences returns the whole set and front
    // takes its first sequence; LoadSequences never returns an empty set, so front has an element.
    if (!o.Sequence.empty()) names.push_back(o.Sequence);
    const TSequence& s = *ChooseSequences(set, names).front();
    const TChartChoice choice = o.Choice.Choice();
    const TChartOffer offer = ChartOfferOf(s);
    // Checked before drawing so that a choice this sequence cannot show ends as a usage error,
    // with nothing written.
    if (const std::string problem = ChoiceProblem(offer, choice); !problem.empty())
        throw TUsageError(DisplayText(s.Title()) + ": " + problem);

    // Counts every message the drawing tells. Any message means the chart could not be drawn as
    // asked; the messages are already printed, so TAlreadyShown ends the command with kExitUsage
    // and no file.
    struct TCountingMessages : TCliMessages {
        using TCliMessages::TCliMessages;
        void Tell(const std::string& text) override {
            ++told;
            TCliMessages::Tell(text);
        }
        int told = 0;
    } drawing(err, "plot");
    drawing.SetSubject(DisplayText(s.Title()));
    const TChartModel chart = DrawChart(s, offer, choice, o.Choice.Site(), drawing);
    if (drawing.told > 0) throw TAlreadyShown();

    // FullWindow of the chart's bounds frames the whole chart, drawn at o.Size pixels.
    const TFileStatus written = SaveChartImage(chart, FullWindow(chart.Bounds()), o.Out, o.Size);
    if (!written) {
        err << "ordanix-cli plot: " << written.Error() << "\n";
        return kExitFailure;
    }
    TReport report(out);
    if (o.Quiet) report.SetQuiet();
    // The detail reads as the title, the choice's words and the point count, such as "NAME, plan
    // view, 120 points".
    report.Written(o.Out, DisplayText(s.Title()) + ", " + ChoiceText(offer, choice) + ", " +
                              CountOf(chart.PointCount(), "point"));
    return kExitOk;
}

} // namespace

std::unique_ptr<QCoreApplication> MakeCliApplication(int& argc, char** argv) {
    if (!IsPlotCommand(argc, argv)) return std::make_unique<QCoreApplication>(argc, argv);
    // Set before the QGuiApplication is constructed, because the platform is chosen then; it lets
    // plot run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

int RunPlotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        TPlotOptions o;
        TOptionTable options{{
                                 {"--from", [&](const std::string& v) { o.From = v; }},
                                 {"--sequence", [&](const std::string& v) { o.Sequence = v; }},
                                 {"--size", [&](const std::string& v) { o.Size = SizeOption(v); }},
                                 {"--out",
                                  [&](const std::string& v) {
                                      // Checked while parsing, so a wrong extension fails before
                                      // any sequence is loaded.
                                      if (!IsChartImagePath(v))
                                          FailOption("--out", v, "must end in .png, .svg or .pdf");
                                      o.Out = v;
                                  }},
                             },
                             {{"--quiet", [&] { o.Quiet = true; }}}};
        o.Choice.AddTo(options);
        std::vector<std::string> positional;
        // A false return means help was asked for: it is printed and the command succeeds.
        if (!ScanArguments(args, options, "plot", positional)) {
            out << kPlotHelp;
            return kExitOk;
        }
        if (!positional.empty()) throw TUsageError("unexpected argument '" + positional[0] + "'");
        // Checked after scanning, since required options may come anywhere on the line.
        if (o.From.empty() || o.Out.empty()) throw TUsageError("--from and --out are required");
        return Plot(o, out, err);
    } catch (const TAlreadyShown&) {
        return kExitUsage;
    } catch (const TUsageError& e) {
        err << "ordanix-cli plot: " << e.what() << "\n";
        return kExitUsage;
    } catch (const std::runtime_error& e) {
        err << "ordanix-cli plot: " << e.what() << "\n";
        return kExitFailure;
    }
}
