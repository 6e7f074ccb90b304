/*
 * Tests TSequenceSet, a named collection of sequences, and the functions that open, save, save-as
 * and import it. A saved set is a directory holding one .sqx sequence image per record plus
 * Comment.Txt. Each test works in its own folder under the test temporary directory, and
 * TScriptedMessages records each message the code would show, with its kind and text. The tests
 * pin down the naming rules: names are unique ignoring case, clashes get "~" appended, names stop
 * at 32 characters, and file names are derived from record names.
 */
#include "common/file_io.h"
#include "files/sequence_file.h"
#include "files/sequence_set.h"
#include "support/file_contents.h"
#include "support/file_size_limit.h"
#include "support/scripted_messages.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace fs = std::filesystem;

namespace {

// The area gives otherwise equal records different bytes, so a byte comparison can tell them
// apart.
std::unique_ptr<TSequence> Sequence(const std::string& name, float area = 0) {
    auto s = std::make_unique<TSequence>();
    s->SetTitle(name);
    s->Area = area;
    return s;
}

// Every file of a folder with its contents.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // Keyed by file name, so two snapshots compare equal whatever order the directory is listed
    // in.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadText(entry.path());
    return files;
}

class SequenceSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A folder named after the test, removed first so leftovers from an earlier run cannot
        // affect it.
        root_ = fs::path(::testing::TempDir()) / ("set_" + std::string(info->name()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Areas 1, 2, 3… in the order given, so each record in the set differs from the others.
    TSequenceSet SetOf(std::initializer_list<const char*> names) {
        TSequenceSet set;
        float area = 1;
        for (const char* name : names)
            set.Add(Sequence(name, area++), name);
        return set;
    }

    fs::path root_;
    TScriptedMessages messages_;
};

// "LINE" clashes with "Line" and becomes "LINE~". "line" clashes with "Line", then as "line~" with
// "LINE~", so it ends as "line~~". IndexOf also ignores case: "line~" finds "LINE~" at 1.
TEST_F(SequenceSetTest, AddMakesNamesUniqueIgnoringCase) {
    TSequenceSet set;
    EXPECT_TRUE(set.Add(Sequence("x"), "Line"));
    EXPECT_TRUE(set.Add(Sequence("x"), "LINE"));
    EXPECT_TRUE(set.Add(Sequence("x"), "line"));
    EXPECT_EQ(set.Names(), (std::vector<std::string>{"Line", "LINE~", "line~~"}));
    EXPECT_TRUE(set.Modified);
    EXPECT_EQ(set.IndexOf("line~"), 1);
}

TEST_F(SequenceSetTest, AClashAt32CharactersDropsTheRecord) {
    TSequenceSet set;
    const std::string name31(31, 'a');
    ASSERT_TRUE(set.Add(Sequence("x"), name31));
    // 31 characters still take a "~", but a 32nd is not stored: that clash
    // ends the adding.
    EXPECT_FALSE(set.Add(Sequence("x"), name31));
    // A 32-character name clashes with what it would be stored as.
    EXPECT_FALSE(set.Add(Sequence("x"), name31 + "b"));
    EXPECT_EQ(set.Count(), 1);
}

// The comment is written one line per entry with CRLF endings, empty lines included. Records are
// matched by title, since opening need not give the set's order.
TEST_F(SequenceSetTest, SaveThenOpenGivesBackEveryRecordAndTheComment) {
    TSequenceSet set = SetOf({"B", "A", "C"});
    set.Comment = {"first line", "", "third"};
    set.Directory = root_;
    ASSERT_TRUE(SaveSet(set, messages_));
    EXPECT_FALSE(set.Modified);
    EXPECT_EQ(ReadText(root_ / "Comment.Txt"), "first line\r\n\r\nthird\r\n");

    TSequenceSet opened;
    ASSERT_TRUE(OpenSet(opened, root_, messages_));
    ASSERT_EQ(opened.Count(), 3);
    EXPECT_EQ(opened.Comment, set.Comment);
    for (int i = 0; i < set.Count(); ++i) {
        const int j = opened.IndexOf(set.At(i).Title());
        ASSERT_GE(j, 0);
        EXPECT_EQ(0, std::memcmp(&opened.At(j), &set.At(i), sizeof(TSequence)));
    }
    EXPECT_TRUE(messages_.shown.empty());
}

// A.sqx through E.sqx are there before the save. The save leaves only the set's A, X and Y images,
// replaces Comment.Txt (empty here) and does not touch the other file or the subfolder.
TEST_F(SequenceSetTest, SavingReplacesTheSetsOwnFilesAndLeavesOthersAlone) {
    for (const char* old : {"A", "B", "C", "D", "E"})
        ASSERT_TRUE(WriteSequenceFile(root_ / (std::string(old) + ".sqx"), *Sequence(old)));
    WriteText(root_ / "notes.doc", "keep me");
    fs::create_directory(root_ / "sub");
    TSequenceSet set = SetOf({"A", "X", "Y"});
    set.Directory = root_;
    ASSERT_TRUE(SaveSet(set, messages_));

    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(root_))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"A.sqx", "Comment.Txt", "X.sqx", "Y.sqx",
                                               "notes.doc", "sub"}));
    EXPECT_EQ(ReadText(root_ / "notes.doc"), "keep me");
    EXPECT_EQ(ReadText(root_ / "Comment.Txt"), "");
}

// The 1000-byte limit lets Comment.Txt be written but not a sequence image. The failed save must
// restore the folder exactly, keep Modified set and show one error.
TEST_F(SequenceSetTest, AFailedSaveLeavesThePreviousSetOnDisk) {
    TSequenceSet previous = SetOf({"A", "B"});
    previous.Comment = {"old"};
    previous.Directory = root_;
    ASSERT_TRUE(SaveSet(previous, messages_));
    const auto before = Snapshot(root_);

    TSequenceSet changed = SetOf({"A", "C"});
    changed.Comment = {"new"};
    changed.Directory = root_;
    changed.Modified = true;
    TFileStatus status;
    {
        // The comment fits, a sequence image does not.
        TFileSizeLimit limit(1000);
        status = SaveSet(changed, messages_);
    }
    EXPECT_FALSE(status);
    EXPECT_NE(status.Error().find(root_.string()), std::string::npos) << status.Error();
    EXPECT_TRUE(changed.Modified);
    EXPECT_EQ(Snapshot(root_), before) << "no file replaced, removed or left behind";
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].Kind, "error");
}

// "L1.a" and "L1.b" both lose what follows their last dot and want "L1". Clashes then take "~"
// ignoring case, so "l1~" meets "L1~" and becomes "l1~~", and "L1" goes on to "L1~~~".
TEST_F(SequenceSetTest, NamesDifferingAfterTheirLastDotGetFilesOfTheirOwn) {
    TSequenceSet set = SetOf({"L1.a", "L1.b", "l1~", "L1"});
    EXPECT_EQ(SetFileNames(set),
              (std::vector<std::string>{"L1.sqx", "L1~.sqx", "l1~~.sqx", "L1~~~.sqx"}));
    set.Directory = root_;
    ASSERT_TRUE(SaveSet(set, messages_));
    TSequenceSet opened;
    ASSERT_TRUE(OpenSet(opened, root_, messages_));
    EXPECT_EQ(opened.Count(), 4);
    for (const char* name : {"L1.a", "L1.b", "l1~", "L1"})
        EXPECT_GE(opened.IndexOf(name), 0) << name;
}

// Names with dots, slashes and backslashes still give files inside the set folder. root_ holds
// nothing but that folder, and opening gives every name back.
TEST_F(SequenceSetTest, NamesThatCouldLeaveTheFolderAreSavedInsideIt) {
    const fs::path folder = root_ / "set";
    fs::create_directory(folder);
    TSequenceSet set = SetOf({"../outside", "..", ".", "a/b\\c"});
    set.Directory = folder;
    ASSERT_TRUE(SaveSet(set, messages_));
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1)
        << "nothing beside the set folder";
    TSequenceSet opened;
    ASSERT_TRUE(OpenSet(opened, folder, messages_));
    EXPECT_EQ(opened.Count(), 4);
    for (const char* name : {"../outside", "..", ".", "a/b\\c"})
        EXPECT_GE(opened.IndexOf(name), 0) << name;
}

// Opening replaces the old comment even when no Comment.Txt exists, and records the folder as the
// set's directory.
TEST_F(SequenceSetTest, OpeningADirectoryWithoutCommentStillLoadsTheSequences) {
    ASSERT_TRUE(WriteSequenceFile(root_ / "A.sqx", *Sequence("A")));
    TSequenceSet set;
    set.Comment = {"left from before"};
    ASSERT_TRUE(OpenSet(set, root_, messages_));
    EXPECT_TRUE(set.Comment.empty());
    EXPECT_EQ(set.Names(), std::vector<std::string>{"A"});
    EXPECT_EQ(set.Directory, root_);
}

// Two files holding the title "A" open as "A" and "A~", and the renaming alone does not mark the
// set modified.
TEST_F(SequenceSetTest, OpeningTwoFilesOfOneNameListsTheSecondWithATilde) {
    ASSERT_TRUE(WriteSequenceFile(root_ / "A.sqx", *Sequence("A")));
    ASSERT_TRUE(WriteSequenceFile(root_ / "B.sqx", *Sequence("A")));
    TSequenceSet set;
    ASSERT_TRUE(OpenSet(set, root_, messages_));
    EXPECT_EQ(set.Names(), (std::vector<std::string>{"A", "A~"}));
    EXPECT_FALSE(set.Modified);
}

// The files open in name order: A before the cut-short B.
TEST_F(SequenceSetTest, ACutShortSequenceFileStopsTheOpeningNamingIt) {
    // A 1500-byte B.sqx stops the opening. A, read before it, stays in the set, and one message
    // names B.sqx with the size reason.
    ASSERT_TRUE(WriteSequenceFile(root_ / "A.sqx", *Sequence("A")));
    auto s = Sequence("Short");
    WriteText(root_ / "B.sqx", std::string(reinterpret_cast<const char*>(s.get()), 1500));
    TSequenceSet set;
    EXPECT_FALSE(OpenSet(set, root_, messages_));
    EXPECT_EQ(set.Names(), std::vector<std::string>{"A"});
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].Text,
              (root_ / "B.sqx").string() +
                  ": not a sequence image (1500 bytes instead of 225608 bytes)");
}

// An existing folder gets "tell" and a folder whose parent is missing gets "error". Both return
// ChooseAgain and leave Directory empty; a new folder under root_ is made and saved into.
TEST_F(SequenceSetTest, SaveAsRefusesAFolderThatExistsOrCannotBeMade) {
    TSequenceSet set = SetOf({"A"});
    EXPECT_EQ(SaveSetAs(set, root_, messages_), TSaveAsOutcome::ChooseAgain);
    EXPECT_EQ(SaveSetAs(set, root_ / "missing" / "new", messages_), TSaveAsOutcome::ChooseAgain);
    ASSERT_EQ(messages_.shown.size(), 2u);
    EXPECT_EQ(messages_.shown[0].Kind, "tell");
    EXPECT_EQ(messages_.shown[0].Text, "Please create new directory");
    EXPECT_EQ(messages_.shown[1].Kind, "error");
    EXPECT_EQ(messages_.shown[1].Text, "Directory Error");
    EXPECT_TRUE(set.Directory.empty());

    EXPECT_EQ(SaveSetAs(set, root_ / "new", messages_), TSaveAsOutcome::Saved);
    EXPECT_EQ(set.Directory, root_ / "new");
    EXPECT_FALSE(set.Modified);
    EXPECT_TRUE(fs::exists(root_ / "new" / "A.sqx"));
}

// The imported title "A" clashes with "a" ignoring case and is added as "A~", keeping its area 7.
// A file with an unknown extension is passed over, with success and nothing added.
TEST_F(SequenceSetTest, ImportingASequenceImageAddsItUnderAUniqueName) {
    ASSERT_TRUE(WriteSequenceFile(root_ / "file.sqx", *Sequence("A", 7)));
    TSequenceSet set = SetOf({"a"});
    set.Modified = false;
    ASSERT_TRUE(ImportSequenceFile(set, root_ / "file.sqx", messages_));
    ASSERT_TRUE(ImportSequenceFile(set, root_ / "file.SQX.unknown", messages_)); // ignored
    EXPECT_EQ(set.Names(), (std::vector<std::string>{"a", "A~"}));
    EXPECT_EQ(set.At(1).Area, 7);
    EXPECT_TRUE(set.Modified);
}

// A missing file fails the import with one message naming it, and the set stays empty.
TEST_F(SequenceSetTest, AnUnreadableImportIsShownAndAddsNothing) {
    TSequenceSet set;
    EXPECT_FALSE(ImportSequenceFile(set, root_ / "missing.sqx", messages_));
    EXPECT_EQ(set.Count(), 0);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_NE(messages_.shown[0].Text.find("missing.sqx"), std::string::npos);
}

// Files that are not what their extension says: each reader's refusal is
// shown once, as information for a missing or empty section of a text file
// and as an error otherwise, and the set is left as it was.
struct TRefusedImportCase {
    const char* name;
    const char* file;
    std::string contents;
    const char* kind;
    std::string reason;
};

class RefusedImportTest : public SequenceSetTest,
                          public ::testing::WithParamInterface<TRefusedImportCase> {};

// The set starts unmodified, so Modified still false shows the refusal changed nothing.
TEST_P(RefusedImportTest, IsShownOnceAndAddsNothing) {
    const TRefusedImportCase& c = GetParam();
    WriteText(root_ / c.file, c.contents);
    TSequenceSet set = SetOf({"A"});
    set.Modified = false;

    EXPECT_FALSE(ImportSequenceFile(set, root_ / c.file, messages_));

    EXPECT_EQ(set.Names(), std::vector<std::string>{"A"});
    EXPECT_FALSE(set.Modified);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].Kind, c.kind);
    EXPECT_EQ(messages_.shown[0].Text, (root_ / c.file).string() + ": " + c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedImportTest,
    ::testing::Values(
        TRefusedImportCase{"EmptyImage", "empty.sqx", "", "error",
                           "not a sequence image (an empty file)"},
        TRefusedImportCase{"TextNamedSqx", "text.sqx", "#,X,Y,Z\r\n", "error",
                           "not a sequence image (9 bytes instead of 225608 bytes)"},
        TRefusedImportCase{"BinaryNamedTxt", "bytes.txt", std::string("\0\xFF\x01#ABMN\x02", 9),
                           "tell",
                           "Quadripole file error: no quadripole follows the title on line 1"},
        TRefusedImportCase{"TextWithoutElectrodes", "quads.txt", "#,A,B,M,N\n1,1,2,3,4\n", "tell",
                           "Coordinate file error: no electrode section (no line holds #, X, Y "
                           "and Z)"},
        TRefusedImportCase{"MisspeltQuadripole", "typo.txt",
                           "#,X,Y,Z\n1,0,0,0\n2,1,0,0\n#,A,B,M,N\n1, 1,2,x7,8\n", "error",
                           "line 5: \"x7\" does not read as an electrode number"}),
    [](const auto& info) { return info.param.name; });

} // namespace
