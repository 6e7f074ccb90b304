/*
 * Tests the "design" command in process through RunOrdanixCli, with stdout and stderr caught in
 * string streams. The fixture rewrites "@name" arguments into paths inside a temporary folder,
 * puts "design" in front, and reads written quadripole lists back for checks. The cases cover
 * several things: bad argument sets refused in one stderr line with no file written, a design
 * whose reported quality its own score repeats, a given base, a time budget turned into
 * injections, warnings that still leave a design made, a design laid on a cable set, and grid
 * designs.
 */
#include "cli.h"
#include "cli/sequence_files.h"
#include "design/candidates.h"
#include "design/quadripole_list.h"
#include "planning/sequence_field_time.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A 12-electrode line: its dipole-dipole base (a = 1, n = 1..6) holds 39
// readings; designs here stay small so that each takes a fraction of a second.
class DesignCommand : public ::testing::Test {
protected:
    // Every file a test writes goes through here into the temporary folder, so it goes away with
    // the fixture.
    std::string Path(const std::string& name) const { return (folder_.Path() / name).string(); }

    // Takes the arguments by value because it rewrites them before the call.
    int Run(std::vector<std::string> args) {
        // Both streams are emptied so that each check sees only this run's output; a test that
        // runs twice would otherwise find the first run's text.
        out_.str("");
        err_.str("");
        for (std::string& arg : args)
            if (arg.starts_with("@")) arg = Path(arg.substr(1));
        // The command name is put in front after the rewrite, so it is never taken for a path.
        args.insert(args.begin(), "design");
        return RunOrdanixCli(args, out_, err_);
    }

    // A failed read is recorded with EXPECT rather than ASSERT, so the test goes on with whatever
    // list came back, empty or not.
    std::vector<TDesignQuadripole> Read(const std::string& name, int electrodes) const {
        std::vector<TDesignQuadripole> list;
        const TFileStatus status = ReadQuadripoleList(Path(name), electrodes, list);
        // The status's error text is printed only when the read fails.
        EXPECT_TRUE(status.IsOk()) << status.Error();
        return list;
    }

    TTempFolder folder_;
    std::ostringstream out_, err_;
};

// Each case pairs an argument list with a fragment that the one line of stderr must contain.
TEST_F(DesignCommand, RefusesABadArgumentInOneLineAndWritesNothing) {
    std::ofstream(Path("bad.txt")) << "1 2 3 4\n1 2 3\n";
    // The last case follows from 12.5 s per injection: 60 s / 12.5 = 4.8, so 4 injections, times 4
    // channels gives 16 readings, fewer than the base's 39.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--target", "60", "--out", "@d.txt"}, "give either --electrodes N or --grid LxP"},
        {{"--electrodes", "12", "--grid", "3x4", "--target", "60", "--out", "@d.txt"},
         "give either --electrodes N or --grid LxP"},
        {{"--grid", "3", "--target", "60", "--out", "@d.txt"}, "expected LxP"},
        {{"--grid", "1x12", "--target", "60", "--out", "@d.txt"}, "lines"},
        {{"--grid", "10x10", "--target", "60", "--out", "@d.txt"},
         "--grid 10x10: 100 electrodes, more than the 96 a design takes"},
        {{"--electrodes", "12", "--line-spacing", "2", "--target", "60", "--out", "@d.txt"},
         "--line-spacing and --snake go with --grid"},
        {{"--grid", "3x4", "--line-spacing", "0", "--target", "60", "--out", "@d.txt"},
         "--line-spacing 0: must be above 0"},
        {{"--grid", "3x4", "--snake", "--target", "60", "--out", "@d.txt"},
         "--snake goes with --sqx"},
        {{"--grid", "3x4", "--line-spacing", "0.2", "--target", "60", "--out", "@d.txt"},
         "A grid design needs its lines 0.5 to 10 electrode spacings apart, not 0.2."},
        {{"--grid", "3x4", "--target", "60", "--base", "@bad.txt", "--out", "@d.txt"},
         "line 2: expected four electrode numbers"},
        {{"--electrodes", "3", "--target", "60", "--out", "@d.txt"}, "must be from 4 to 96"},
        {{"--electrodes", "97", "--target", "60", "--out", "@d.txt"}, "must be from 4 to 96"},
        {{"--electrodes", "12", "--out", "@d.txt"}, "give either --target T or --minutes M"},
        {{"--electrodes", "12", "--target", "60", "--minutes", "5", "--channels", "4", "--out",
          "@d.txt"},
         "give either --target T or --minutes M"},
        {{"--electrodes", "12", "--minutes", "5", "--out", "@d.txt"},
         "--minutes and --channels go together"},
        {{"--electrodes", "12", "--target", "60"}, "give either --out FILE.txt or --sqx"},
        {{"--electrodes", "12", "--target", "60", "--out", "@d.txt", "--sqx", "@d.sqx"},
         "give either --out FILE.txt or --sqx"},
        {{"--electrodes", "12", "--target", "60", "--out", "@d.txt", "--first", "3"},
         "--cable, --first and --name go with --sqx"},
        {{"--electrodes", "12", "--target", "60", "--lambda", "0", "--out", "@d.txt"},
         "--lambda 0: must be above 0"},
        {{"--electrodes", "12", "--target", "60", "--k-noise", "-1", "--out", "@d.txt"},
         "--k-noise -1: must be above 0"},
        {{"--electrodes", "12", "--target", "60", "--k-noise", "100", "--current", "5", "--out",
          "@d.txt"},
         "give either --k-noise or the site's"},
        {{"--electrodes", "12", "--target", "60", "--base", "@bad.txt", "--out", "@d.txt"},
         "--base: " + Path("bad.txt") + ", line 2: expected four electrode numbers"},
        {{"--electrodes", "12", "--score", "@bad.txt"}, "line 2: expected four electrode numbers"},
        {{"--electrodes", "12", "--score", "@bad.txt", "--target", "9"},
         "--score takes only --electrodes or --grid, --line-spacing, --lambda, --kmax and "
         "--k-noise"},
        {{"--electrodes", "12", "--minutes", "0.1", "--channels", "4", "--out", "@d.txt"},
         "not one injection fits in the budget"},
        {{"--electrodes", "12", "--target", "39", "--out", "@d.txt"},
         "--target 39: the base already holds 39 readings; ask for more"},
        {{"--electrodes", "12", "--minutes", "1", "--channels", "4", "--out", "@d.txt"},
         "--minutes 1 (16 readings): the base already holds 39 readings"},
    };
    for (const auto& [args, named] : cases) {
        // The expected fragment labels any failure, so the failing case can be told apart.
        SCOPED_TRACE(named);
        EXPECT_EQ(Run(args), kExitUsage);
        const std::string err = err_.str();
        EXPECT_TRUE(err.starts_with("ordanix-cli design: ")) << err;
        EXPECT_NE(err.find(named), std::string::npos) << err;
        // Exactly one newline: the refusal is a single line and nothing else is said.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(out_.str(), "");
        // Both outputs are checked, since a case may name --out, --sqx, or both.
        EXPECT_FALSE(fs::exists(Path("d.txt")));
        EXPECT_FALSE(fs::exists(Path("d.sqx")));
    }
}

// The design grows the base with readings of its own and scores what it
// wrote as it said.
TEST_F(DesignCommand, WritesTheDesignAndScoresItAlike) {
    // 12 electrodes with a target of 60 grows the 39-reading base by 21 readings.
    ASSERT_EQ(Run({"--electrodes", "12", "--target", "60", "--out", "@d.txt"}), kExitOk)
        << err_.str();
    const std::string report = out_.str();
    // The quality is printed first, as a fraction below one.
    ASSERT_TRUE(report.starts_with("quality: 0.")) << report;
    // "quality: " is nine characters, so the search starts past it and cuts at the next space.
    // "quality: 0.8 ..." would give "quality: 0.8"; with no further space, npos keeps the whole
    // report.
    const std::string quality = report.substr(0, report.find(' ', 9));
    EXPECT_NE(report.find("Written: " + Path("d.txt") + " (60 quadripoles)"), std::string::npos);
    const std::vector<TDesignQuadripole> design = Read("d.txt", 12);
    ASSERT_EQ(design.size(), 60u);
    // With a = 1 on 12 electrodes, level n has 10 - n readings: 9 + 8 + 7 + 6 + 5 + 4 = 39.
    const std::vector<TDesignQuadripole> base = DipoleDipole(12, 6);
    // The design starts with the whole base, in the base's order.
    EXPECT_TRUE(std::equal(base.begin(), base.end(), design.begin()));

    ASSERT_EQ(Run({"--electrodes", "12", "--score", "@d.txt"}), kExitOk) << err_.str();
    // A score with the same settings prints only the quality line the design reported.
    EXPECT_EQ(out_.str(), quality + "\n");
    ASSERT_EQ(Run({"--electrodes", "12", "--score", "@d.txt", "--lambda", "0.01"}), kExitOk);
    // Another --lambda changes the score, so the score depends on that setting.
    EXPECT_NE(out_.str(), quality + "\n");

    // Weighed for the noise, a design and its score agree, and differ from
    // the plain ones.
    ASSERT_EQ(Run({"--electrodes", "12", "--target", "60", "--k-noise", "100", "--out", "@w.txt"}),
              kExitOk);
    // The quality is cut out the same way, from the first space after position 9.
    const std::string weighted = out_.str().substr(0, out_.str().find(' ', 9));
    ASSERT_EQ(Run({"--electrodes", "12", "--score", "@w.txt", "--k-noise", "100"}), kExitOk);
    EXPECT_EQ(out_.str(), weighted + "\n");
    // Weighing the noise changes which readings are chosen.
    EXPECT_NE(Read("w.txt", 12), Read("d.txt", 12));
    // 2 % of 100 ohm m x 100 mA over a floor of 2 mV at a = 1 m: KN = 100.
    ASSERT_EQ(
        Run({"--electrodes", "12", "--target", "60", "--noise-floor", "2", "--out", "@s.txt"}),
        kExitOk);
    // The noise floor alone weighs the readings as --k-noise 100 does, so the same file comes out.
    EXPECT_EQ(Read("s.txt", 12), Read("w.txt", 12));
    EXPECT_NE(err_.str().find("note: the noise is weighed: a reading with |K| = 100 a counts half"),
              std::string::npos)
        << err_.str();
    // The site weighs a score as it weighs a design.
    ASSERT_EQ(Run({"--electrodes", "12", "--score", "@w.txt", "--noise-floor", "2"}), kExitOk);
    // Site settings given to --score weigh it as they weighed the design, so the quality matches.
    EXPECT_EQ(out_.str(), weighted + "\n");
}

TEST_F(DesignCommand, StartsFromTheBaseGiven) {
    // The line that starts with "#" is not read as a reading, so the base holds two.
    std::ofstream(Path("base.txt")) << "# two readings\n1 2 3 4\n5 6 7 8\n";
    // --quiet leaves stdout empty while the file is still written.
    ASSERT_EQ(Run({"--electrodes", "12", "--base", "@base.txt", "--target", "10", "--out", "@d.txt",
                   "--quiet"}),
              kExitOk)
        << err_.str();
    EXPECT_EQ(out_.str(), "");
    const std::vector<TDesignQuadripole> design = Read("d.txt", 12);
    ASSERT_EQ(design.size(), 10u);
    // The base stays first, and the file's 1-based numbers come back 0-based: "1 2 3 4" reads as
    // {0, 1, 2, 3}.
    EXPECT_EQ(design[0], (TDesignQuadripole{0, 1, 2, 3}));
    EXPECT_EQ(design[1], (TDesignQuadripole{4, 5, 6, 7}));
}

// A time budget: 12.5 s per injection at the worst case of a new record's
// stacks, so 10 minutes hold 48 injections, 192 readings on 4 channels at
// most; the design's own injections, counted as the field time counts them,
// stay within the 48.
TEST_F(DesignCommand, TurnsATimeBudgetIntoInjectionsAndReadings) {
    ASSERT_EQ(Run({"--electrodes", "12", "--minutes", "10", "--channels", "4", "--sqx", "@d.sqx"}),
              kExitOk)
        << err_.str();
    const std::string err = err_.str();
    // 600 s / 12.5 s = 48 injections; 48 x 4 channels = 192 readings at most.
    EXPECT_NE(err.find("note: 10 min give 48 injections and up to 192 readings"), std::string::npos)
        << err;
    const std::unique_ptr<TSequence> s = ReadSqx(Path("d.sqx"));
    // Injections are counted as grouped for the 4 channels, the way the design's note counts them.
    const int injections = SequenceInjections(*s, 4).Grouped;
    EXPECT_LE(injections, 48);
    EXPECT_NE(err.find("note: the design takes " + std::to_string(injections) +
                       " injections on 4 channels"),
              std::string::npos)
        << err;
    // The note that explains the missing readings is expected only when fewer than 192 were made.
    if (s->NbQuadripole < 192) {
        EXPECT_NE(err.find("note: " + std::to_string(s->NbQuadripole) +
                           " readings made of the 192 asked: every other reading would take "
                           "the design past the 48 injections on 4 channels of the budget"),
                  std::string::npos)
            << err;
    }
}

// What the design cannot do as asked is said on stderr, and the design is
// still made: a base kept whole beyond the limits, a target out of reach,
// an electrode spacing that puts the electrodes between the cable's nodes.
TEST_F(DesignCommand, SaysWhatItCouldNotDo) {
    // Three readings in the base; the test expects exactly one of them flagged for its geometric
    // factor.
    std::ofstream(Path("base.txt")) << "1 2 3 4\n1 2 11 12\n5 6 7 8\n";
    // A 48-node cable at spacing 2, used only by the last case.
    ASSERT_EQ(
        RunOrdanixCli({"cable", Path("line.cbl"), "--segment", "S1:1-48:2", "--quiet"}, out_, err_),
        kExitOk);
    // Each case gives extra arguments and the stderr fragments it must produce, while the design
    // is still written.
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{"--max-injections", "5", "--target", "60"},
         {"warning: the base injects on 9 current pairs, more than the 5 allowed"}},
        {{"--base", "@base.txt", "--target", "10"},
         {"warning: the base holds 1 reading with a geometric factor |K| above the largest "
          "allowed (2261.9468): it is kept"}},
        {{"--max-injections", "9", "--target", "2000"},
         {" readings made of the 2000 asked: every other reading needs a current pair beyond "
          "the 9 allowed"}},
        {{"--target", "60", "--cable", "@line.cbl", "--spacing", "3"}, {"warning: ", "spacing"}},
    };
    for (const auto& [args, said] : cases) {
        // args[1] is the value of each case's first option, enough to tell the cases apart.
        SCOPED_TRACE(args[1]);
        std::vector<std::string> all = {"--electrodes", "12", "--sqx", "@d.sqx"};
        all.insert(all.end(), args.begin(), args.end());
        // Warnings do not change the exit status.
        ASSERT_EQ(Run(all), kExitOk) << err_.str();
        for (const std::string& text : said)
            EXPECT_NE(err_.str().find(text), std::string::npos) << err_.str();
        EXPECT_TRUE(fs::exists(Path("d.sqx")));
        // Removed so that the next case's existence check sees only its own file.
        fs::remove(Path("d.sqx"));
    }
}

TEST_F(DesignCommand, LaysTheDesignOnACableSet) {
    ASSERT_EQ(Run({"--electrodes", "12", "--target", "50", "--sqx", "@d.sqx", "--spacing", "2.5"}),
              kExitOk)
        << err_.str();
    // With no --name, the report calls the sequence "d", as the file's stem reads.
    EXPECT_NE(out_.str().find("Written: " + Path("d.sqx") + " (d: 12 electrodes, 50 quadripoles)"),
              std::string::npos)
        << out_.str();
    std::unique_ptr<TSequence> s = ReadSqx(Path("d.sqx"));
    EXPECT_EQ(s->ArrayType, atOptimised);
    // --spacing sets the sequence's first spacing value.
    EXPECT_FLOAT_EQ(s->Spacing[0], 2.5f);

    // Two 24-node segments, 48 nodes in all, at spacing 5.
    ASSERT_EQ(RunOrdanixCli({"cable", Path("line.cbl"), "--segment", "S1:1-24:5", "--segment",
                             "S2:25-48:5", "--quiet"},
                            out_, err_),
              kExitOk)
        << err_.str();
    // --first 20 puts the 12 design electrodes on nodes 20 to 31, since 20 + 11 = 31.
    ASSERT_EQ(Run({"--electrodes", "12", "--target", "50", "--sqx", "@c.sqx", "--cable",
                   "@line.cbl", "--first", "20", "--spacing", "5", "--name", "Optimised"}),
              kExitOk)
        << err_.str();
    s = ReadSqx(Path("c.sqx"));
    EXPECT_EQ(s->Title(), "Optimised");
    for (int i = 0; i < s->NbQuadripole; ++i)
        for (int e :
             {s->Quadripoles[i].A, s->Quadripoles[i].B, s->Quadripoles[i].M, s->Quadripoles[i].N}) {
            // Every electrode of every quadripole stays inside 20..31.
            EXPECT_GE(e, 20);
            EXPECT_LE(e, 31);
        }
    // Ten nodes cannot hold 12 electrodes.
    ASSERT_EQ(RunOrdanixCli({"cable", Path("short.cbl"), "--segment", "S1:1-10:5", "--quiet"}, out_,
                            err_),
              kExitOk);
    EXPECT_EQ(Run({"--electrodes", "12", "--target", "50", "--sqx", "@e.sqx", "--cable",
                   "@short.cbl", "--spacing", "5"}),
              kExitUsage);
    EXPECT_NE(err_.str().find("fewer than the 12 of the design"), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), ""); // refused before the design ran
    // The refusal leaves no file behind.
    EXPECT_FALSE(fs::exists(Path("e.sqx")));
}

// A grid design is written in the grid's own numbering, scored alike, and
// laid on the cable as the grid generation lays it: each design electrode
// on the node at its place, on a snake too.
TEST_F(DesignCommand, DesignsAndLaysAGrid) {
    // A 3x4 grid has 12 electrodes, and its lines are 1.5 spacings apart.
    ASSERT_EQ(Run({"--grid", "3x4", "--line-spacing", "1.5", "--target", "30", "--out", "@g.txt"}),
              kExitOk)
        << err_.str();
    const std::string report = out_.str();
    // The report's quality is cut out as in the line design test.
    const std::string quality = report.substr(0, report.find(' ', 9));
    ASSERT_EQ(Read("g.txt", 12).size(), 30u);
    ASSERT_EQ(Run({"--grid", "3x4", "--line-spacing", "1.5", "--score", "@g.txt"}), kExitOk);
    // The same grid and spacing score the written file with the quality the design reported.
    EXPECT_EQ(out_.str(), quality + "\n");
    ASSERT_EQ(Run({"--grid", "3x4", "--score", "@g.txt"}), kExitOk);
    EXPECT_NE(out_.str(), quality + "\n"); // lines 1 a apart make another ground

    for (const bool snake : {false, true}) {
        SCOPED_TRACE(snake ? "snake" : "parallel");
        std::vector<std::string> args = {"--grid",    "3x4", "--line-spacing", "1.5",
                                         "--target",  "30",  "--sqx",          "@g.sqx",
                                         "--spacing", "2"};
        // --snake goes with --sqx; the written positions are expected to be the same either way.
        if (snake) args.push_back("--snake");
        ASSERT_EQ(Run(args), kExitOk) << err_.str();
        const std::unique_ptr<TSequence> s = ReadSqx(Path("g.sqx"));
        EXPECT_EQ(s->ArrayType, atOptimised);
        // The grid's shape is kept in the sequence: 3 and 4.
        EXPECT_EQ(s->GridLineX, 3);
        EXPECT_EQ(s->GridLineY, 4);
        // Comparing against g.txt relies on the same arguments giving the same design again.
        const std::vector<TDesignQuadripole> design = Read("g.txt", 12);
        ASSERT_EQ(s->NbQuadripole, 30);
        for (int i = 0; i < s->NbQuadripole; ++i) {
            const TQuadripole& q = s->Quadripoles[i];
            const TDesignQuadripole& d = design[i];
            const std::pair<int16_t, int> ends[] = {{q.A, d.A}, {q.B, d.B}, {q.M, d.M}, {q.N, d.N}};
            for (const auto& [node, e] : ends) {
                // The design numbers 4 electrodes per line, so e % 4 is the place along a line,
                // times spacing 2. For e = 5, X = 2.
                EXPECT_FLOAT_EQ(s->Electrodes[node].X, 2.0f * float(e % 4)) << i;
                EXPECT_FLOAT_EQ(s->Electrodes[node].Y, 3.0f * float(e / 4)) << i;
            }
        }
    }
}

} // namespace
