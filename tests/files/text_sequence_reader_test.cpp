/*
 * Checks that text sequence import reads the two sections a spreadsheet export or a hand-written
 * file carries: an electrode section titled with #, X, Y and Z, and a quadripole section titled
 * with #, A, B, M and N. The parameterised suites build whole files from the writer's own
 * ElectrodeLines and QuadripoleLines, under each separator, line end and section order. Other
 * suites feed ImportTextSequence single quadripole lines or whole broken files. Each test compares
 * the sequence that gets filled with the status text, line and section flag that come back.
 * ReadTextSequence is tested on its own with line lists that are already split, and it counts
 * lines within each list rather than within a file.
 */
#include "files/text_sequence_reader.h"
#include "files/text_sequence_writer.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Binary mode writes the line ends exactly as given, so the \r, \n and \r\n layouts reach the
// reader unchanged on every platform.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Each line, the last one included, is followed by lineEnd, so {"a", "b"} with "\r\n" gives
// "a\r\nb\r\n".
std::string Joined(const Lines& lines, const std::string& lineEnd) {
    std::string text;
    for (const std::string& line : lines)
        text += line + lineEnd;
    return text;
}

// Lines a spreadsheet export puts before the two sections.
Lines DescriptionBlock(const TSequence& s, const std::string& sep) {
    return {"Version" + sep + "1",
            "Name" + sep + s.Title(),
            "Area" + sep + "0",
            "Mode" + sep + "Rho and Ip",
            "Vmn Range" + sep + "Vmn =Save energy",
            "Array Type" + sep + "Mixed",
            "Spacing 1" + sep + "1",
            "Level Used " + sep + "1" + sep + "2",
            "GridLineX" + sep + "0",
            "GridLineY" + sep + "0",
            "NbQuadripole" + sep + std::to_string(s.NbQuadripole)};
}

// Twelve active electrodes 2.5 apart with an elevation, a thirteenth one
// skipped, and quadripoles of several kinds, remote electrodes included.
std::unique_ptr<TSequence> SurveyLine(const std::string& title) {
    auto s = std::make_unique<TSequence>();
    s->SetTitle(title);
    // X runs 0, 2.5, ..., 30 and Z runs 100.5 to 106.5, so every coordinate must come back
    // exactly, including those of the skipped slot 13.
    for (int n = 1; n <= 13; ++n)
        s->Electrodes[n] = {n == 13 ? ekSkipped : ekActive, static_cast<int16_t>(n),
                            2.5f * float(n - 1), 10.25f, 100.0f + 0.5f * float(n)};
    // Electrode 0 stands for the remote electrode. The fourth quadripole (index 3) spans 1, 3, 5
    // and 7, two electrodes apart, which is why the import test expects a second spacing of 5.0
    // and a SpacingIndex of 1 for it.
    const TQuadripole quadripoles[] = {
        {1, 2, 3, 4, 0, 1, -1}, {2, 3, 4, 5, 0, 1, -1},   {0, 5, 6, 7, 0, 1, -1},
        {1, 3, 5, 7, 1, 1, -1}, {8, 9, 10, 11, 0, 1, -1}, {10, 11, 0, 12, 0, 1, -1},
    };
    // Post-increment stores each quadripole at the current count, which leaves NbQuadripole at 6.
    for (const TQuadripole& q : quadripoles)
        s->Quadripoles[s->NbQuadripole++] = q;
    return s;
}

// One export layout: the separator between fields, the line end after each line, and whether the
// quadripole section comes before the electrode one. The name becomes the test's suffix.
struct TLayoutCase {
    const char* name;
    std::string separator;
    std::string lineEnd;
    bool quadripolesFirst;
};

class SpreadsheetImportTest : public ::testing::TestWithParam<TLayoutCase> {
protected:
    // Builds the text in the order description, electrodes, quadripoles, swapping the last two
    // when asked, so the reader must find each section by its title line rather than by its
    // position.
    std::string ExportText(const TSequence& s) const {
        const TLayoutCase& c = GetParam();
        Lines lines = DescriptionBlock(s, c.separator);
        Lines first = ElectrodeLines(s, c.separator);
        Lines second = QuadripoleLines(s, c.separator);
        if (c.quadripolesFirst) std::swap(first, second);
        lines.insert(lines.end(), first.begin(), first.end());
        lines.insert(lines.end(), second.begin(), second.end());
        return Joined(lines, c.lineEnd);
    }

    TTempFolder folder_;
};

TEST_P(SpreadsheetImportTest, KeepsQuadripolesAndCoordinates) {
    const auto original = SurveyLine("Line1");
    const std::filesystem::path path = folder_ / "Line1.txt";
    WriteText(path, ExportText(*original));

    auto s = std::make_unique<TSequence>();
    const TFileStatus status = ImportTextSequence(path, *s);
    ASSERT_TRUE(status) << status.Error();

    // Quadripoles must come back in file order with the same A, B, M and N, with 0 still standing
    // for the remote electrode.
    ASSERT_EQ(s->NbQuadripole, original->NbQuadripole);
    for (int i = 0; i < s->NbQuadripole; ++i) {
        const TQuadripole& q = s->Quadripoles[i];
        const TQuadripole& o = original->Quadripoles[i];
        EXPECT_EQ((std::vector<int>{q.A, q.B, q.M, q.N}), (std::vector<int>{o.A, o.B, o.M, o.N}))
            << "quadripole " << i;
    }
    // Thirteen electrodes are expected, the skipped 13th included, each with its kind and
    // coordinates unchanged.
    EXPECT_EQ(s->NbElectrode, 13);
    for (int n = 1; n <= 13; ++n) {
        const TElectrode& e = s->Electrodes[n];
        const TElectrode& o = original->Electrodes[n];
        EXPECT_EQ(e.Kind, o.Kind) << n;
        EXPECT_EQ(e.X, o.X) << n;
        EXPECT_EQ(e.Y, o.Y) << n;
        EXPECT_EQ(e.Z, o.Z) << n;
    }
    // Expected spacings: 2.5 between neighbours, and 5.0 for quadripole 3, whose electrodes 1 and
    // 3 lie 5 apart.
    EXPECT_FLOAT_EQ(s->Spacing[0], 2.5f);
    EXPECT_FLOAT_EQ(s->Spacing[1], 5.0f);
    EXPECT_EQ(s->Quadripoles[3].SpacingIndex, 1);
}

// The description of a sequence titled with X, Y and Z looks like a
// coordinate title without its "#".
TEST_P(SpreadsheetImportTest, TitleWithXYZIsTakenForACoordinateTitle) {
    const std::filesystem::path path = folder_ / "XYZ.txt";
    WriteText(path, ExportText(*SurveyLine("XYZ grid")));

    auto s = std::make_unique<TSequence>();
    const TFileStatus status = ImportTextSequence(path, *s);
    EXPECT_EQ(status.Error(), path.string() + ": line 2: Coordinate file error: the first line " +
                                  "holding X, Y and Z has no \"#\"");
    // IsSectionError marks this as one of the section messages rather than an error in a data
    // line.
    EXPECT_TRUE(IsSectionError(status));
}

// Each layout runs both tests above; the CarriageReturnOnly case checks that a lone \r counts as a
// line end.
INSTANTIATE_TEST_SUITE_P(Layouts, SpreadsheetImportTest,
                         ::testing::Values(TLayoutCase{"Comma", ",", "\r\n", false},
                                           TLayoutCase{"Space", " ", "\r\n", false},
                                           TLayoutCase{"Tab", "\t", "\r\n", false},
                                           TLayoutCase{"ThreeSpaces", "   ", "\r\n", false},
                                           TLayoutCase{"LineFeedOnly", ",", "\n", false},
                                           TLayoutCase{"CarriageReturnOnly", ",", "\r", false},
                                           TLayoutCase{"QuadripolesFirst", ",", "\r\n", true}),
                         [](const auto& info) { return info.param.name; });

class TextImportTest : public ::testing::Test {
protected:
    // Writes the lines with \r\n ends to Import.txt and imports them into s_; each call overwrites
    // the same file.
    TFileStatus Import(const Lines& lines) {
        const std::filesystem::path path = folder_ / "Import.txt";
        WriteText(path, Joined(lines, "\r\n"));
        return ImportTextSequence(path, *s_);
    }

    // Electrodes 1 to 4 lie one unit apart, so a quadripole naming 1 to 4 is held and one naming 5
    // is not.
    const Lines coordinates_ = {"#,X,Y,Z", "1,0.00,0.00,0.00", "2,1.00,0.00,0.00",
                                "3,2.00,0.00,0.00", "4,3.00,0.00,0.00"};
    TTempFolder folder_;
    std::unique_ptr<TSequence> s_ = std::make_unique<TSequence>();
};

// A quadripole line between two good ones: it is kept, it ends the section
// (the last line is then left out) or it is an error naming line 8 and
// nothing is read.
enum class TLineOutcome { Kept, EndsSection, Error };

struct TDataLineCase {
    const char* name;
    std::string line;
    TLineOutcome outcome;
    std::vector<int> abmn;  // Kept: the quadripole read
    std::string error = {}; // Error: the problem after "FILE: line 8: "
};

class QuadripoleSectionTest : public TextImportTest,
                              public ::testing::WithParamInterface<TDataLineCase> {};

TEST_P(QuadripoleSectionTest, KeepsEndsOrRefuses) {
    const TDataLineCase& c = GetParam();
    Lines lines = coordinates_;
    lines.insert(lines.end(), {"#,A,B,M,N", "1, 1,2,3,4  ", c.line, "3, 4,3,2,1  "});
    const TFileStatus status = Import(lines);
    if (c.outcome == TLineOutcome::Error) {
        EXPECT_EQ(status.Error(), (folder_ / "Import.txt").string() + ": line 8: " + c.error);
        EXPECT_EQ(status.Line(), 8);
        EXPECT_EQ(s_->NbQuadripole, 0);
        return;
    }
    ASSERT_TRUE(status) << status.Error();
    ASSERT_EQ(s_->NbQuadripole, c.outcome == TLineOutcome::Kept ? 3 : 1);
    if (c.outcome == TLineOutcome::EndsSection) return;
    // Index 1 is the line under test; index 2 checks that the line after it was still read.
    const TQuadripole& q = s_->Quadripoles[1];
    EXPECT_EQ((std::vector<int>{q.A, q.B, q.M, q.N}), c.abmn);
    EXPECT_EQ(s_->Quadripoles[2].A, 4);
}

constexpr TLineOutcome kKept = TLineOutcome::Kept;
constexpr TLineOutcome kEnds = TLineOutcome::EndsSection;
constexpr TLineOutcome kError = TLineOutcome::Error;

INSTANTIATE_TEST_SUITE_P(
    Lines, QuadripoleSectionTest,
    ::testing::Values(
        TDataLineCase{"Tabs", "2\t1\t2\t3\t4", kKept, {1, 2, 3, 4}},
        TDataLineCase{"Spaces", "2    4  3   2 1", kKept, {4, 3, 2, 1}},
        TDataLineCase{"RemIsZero", "2, Rem,2,3,4  ", kKept, {0, 2, 3, 4}},
        TDataLineCase{"WordWithIIsZero", "2,I,2,3,R4", kKept, {0, 2, 3, 0}},
        TDataLineCase{"ExtraFields", "2,1,2,3,4,x,y", kKept, {1, 2, 3, 4}},
        TDataLineCase{"Semicolons", "2;1;2;3;4", kEnds, {}},
        TDataLineCase{"FourFields", "2,1,2,3", kEnds, {}}, TDataLineCase{"Empty", "", kEnds, {}},
        TDataLineCase{"TextLine", "End of the sequence, 2 lines", kEnds, {}},
        TDataLineCase{"Title", "#,X,Y,Z", kEnds, {}},
        TDataLineCase{"MisspeltElectrode",
                      "2, 1,2,x7,8",
                      kError,
                      {},
                      "\"x7\" does not read as an electrode number"},
        TDataLineCase{
            "Decimal", "2,1,2.5,3,4", kError, {}, "\"2.5\" does not read as an electrode number"},
        TDataLineCase{"TooLarge",
                      "2,1,2,3,9999999",
                      kError,
                      {},
                      "\"9999999\" does not read as an electrode number"},
        TDataLineCase{"DecimalQuadripoleNumber",
                      "2.5,1,2,3,4",
                      kError,
                      {},
                      "\"2.5\" does not read as a quadripole number"},
        TDataLineCase{"StrayByteIsShownEscaped",
                      "2,1,x\xFF,3,4",
                      kError,
                      {},
                      "\"x\\xFF\" does not read as an electrode number"},
        TDataLineCase{
            "ElectrodeNotInTheSection",
            "2,1,2,3,5",
            kError,
            {},
            "the quadripole names electrode 5, which the electrode section does not hold"},
        TDataLineCase{"NegativeElectrode",
                      "2,-4,2,3,4",
                      kError,
                      {},
                      "the quadripole names electrode -4, which the electrode section does not "
                      "hold"},
        TDataLineCase{"ElectrodeBeyondTheTable",
                      "2,1,2,3,9999998",
                      kError,
                      {},
                      "the quadripole names electrode 9999998, which the electrode section does "
                      "not hold"}),
    [](const auto& info) { return info.param.name; });

// Files without one of the sections, or with nothing in it: the window
// shows these as the two section messages, so each carries its text.
struct TMissingSectionCase {
    const char* name;
    std::string text;
    std::string error; // after "FILE: "
};

class MissingSectionTest : public TextImportTest,
                           public ::testing::WithParamInterface<TMissingSectionCase> {};

// The message is compared whole after the file name, and IsSectionError must flag each case.
TEST_P(MissingSectionTest, SaysWhichIsMissing) {
    const std::filesystem::path path = folder_ / "Import.txt";
    WriteText(path, GetParam().text);
    const TFileStatus status = ImportTextSequence(path, *s_);
    EXPECT_EQ(status.Error(), path.string() + ": " + GetParam().error);
    EXPECT_TRUE(IsSectionError(status));
}

INSTANTIATE_TEST_SUITE_P(
    Files, MissingSectionTest,
    ::testing::Values(
        TMissingSectionCase{
            "Empty", "",
            "Quadripole file error: no quadripole section (no line holds #, A, B, M and N)"},
        TMissingSectionCase{
            "OnlyElectrodes", "#,X,Y,Z\r\n1,0,0,0\r\n1,1,2,3,4\r\n",
            "Quadripole file error: no quadripole section (no line holds #, A, B, M and N)"},
        TMissingSectionCase{
            "OnlyQuadripoles", "#,A,B,M,N\r\n1,1,2,3,4\r\n2,0,5,6,7\r\n",
            "Coordinate file error: no electrode section (no line holds #, X, Y and Z)"},
        TMissingSectionCase{"TitleWithoutQuadripoles",
                            "#,X,Y,Z\r\n1,0,0,0\r\n#,A,B,M,N\r\n\r\n1,1,1,1,1\r\n",
                            "Quadripole file error: no quadripole follows the title on line 3"},
        TMissingSectionCase{"Bytes", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR#ABMN\xFF\0XYZ", 26),
                            "Quadripole file error: no quadripole follows the title on line 4"}),
    [](const auto& info) { return info.param.name; });

// The quadripole section may come first here. Electrodes 1, 2 and 1999 are read, then the 2000
// line ends the section, so the electrode 3 line after it is left out and slot 3 is expected to
// keep X 0. Spacing 1.5 is the distance from electrode 1 to electrode 2.
TEST_F(TextImportTest, CoordinateSectionEndsAtTheFirstLineThatIsNoElectrode) {
    const TFileStatus status =
        Import({"#,A,B,M,N", "1,1,2,1999,0", "#,X,Y,Z", "1,0.00,0.00,0.00", "2,1.50,0.00,0.00",
                "1999,9.00,0.00,0.00", "2000,9.00,0.00,0.00", "3,3.00,0.00,0.00"});
    ASSERT_TRUE(status) << status.Error();

    EXPECT_EQ(s_->NbElectrode, 3);
    EXPECT_EQ(s_->LastElectrode, 1999);
    EXPECT_EQ(s_->Electrodes[3].X, 0.0f);
    EXPECT_FLOAT_EQ(s_->Spacing[0], 1.5f);
}

// Numbers 0 and below pass the section's test but have no electrode slot.
TEST_F(TextImportTest, CoordinatesBelowOneAreSkipped) {
    // The 0 and -3 lines are skipped rather than refused. Slot 0 is expected to stay remote at
    // 999999, untouched by the "0,5.00,..." line, and the two electrodes that remain lie 2 apart.
    const TFileStatus status =
        Import({"#,X,Y,Z", "0,5.00,5.00,5.00", "-3,5.00,5.00,5.00", "1,0.00,0.00,0.00",
                "2,2.00,0.00,0.00", "#,A,B,M,N", "1,0,1,2,0"});
    ASSERT_TRUE(status) << status.Error();

    EXPECT_EQ(s_->NbElectrode, 2);
    EXPECT_EQ(s_->FirstElectrode, 1);
    EXPECT_EQ(s_->Electrodes[0].Kind, ekRemote);
    EXPECT_EQ(s_->Electrodes[0].X, 999999.0f);
    EXPECT_FLOAT_EQ(s_->Spacing[0], 2);
}

TEST_F(TextImportTest, MalformedCoordinateNamesTheFileLine) {
    const TFileStatus status = Import({"Version,1", "Name,L", "#,X,Y,Z", "1,0.00,0.00,0.00",
                                       "2,1.00,1.2.3,0.00", "#,A,B,M,N", "1,1,2,1,2"});

    ASSERT_FALSE(status);
    EXPECT_EQ(status.Line(), 5);
    EXPECT_EQ(status.Error(),
              (folder_ / "Import.txt").string() + ": line 5: \"1.2.3\" is not a valid number");
}

TEST_F(TextImportTest, CoordinateBeyondFloatIsMalformed) {
    const TFileStatus status = Import({"#,X,Y,Z", "1,0.00,0.00,1e39", "#,A,B,M,N", "1,1,1,1,1"});
    EXPECT_EQ(status.Line(), 2);
}

// More quadripoles than the table would be cut short: refused instead.
TEST_F(TextImportTest, MoreQuadripolesThanTheTableAreRefused) {
    Lines lines = coordinates_;
    lines.push_back("#,A,B,M,N");
    for (int i = 1; i <= kMaxQuadripoles; ++i)
        lines.push_back(std::to_string(i) + ", 1,2,3,4  ");
    // Exactly kMaxQuadripoles quadripoles, 16000 as the message below shows, still import.
    ASSERT_TRUE(Import(lines));
    EXPECT_EQ(s_->NbQuadripole, kMaxQuadripoles);

    lines.push_back("16001, 1,2,3,4  ");
    // A fresh sequence is used, so the zero count after the failure shows that this import kept
    // nothing.
    s_ = std::make_unique<TSequence>();
    const TFileStatus status = Import(lines);
    EXPECT_EQ(status.Error(), (folder_ / "Import.txt").string() +
                                  ": line 16007: a sequence holds at most 16000 quadripoles");
    EXPECT_EQ(s_->NbQuadripole, 0);
}

TEST_F(TextImportTest, MissingFileIsNamed) {
    const std::filesystem::path path = folder_ / "absent.txt";
    const TFileStatus status = ImportTextSequence(path, *s_);
    ASSERT_FALSE(status);
    // Only the presence of the path is checked; the rest of the wording is left open.
    EXPECT_NE(status.Error().find(path.string()), std::string::npos) << status.Error();
}

TEST(ReadTextSequenceTest, CountsLinesWithinTheList) {
    auto s = std::make_unique<TSequence>();
    // The arguments are quadripole lines first, then coordinate lines. The bad "x" is on the
    // second coordinate line, and the message has no file prefix.
    const TFileStatus status =
        ReadTextSequence(*s, {"1,1,2,3,4"}, {"1,0.00,0.00,0.00", "2,1.00,0.00,x"});
    EXPECT_EQ(status.Line(), 2);
    EXPECT_EQ(status.Error(), "line 2: \"x\" is not a valid number");
}

TEST(ReadTextSequenceTest, RefusesAQuadripoleNamingAnElectrodeOfNoLine) {
    auto s = std::make_unique<TSequence>();
    const TFileStatus status = ReadTextSequence(*s, {"1,1,2,3,4", "2,1,2,3,5"},
                                                {"1,0,0,0", "2,1,0,0", "3,2,0,0", "4,3,0,0"});
    EXPECT_EQ(
        status.Error(),
        "line 2: the quadripole names electrode 5, which the electrode section does not hold");
}

TEST(ReadTextSequenceTest, BuildsFromPreparedLines) {
    auto s = std::make_unique<TSequence>();
    // Rem reads as 0, and spacing 4 is the step between neighbouring electrodes. No array type is
    // expected, which shows as atNone.
    ASSERT_TRUE(ReadTextSequence(
        *s, {"1,Rem,2,3,4", "2,1,2,3,4"},
        {"1,0.00,0.00,0.00", "2,4.00,0.00,0.00", "3,8.00,0.00,0.00", "4,12.00,0.00,0.00"}));
    EXPECT_EQ(s->NbQuadripole, 2);
    EXPECT_EQ(s->Quadripoles[0].A, 0);
    EXPECT_FLOAT_EQ(s->Spacing[0], 4);
    EXPECT_EQ(s->ArrayType, atNone);
}

} // namespace
