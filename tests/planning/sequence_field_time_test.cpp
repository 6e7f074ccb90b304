/*
 * Checks SequenceInjections, which counts the injections a sequence needs on a given number of
 * receiver channels. It also checks the two texts built from that count, and compares the count
 * with what the batch run reports for the same sequence written out as a text file. SequenceOf
 * builds small sequences by hand from electrode quadruples. GeneratedLine builds full generated
 * lines. BatchInjections runs the batch entry point and reads the "injections" number from its
 * JSON output.
 */
#include "batch.h"
#include "files/exports.h"
#include "files/text_sequence_writer.h"
#include "model/generation.h"
#include "model/line_fixture.h"
#include "planning/sequence_field_time.h"
#include "support/temp_folder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace {

// Electrode numbers of one quadripole, kept as int so the case tables stay short; SequenceOf
// narrows each one to int16_t.
struct TQuadSpec {
    int A, B, M, N;
};

// Fills Quadripoles in order, using NbQuadripole as the next free slot, so the count ends equal to
// quads.size() and every entry gets Level 1.
std::unique_ptr<TSequence> SequenceOf(const std::vector<TQuadSpec>& quads) {
    auto s = std::make_unique<TSequence>();
    for (const TQuadSpec& q : quads) {
        TQuadripole& entry = s->Quadripoles[s->NbQuadripole++];
        entry.A = static_cast<int16_t>(q.A);
        entry.B = static_cast<int16_t>(q.B);
        entry.M = static_cast<int16_t>(q.M);
        entry.N = static_cast<int16_t>(q.N);
        entry.Level = 1;
    }
    return s;
}

// Two current dipoles, each with three chained potential dipoles.
const std::vector<TQuadSpec> kDipoleDipole = {{1, 2, 3, 4}, {1, 2, 4, 5}, {1, 2, 5, 6},
                                              {2, 3, 4, 5}, {2, 3, 5, 6}, {2, 3, 6, 7}};
// The remote electrode A (0) with B = 1 and then B = 2, two chained dipoles each.
const std::vector<TQuadSpec> kPoleDipole = {{0, 1, 2, 3}, {0, 1, 3, 4}, {0, 2, 3, 4}, {0, 2, 4, 5}};

// Each case gives a sequence and a channel count, with the grouped count and refusal flag the
// optimizer reaches for them.
TEST(SequenceInjections, GroupsAsTheOptimizerDoes) {
    const struct {
        const char* name;
        std::vector<TQuadSpec> quads;
        int channels;
        int grouped;
        bool ungroupable;
    } cases[] = {
        {"dipole-dipole, one injection per current dipole", kDipoleDipole, 10, 2, false},
        // two lines fill an injection: 2 + 1 per current dipole
        {"dipole-dipole on 2 channels", kDipoleDipole, 2, 4, false},
        {"pole-dipole with the remote electrode as Rem", kPoleDipole, 10, 2, false},
        {"pole-dipole on 2 channels", kPoleDipole, 2, 2, false},
        {"channels beyond the receiver's are its most", kDipoleDipole, 40, 2, false},
        // pole and dipole injections mixed: refused, one per quadripole
        {"mixed injections", {{1, 2, 3, 4}, {0, 2, 3, 4}, {1, 2, 4, 5}}, 10, 3, true},
        {"empty sequence", {}, 10, 0, false},
    };
    for (const auto& c : cases) {
        const auto s = SequenceOf(c.quads);
        const TSequenceInjections injections = SequenceInjections(*s, c.channels);
        // The quadripole total is the input size in every case, whether or not the sequence
        // groups.
        EXPECT_EQ(injections.Quadripoles, static_cast<int>(c.quads.size())) << c.name;
        EXPECT_EQ(injections.Grouped, c.grouped) << c.name;
        EXPECT_EQ(injections.Ungroupable, c.ungroupable) << c.name;
    }
}

TEST(SequenceInjections, TextsShowBothCountsAndTimes) {
    auto s = SequenceOf(kDipoleDipole);
    s->Time = 2000;
    s->StackMin = 3;
    s->StackMax = 6;
    s->Mode = 1;
    // Ten channels, so each current dipole of kDipoleDipole gets a single injection, giving 2.
    const TSequenceInjections injections = SequenceInjections(*s, 10);
    // cycle 8 s: 6 × (0.5 + 24) = 147 s and 6 × 48.5 = 291 s; 2 × 24.5 = 49 s, 2 × 48.5 = 97 s
    EXPECT_EQ(FieldTimeText(injections, {}), "2-5 min on 1 channel, 49-97 s on 10 channels");
    // The 1-channel figure equals the quadripole count (6), and the 10-channel figure equals the
    // number of current dipoles (2).
    EXPECT_EQ(InjectionCountsText(injections), "6 injections on 1 channel, 2 on 10 channels");
    EXPECT_EQ(injections.Acquisition.TimeMs, 2000);
    EXPECT_TRUE(injections.Acquisition.Ip);

    // One dipole and one pole injection together are refused, so both figures stay at one per
    // quadripole and the text adds the reason.
    const auto mixed = SequenceOf({{1, 2, 3, 4}, {0, 2, 3, 4}});
    EXPECT_EQ(InjectionCountsText(SequenceInjections(*mixed, 4)),
              "2 injections on 1 channel, 2 on 4 channels (not groupable: one injection per "
              "quadripole)");
}

// Only the first word of the levels is set; GenerateQuadripoles then fills the fixture's line with
// its readings.
std::unique_ptr<TSequence> GeneratedLine(int arrayType, std::array<float, kLengths> spacing) {
    line_fixture::TLineSpec shape;
    shape.arrayType = arrayType;
    shape.spacing = spacing;
    shape.levels = {0x3FFu, 0u, 0u};
    auto s = line_fixture::MakeLine(shape);
    GenerateQuadripoles(*s, false);
    return s;
}

// What braidor --batch --json reports as "injections".
int BatchInjections(const std::filesystem::path& file, int channels) {
    // The exit status is checked before the output is parsed, so a failed run reports its error
    // stream.
    std::ostringstream out, err;
    const int status = RunBraidorBatch(
        {"--batch", file.string(), "--channels", std::to_string(channels), "--json"}, out, err);
    EXPECT_EQ(status, kBatchFinished) << err.str();
    const std::string json = out.str();
    const std::size_t at = json.find("\"injections\":");
    // -1 cannot equal a real count, so a missing key fails the comparison in the caller.
    if (at == std::string::npos) return -1;
    // 13 is the length of "injections": including both quotes and the colon; std::stoi skips any
    // space after it and stops at the first non-digit.
    return std::stoi(json.substr(at + 13));
}

// Each array type is written out as description, electrode and quadripole sections, and the file
// is run through the batch at 2, 4 and 10 channels.
TEST(SequenceInjections, CountEqualsTheOptimizersOnTheExportedFile) {
    TTempFolder folder;
    const struct {
        const char* name;
        int arrayType;
        std::array<float, kLengths> spacing;
        const char* separator;
        bool groups;
    } cases[] = {
        {"dd", atDipoleDipole, {5, 10, 0}, ",", true},
        {"pd", atPoleDipole, {5, 0, 0}, "\t", true},
        // one potential dipole per current dipole: nothing to chain
        {"ws", atWennerSchlumberger, {5, 0, 0}, " ", false},
        {"wenner", atWenner, {5, 0, 0}, ",", false},
    };
    for (const auto& c : cases) {
        const auto s = GeneratedLine(c.arrayType, c.spacing);
        // More than 20 quadripoles makes sure the line is long enough for grouping to show.
        ASSERT_GT(s->NbQuadripole, 20) << c.name;
        std::vector<std::string> lines = DescriptionLines(*s, c.separator);
        for (const auto& section :
             {ElectrodeLines(*s, c.separator), QuadripoleLines(*s, c.separator)})
            lines.insert(lines.end(), section.begin(), section.end());
        const std::filesystem::path file = folder.Path() / (std::string(c.name) + ".txt");
        // Binary mode keeps the joined lines byte for byte, with no newline translation.
        std::ofstream(file, std::ios::binary) << JoinLines(lines);
        for (int channels : {2, 4, 10}) {
            const TSequenceInjections injections = SequenceInjections(*s, channels);
            EXPECT_FALSE(injections.Ungroupable) << c.name;
            // Dipole-dipole and pole-dipole lines group into fewer injections than quadripoles,
            // while the Wenner-type lines stay at one each.
            EXPECT_EQ(injections.Grouped < injections.Quadripoles, c.groups) << c.name;
            EXPECT_EQ(injections.Grouped, BatchInjections(file, channels))
                << c.name << " on " << channels;
        }
    }
}

} // namespace
