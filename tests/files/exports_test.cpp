/*
 * Checks the exports of a sequence against fixed expected output: the key–value description lines,
 * the fixed-size configuration image, preparing the target folder, the spreadsheet text file, the
 * three Dexlan files and the legacy file that gathers several sequences. Most tests start from
 * Line1 and compare whole files or byte images, so a change to any column, separator, line ending
 * or byte offset fails here. File tests write into their own temporary folder, and Entries checks
 * that no file beyond the expected ones appears.
 */
#include "export_test_support.h"
#include "files/exports.h"
#include "files/file_names.h"
#include "files/legacy_sequence.h"
#include "files/text_sequence_reader.h"
#include "model/texts.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using namespace export_test;
using Lines = std::vector<std::string>;

// The line the description example describes: Line1, dipole-dipole, a = 5,
// levels 1 to 3 on the first length only, four electrodes, two quadripoles.
std::unique_ptr<TSequence> Line1() {
    auto s = MakeLine("Line1", 1, 4, 5.0f);
    // The mask 0b111 sets levels 1, 2 and 3 of the first length only, which the description shows
    // as "Level Used ,1,2,3".
    s->LevelMask[0] = 0b111;
    AddQuadripole(*s, 1, 2, 3, 4);
    // A = 0 names the remote electrode, which the spreadsheet and Dexlan tables write as "Rem".
    AddQuadripole(*s, 0, 2, 3, 4);
    return s;
}

// The 21 lines come in a fixed order, each a key, the separator and a value. Values Line1 leaves
// untouched (QMax 0, StackMin 3, StackMax 6, Time 1000, Mode Rho) are what a fresh sequence
// exports. Spacing 1 reads 1 although Spacing[0] is 5, and lengths with no level read 0.
TEST(DescriptionLinesTest, TwentyOneKeyValueLines) {
    auto s = Line1();
    s->Area = 0.1f;
    s->Line = 12.5f;

    EXPECT_EQ(DescriptionLines(*s, ","), (Lines{
                                             "Version,1",
                                             "Name,Line1",
                                             "Area,0.1",
                                             "Line,12.5",
                                             "QMax,0",
                                             "StackMin,3",
                                             "StackMax,6",
                                             "Time,1000",
                                             "Mode,Rho",
                                             "Vmn Range,Vmn =Save energy",
                                             "Array Type,Dipole dipole",
                                             "Spacing 1,1",
                                             "Level Used ,1,2,3",
                                             "Spacing 2,0",
                                             "Level Used ,0",
                                             "Spacing 3,0",
                                             "Level Used ,0",
                                             "GridLineX,0",
                                             "GridLineY,0",
                                             "NbElectrode,4",
                                             "NbQuadripole,2",
                                         }));
}

// Spacings are written relative to the first: Spacing[1] = 10 over Spacing[0] = 5 gives "Spacing
// 2\t2". A level line runs from the lowest to the highest set bit, so 0b1010 lists 2, 3 and 4.
TEST(DescriptionLinesTest, LevelsOfEachLengthAreJoinedByTheSeparator) {
    auto s = Line1();
    s->Mode = 1;
    s->Spacing[1] = 10.0f;
    s->LevelMask[1] = 0b1010; // levels 2 and 4: the gap is listed too

    const Lines lines = DescriptionLines(*s, "\t");

    // The indexes are fixed places in the 21-line layout: 8 is Mode, and 11 to 16 are the three
    // spacing and level pairs.
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[8], "Mode\tRho and Ip");
    EXPECT_EQ(lines[11], "Spacing 1\t1");
    EXPECT_EQ(lines[12], "Level Used \t1\t2\t3");
    EXPECT_EQ(lines[13], "Spacing 2\t2");
    EXPECT_EQ(lines[14], "Level Used \t2\t3\t4");
    EXPECT_EQ(lines[15], "Spacing 3\t0");
    EXPECT_EQ(lines[16], "Level Used \t0");
}

// Each field becomes one byte: QMax 300 keeps its low byte 44 at offset 0, StackMax 10 sits at 1,
// StackMin 258 leaves 2 at 2, Time 500 becomes time code 2 at 3 and VmnRange 11 sits at 4. The
// 40-byte text, its NUL included, starts at offset 12; every other byte but offset 8 is zero.
TEST(ConfigurationImageTest, ByteLayout) {
    auto s = Line1();
    s->QMax = 300; // only the low byte is kept
    s->StackMax = 10;
    s->StackMin = 258;
    s->Time = 500;
    s->VmnRange = 11;
    s->ArrayType = atNone;

    std::vector<std::byte> expected(kConfigurationImageSize, std::byte{0});
    for (auto [offset, value] : {std::pair{0, 44}, {1, 10}, {2, 2}, {3, 2}, {4, 11}, {8, 9}})
        expected[offset] = std::byte(value);
    const char text[] = "Vortan Configuration Created by ORDANIX";
    static_assert(sizeof text == 40);
    std::memcpy(&expected[12], text, sizeof text);

    EXPECT_EQ(ConfigurationImage(*s), expected);
}

// Only 2000, 1000, 500 and 250 have their own codes 0 to 3; any other time, such as 750 or 0, gets
// code 0, the same as 2000.
TEST(ConfigurationImageTest, TimeCodeOfEachInjectionTime) {
    const struct {
        int time;
        int code;
    } cases[] = {{2000, 0}, {1000, 1}, {500, 2}, {250, 3}, {750, 0}, {0, 0}};
    auto s = Line1();
    for (const auto& c : cases) {
        s->Time = c.time;
        EXPECT_EQ(ConfigurationImage(*s)[3], std::byte(c.code)) << c.time;
    }
}

class PrepareExportDirectoryTest : public ::testing::Test {
protected:
    TTempFolder temp_;
    // The parent of a path built inside the temporary folder is that folder itself.
    const fs::path root_ = (temp_ / "here").parent_path();
};

// An existing folder, a new one and a chain two levels deep all succeed silently and exist as
// directories afterwards.
TEST_F(PrepareExportDirectoryTest, MissingFoldersAreCreated) {
    TScriptedMessages messages;
    for (const fs::path& folder : {root_, root_ / "new", root_ / "deeper" / "still"}) {
        EXPECT_TRUE(PrepareExportDirectory(folder, messages)) << folder;
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
    }
    EXPECT_TRUE(messages.shown.empty());
}

// Both failures return false with one message and an empty caption: a regular file at the path
// asks for a new directory, a path running through a regular file reports an error.
TEST_F(PrepareExportDirectoryTest, UnusableFoldersSendTheUserBackToTheChooser) {
    WriteText(root_ / "file", "not a folder");
    const struct {
        fs::path folder;
        std::string kind;
        std::string text;
    } cases[] = {
        {root_ / "file", "tell", "Please create new directory"},
        {root_ / "file" / "below", "error", "Directory Error"},
    };
    for (const auto& c : cases) {
        TScriptedMessages messages;
        EXPECT_FALSE(PrepareExportDirectory(c.folder, messages)) << c.folder;
        ASSERT_EQ(messages.shown.size(), 1u) << c.folder;
        EXPECT_EQ(messages.shown[0].Kind, c.kind) << c.folder;
        EXPECT_EQ(messages.shown[0].Text, c.text) << c.folder;
        EXPECT_EQ(messages.shown[0].Caption, "") << c.folder;
    }
}

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(folder_); }

    TTempFolder temp_;
    // SetUp creates folder_ for every test; root_ is its parent, so tests can check that nothing
    // was written beside it.
    const fs::path folder_ = temp_ / "out";
    const fs::path root_ = folder_.parent_path();
};

// The description lines are followed by an electrode table and a quadripole table, every line
// ending in CRLF. Coordinates have two decimals, each quadripole row has a space before A and two
// spaces after N, and Area 2.0 is written as 2.
TEST_F(ExportTest, SpreadsheetHoldsDescriptionElectrodesAndQuadripoles) {
    auto s = Line1();
    s->Area = 2.0f;

    ASSERT_TRUE(ExportSpreadsheet(*s, folder_, "Line1", "\t"));

    EXPECT_EQ(Entries(folder_), Lines{"Line1.txt"});
    EXPECT_EQ(ReadText(folder_ / "Line1.txt"), "Version\t1\r\n"
                                               "Name\tLine1\r\n"
                                               "Area\t2\r\n"
                                               "Line\t0\r\n"
                                               "QMax\t0\r\n"
                                               "StackMin\t3\r\n"
                                               "StackMax\t6\r\n"
                                               "Time\t1000\r\n"
                                               "Mode\tRho\r\n"
                                               "Vmn Range\tVmn =Save energy\r\n"
                                               "Array Type\tDipole dipole\r\n"
                                               "Spacing 1\t1\r\n"
                                               "Level Used \t1\t2\t3\r\n"
                                               "Spacing 2\t0\r\n"
                                               "Level Used \t0\r\n"
                                               "Spacing 3\t0\r\n"
                                               "Level Used \t0\r\n"
                                               "GridLineX\t0\r\n"
                                               "GridLineY\t0\r\n"
                                               "NbElectrode\t4\r\n"
                                               "NbQuadripole\t2\r\n"
                                               "#\tX\tY\tZ\r\n"
                                               "1\t0.00\t0.00\t0.00\r\n"
                                               "2\t5.00\t0.00\t0.00\r\n"
                                               "3\t10.00\t0.00\t0.00\r\n"
                                               "4\t15.00\t0.00\t0.00\r\n"
                                               "#\tA\tB\tM\tN\r\n"
                                               "1\t 1\t2\t3\t4  \r\n"
                                               "2\t Rem\t2\t3\t4  \r\n");
}

// A second export under the same stem rewrites the file instead of appending, so only the one
// remaining quadripole row ends it.
TEST_F(ExportTest, ExportingAgainReplacesTheFile) {
    auto s = Line1();
    ASSERT_TRUE(ExportSpreadsheet(*s, folder_, "Line1", ","));
    s->NbQuadripole = 1;
    ASSERT_TRUE(ExportSpreadsheet(*s, folder_, "Line1", ","));

    EXPECT_EQ(Entries(folder_), Lines{"Line1.txt"});
    const std::string text = ReadText(folder_ / "Line1.txt");
    EXPECT_NE(text.find("NbQuadripole,1\r\n"), std::string::npos);
    const std::string tail = "#,A,B,M,N\r\n1, 1,2,3,4  \r\n";
    EXPECT_TRUE(text.ends_with(tail)) << text;
}

// A file written with a space separator must read back through the text importer with the same
// quadripoles and electrode X positions.
TEST_F(ExportTest, SpreadsheetFileImportsBack) {
    auto s = Line1();
    ASSERT_TRUE(ExportSpreadsheet(*s, folder_, "Line1", " "));

    auto back = std::make_unique<TSequence>();
    back->SetTitle("Line1");
    const TFileStatus status = ImportTextSequence(folder_ / "Line1.txt", *back);

    ASSERT_TRUE(status) << status.Error();
    ASSERT_EQ(back->NbQuadripole, 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(SameQuadripole(back->Quadripoles[i], s->Quadripoles[i])) << i;
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(back->Electrodes[n].X, s->Electrodes[n].X) << n;
}

// Each name has a slash, backslash or dots that could lead outside the folder; after
// SequenceFileName with no extension, the two exports must create exactly four files in folder_
// and leave nothing but "out" in the root. The folder is rebuilt per name so the count is that
// name's alone.
TEST_F(ExportTest, NamesThatLeadElsewhereStayInTheTargetFolder) {
    for (const char* name : {"a/b", "..", ".", "../escape", "/abs", "sub\\name", "../../x.y"}) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        auto s = Line1();
        s->SetTitle(name);

        const std::string stem = SequenceFileName(name, "");
        ASSERT_TRUE(ExportSpreadsheet(*s, folder_, stem, ",")) << name;
        ASSERT_TRUE(ExportDexlan(*s, folder_, stem)) << name;

        EXPECT_EQ(Entries(folder_).size(), 4u) << name;
        EXPECT_EQ(Entries(root_), Lines{"out"}) << name;
    }
}

// Both tables use three spaces between columns and CRLF endings; the .cfg file is byte for byte
// the configuration image of the same sequence, here with Time 250 and so time code 3.
TEST_F(ExportTest, DexlanWritesQuadripolesCoordinatesAndConfiguration) {
    auto s = Line1();
    s->Time = 250;

    ASSERT_TRUE(ExportDexlan(*s, folder_, "Line1"));

    EXPECT_EQ(Entries(folder_), (Lines{"Line1.cfg", "Line1_Coor.txt", "Line1_Quad.txt"}));
    EXPECT_EQ(ReadText(folder_ / "Line1_Quad.txt"), "#   A   B   M   N\r\n"
                                                    "1    1   2   3   4  \r\n"
                                                    "2    Rem   2   3   4  \r\n");
    EXPECT_EQ(ReadText(folder_ / "Line1_Coor.txt"), "#   X   Y   Z\r\n"
                                                    "1   0.00   0.00   0.00\r\n"
                                                    "2   5.00   0.00   0.00\r\n"
                                                    "3   10.00   0.00   0.00\r\n"
                                                    "4   15.00   0.00   0.00\r\n");
    const std::string cfg = ReadText(folder_ / "Line1.cfg");
    const std::vector<std::byte> image = ConfigurationImage(*s);
    ASSERT_EQ(cfg.size(), kConfigurationImageSize);
    EXPECT_EQ(std::memcmp(cfg.data(), image.data(), image.size()), 0);
}

// "Line1.a" and "Line1.b" both lose their extension and meet at Line1; DistinctFileStems gives the
// second Line1~, and each file's Name line shows it holds the right sequence.
TEST_F(ExportTest, NamesDifferingAfterTheLastDotKeepTheirOwnFiles) {
    auto a = Line1(), b = Line1();
    a->SetTitle("Line1.a");
    b->SetTitle("Line1.b");
    b->NbQuadripole = 1;
    const std::vector<std::string> stems = DistinctFileStems({a->Title(), b->Title()});

    for (size_t i = 0; i < stems.size(); ++i) {
        const TSequence& s = i == 0 ? *a : *b;
        ASSERT_TRUE(ExportSpreadsheet(s, folder_, stems[i], ","));
        ASSERT_TRUE(ExportDexlan(s, folder_, stems[i]));
    }

    EXPECT_EQ(Entries(folder_),
              (Lines{"Line1.cfg", "Line1.txt", "Line1_Coor.txt", "Line1_Quad.txt", "Line1~.cfg",
                     "Line1~.txt", "Line1~_Coor.txt", "Line1~_Quad.txt"}));
    EXPECT_NE(ReadText(folder_ / "Line1.txt").find("Name,Line1.a\r\n"), std::string::npos);
    EXPECT_NE(ReadText(folder_ / "Line1~.txt").find("Name,Line1.b\r\n"), std::string::npos);
}

// With the folder gone no file opens; each error names the first file its export tries, the
// quadripole file for Dexlan.
TEST_F(ExportTest, FailedWriteNamesTheFile) {
    auto s = Line1();
    fs::remove_all(folder_);

    const TFileStatus spreadsheet = ExportSpreadsheet(*s, folder_, "Line1", ",");
    const TFileStatus dexlan = ExportDexlan(*s, folder_, "Line1");

    EXPECT_FALSE(spreadsheet);
    EXPECT_NE(spreadsheet.Error().find("Line1.txt"), std::string::npos) << spreadsheet.Error();
    EXPECT_FALSE(dexlan);
    EXPECT_NE(dexlan.Error().find("Line1_Quad.txt"), std::string::npos) << dexlan.Error();
}

// The quadripole file written before the failing coordinate file stays, and the .cfg file is never
// created, which fixes the order quadripoles, coordinates, configuration.
TEST_F(ExportTest, DexlanStopsAtTheFileThatCannotBeWritten) {
    auto s = Line1();
    // a folder in the place of the coordinate file: it cannot be replaced
    fs::create_directories(folder_ / "Line1_Coor.txt" / "keep");

    const TFileStatus status = ExportDexlan(*s, folder_, "Line1");

    EXPECT_FALSE(status);
    EXPECT_NE(status.Error().find("Line1_Coor.txt"), std::string::npos) << status.Error();
    EXPECT_EQ(Entries(folder_), (Lines{"Line1_Coor.txt", "Line1_Quad.txt"}));
}

class LegacyExportTest : public ::testing::Test {
protected:
    // Each legacy test starts from a template of kLegacyHeaderSize zero bytes whose first 12 bytes
    // hold the marker; without it the export refuses the file.
    void SetUp() override {
        std::string header(kLegacyHeaderSize, '\0');
        header.replace(0, 12, "_DOC_Ordanix");
        WriteText(file_, header);
    }

    // Reads the int16 at byte 159 in the machine's byte order, where the tests expect the total
    // quadripole count.
    static int16_t HeaderQuadripoleCount(const std::string& file) {
        int16_t count = 0;
        std::memcpy(&count, file.data() + 159, sizeof count);
        return count;
    }

    TTempFolder temp_;
    const fs::path file_ = temp_ / "template.seq";
};

// The first sequence replaces the file's contents and later ones are appended, so two passes leave
// 2 + 1 = 3 quadripoles, not 6, in the header and when read back, in sequence order.
TEST_F(LegacyExportTest, FirstSequenceReplacesTheOthersAreAppended) {
    auto first = Line1();
    auto second = Line1();
    second->NbQuadripole = 0;
    AddQuadripole(*second, 4, 3, 2, 1);

    for (int pass = 0; pass < 2; ++pass) // a second export replaces the first
        ASSERT_TRUE(ExportLegacy({first.get(), second.get()}, file_)) << pass;

    EXPECT_EQ(HeaderQuadripoleCount(ReadText(file_)), 3);
    auto back = std::make_unique<TSequence>();
    ASSERT_TRUE(ReadLegacySequence(file_, *back));
    ASSERT_EQ(back->NbQuadripole, 3);
    const TQuadripole expected[] = {first->Quadripoles[0], first->Quadripoles[1],
                                    second->Quadripoles[0]};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back->Quadripoles[i].A, expected[i].A) << i;
        EXPECT_EQ(back->Quadripoles[i].B, expected[i].B) << i;
        EXPECT_EQ(back->Quadripoles[i].M, expected[i].M) << i;
        EXPECT_EQ(back->Quadripoles[i].N, expected[i].N) << i;
    }
}

TEST_F(LegacyExportTest, FileThatIsNoLegacyFileIsLeftAlone) {
    WriteText(file_, std::string(kLegacyHeaderSize, 'x'));
    auto s = Line1();

    EXPECT_FALSE(ExportLegacy({s.get(), s.get()}, file_));
    EXPECT_EQ(ReadText(file_), std::string(kLegacyHeaderSize, 'x'));
}

// The moved line reuses electrode 1 at another X; the export fails, names the file, and leaves
// exactly the template that was read before the call.
TEST_F(LegacyExportTest, ASequenceThatCannotBeWrittenLeavesTheFileAsItWas) {
    auto first = Line1();
    auto moved = Line1(); // the same electrode numbers at other places
    moved->Electrodes[1].X = 100.0f;
    const std::string before = ReadText(file_);

    const TFileStatus status = ExportLegacy({first.get(), moved.get(), first.get()}, file_);

    EXPECT_FALSE(status);
    EXPECT_NE(status.Error().find("template.seq"), std::string::npos) << status.Error();
    EXPECT_EQ(ReadText(file_), before);
}

} // namespace
