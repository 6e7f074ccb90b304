/*
 * Tests the cable editor against a real segment library in a temporary folder. Scripted message
 * boxes record what is shown and answer questions in turn. The fixture writes or reads the library
 * file directly, opens an editor that refreshes at once on a given cable, and finds rows by name
 * in the available list. Later tests cover saving, reading cable files, entry checks and row text.
 */
#include "cable/cable_editor.h"
#include "cable/cable_files.h"
#include "support/scripted_messages.h"
#include "support/segments.h"
#include "support/temp_folder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using TNames = std::vector<std::string>;

// Collects the names in order, so a whole list is compared in one assertion.
TNames NamesOf(const std::vector<TSegment>& segments) {
    TNames names;
    for (const TSegment& s : segments)
        names.push_back(s.Name());
    return names;
}

// Only the first UsedSegmentCount entries of the cable's array count as used.
TNames UsedNames(const TCable& cable) {
    return NamesOf({cable.Segments, cable.Segments + cable.UsedSegmentCount()});
}

// A cable folder whose library holds the given segments, and an editor on
// a cable set that may already use some of them.
class CableEditorTest : public ::testing::Test {
protected:
    void WriteLibrary(const std::vector<TSegment>& segments) {
        ASSERT_TRUE(WriteSegmentLibrary(folder.Path() / kSegmentLibraryName, segments));
    }
    std::vector<TSegment> Library() const {
        std::vector<TSegment> segments;
        EXPECT_TRUE(ReadSegmentLibrary(folder.Path() / kSegmentLibraryName, segments));
        return segments;
    }
    // emplace replaces the editor from an earlier Open, so a test can reopen after rewriting the
    // library; Refresh loads the lists before any check.
    TCableEditor& Open(const TCable& cable = TCable()) {
        editor.emplace(folder.Path(), cable, messages);
        editor->Refresh();
        return *editor;
    }
    // Returns -1 for a name not listed, which Include passes on as no selected row.
    int RowOf(const std::string& name) const {
        const TNames names = NamesOf(editor->Available());
        auto found = std::find(names.begin(), names.end(), name);
        return found == names.end() ? -1 : static_cast<int>(found - names.begin());
    }
    void Include(const std::string& name) { editor->Include(RowOf(name)); }

    TTempFolder folder;
    TScriptedMessages messages;
    std::optional<TCableEditor> editor;
};

TEST_F(CableEditorTest, MissingLibraryIsCreatedWithOneClearedSegment) {
    Open();
    EXPECT_EQ(messages.Texts(), TNames{"create Segments.org"});
    EXPECT_EQ(messages.shown[0].Kind, "tell");
    ASSERT_EQ(Library().size(), 1u);
    EXPECT_EQ(Library()[0].Name(), "NoName");
    EXPECT_TRUE(Library()[0].IsEmpty());
}

// A cleared record holds no segment: it is no row to include, wherever it
// lies in the library, and the file keeps it when rewritten.
TEST_F(CableEditorTest, EmptySlotsAreNoRows) {
    Open();
    EXPECT_TRUE(editor->Available().empty());
    // The new segment goes first and the cleared record is kept after it in the file.
    editor->ApplyEdit(MakeSegment("A", 1, 24, 5), TSegmentEditResult::Add, -1);
    EXPECT_EQ(NamesOf(editor->Available()), TNames{"A"});
    EXPECT_EQ(NamesOf(Library()), (TNames{"A", "NoName"}));

    // Here the cleared record lies between A and B, so the rows must skip it mid-file too.
    WriteLibrary({MakeSegment("A", 1, 24, 5), TSegment(), MakeSegment("B", 25, 48, 5)});
    Open();
    EXPECT_EQ(NamesOf(editor->Available()), (TNames{"A", "B"}));
}

// Whatever the lists would show of a library that could not be read, the
// file keeps what it held: no edit is taken, and the problem is said once
// however often the lists are refreshed, until the file can be read again.
TEST_F(CableEditorTest, DamagedLibraryIsSaidOnceAndNeitherListedNorEdited) {
    const struct {
        const char* name;
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"a length no record fits", "not segments", "not a segment library"},
        {"a record whose name fills its field", std::string(44, 'x'), "not a segment library"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages are cleared and the editor reopened for each case, so the count of one error
        // starts afresh.
        messages.shown.clear();
        const auto library = folder.Path() / kSegmentLibraryName;
        std::ofstream(library, std::ios::binary) << c.bytes;
        TCable cable("Line");
        cable.Append(MakeSegment("Used", 1, 10, 1));
        Open(cable);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].Kind, "error");
        EXPECT_NE(messages.shown[0].Text.find(library.string() + ": " + c.problem),
                  std::string::npos)
            << messages.shown[0].Text;
        EXPECT_NE(messages.shown[0].Text.find("no segment can be created, changed or deleted"),
                  std::string::npos);
        EXPECT_FALSE(editor->CanEditLibrary());
        EXPECT_TRUE(editor->Available().empty());

        // Each editing call is tried; afterwards the list is still empty, no second message
        // appears and the file keeps its exact bytes.
        editor->ApplyEdit(MakeSegment("New", 11, 14, 1), TSegmentEditResult::Add, -1);
        editor->ApplyEdit(MakeSegment("New", 11, 14, 1), TSegmentEditResult::Modify, 0);
        editor->DeleteAvailable(0);
        editor->Exclude(0);
        EXPECT_TRUE(editor->Available().empty());
        EXPECT_EQ(messages.shown.size(), 1u);
        std::ifstream in(library, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.bytes);

        // A readable library and a plain Refresh make it editable again. "Used" is listed because
        // the earlier Exclude(0) took it out of the cable, so excluding still works while the
        // library cannot be edited.
        WriteLibrary({MakeSegment("Used", 1, 10, 1), MakeSegment("A", 11, 20, 1)});
        editor->Refresh();
        EXPECT_TRUE(editor->CanEditLibrary());
        EXPECT_EQ(NamesOf(editor->Available()), (TNames{"Used", "A"}));
    }
}

TEST_F(CableEditorTest, IncludeAppendsOrRefusesOverlappingNodes) {
    const struct {
        const char* name;
        TSegment added;
        bool included;
    } cases[] = {
        {"follows", MakeSegment("Next", 25, 48, 5), true},
        {"overlaps", MakeSegment("Mid", 20, 30, 5), false},
        {"same nodes, reversible", MakeSegment("Back", 1, 24, 5, true), true},
        {"same nodes, not reversible", MakeSegment("Copy", 1, 24, 5), false},
        {"inside, reversible", MakeSegment("Part", 2, 23, 5, true), false},
    };
    for (const auto& c : cases) {
        // First spans nodes 1 to 24 and is reversible; each case includes it, then the added
        // segment.
        WriteLibrary({MakeSegment("First", 1, 24, 5, true), c.added});
        messages.shown.clear();
        Open();
        Include("First");
        Include(c.added.Name());
        // Only a segment clear of nodes 1 to 24, or one over exactly 1 to 24 that is reversible
        // like First, is taken; a reversible one over 2 to 23 is still refused.
        if (c.included) {
            EXPECT_EQ(UsedNames(editor->Cable()), (TNames{"First", c.added.Name()})) << c.name;
            EXPECT_TRUE(messages.shown.empty()) << c.name;
        } else {
            EXPECT_EQ(UsedNames(editor->Cable()), TNames{"First"}) << c.name;
            ASSERT_EQ(messages.shown.size(), 1u) << c.name;
            EXPECT_EQ(messages.shown[0].Kind, "error");
            // The refusal names the new segment first, then the one it clashes with.
            EXPECT_EQ(messages.shown[0].Text, c.added.Name() + " incompatible with First");
            EXPECT_EQ(messages.shown[0].Caption, "Duplicate node number(s)");
        }
    }
}

TEST_F(CableEditorTest, ReversibleSegmentCanBeIncludedTwiceFromTwoLibraryRecords) {
    // Once included, a name leaves the available list; a reversible
    // segment is laid again through a second record over the same nodes.
    WriteLibrary({MakeSegment("Out", 1, 24, 5, true), MakeSegment("Back", 1, 24, 5, true)});
    Open();
    Include("Out");
    EXPECT_EQ(RowOf("Out"), -1);
    Include("Back");
    EXPECT_EQ(UsedNames(editor->Cable()), (TNames{"Out", "Back"}));
}

TEST_F(CableEditorTest, IncludeWithoutRowOrWithFullCable) {
    WriteLibrary({MakeSegment("Extra", 3000, 3001, 1)});
    TCable full;
    // Nodes 2i+1 and 2i+2 keep the segments apart, so only the count can refuse Extra.
    for (int i = 0; i < kMaxSegments; ++i)
        full.Append(MakeSegment(("S" + std::to_string(i)).c_str(), 2 * i + 1, 2 * i + 2, 1));
    Open(full);
    // Row -1 means nothing is selected and gives a message instead of an include.
    editor->Include(-1);
    EXPECT_EQ(messages.Texts(), TNames{"Item not Selected"});
    // The full cable takes nothing more, and Extra stays available at row 0.
    Include("Extra");
    EXPECT_EQ(editor->Cable().UsedSegmentCount(), kMaxSegments);
    EXPECT_EQ(RowOf("Extra"), 0);
}

TEST_F(CableEditorTest, AvailableListLeavesOutUsedNamesIgnoringCase) {
    WriteLibrary({MakeSegment("SEG1", 1, 24, 5), MakeSegment("Seg2", 25, 48, 5)});
    TCable cable;
    cable.Append(MakeSegment("seg1", 1, 24, 5));
    // The cable's "seg1" hides the library's "SEG1", because names are compared ignoring case.
    Open(cable);
    EXPECT_EQ(NamesOf(editor->Available()), TNames{"Seg2"});
    // Excluding row 0 empties the cable and returns SEG1 to the list in library order.
    editor->Exclude(0);
    EXPECT_EQ(NamesOf(editor->Available()), (TNames{"SEG1", "Seg2"}));
    EXPECT_EQ(editor->Cable().UsedSegmentCount(), 0);
}

TEST_F(CableEditorTest, RewriteKeepsLeftOutRecordsAfterTheRows) {
    WriteLibrary({MakeSegment("A", 1, 10, 1), MakeSegment("B", 11, 20, 1.237f),
                  MakeSegment("C", 21, 30, 1)});
    Open();
    Include("A");
    editor->ApplyEdit(MakeSegment("D", 31, 40, 2.5), TSegmentEditResult::Add, -1);
    // The rewritten library holds the rows first, in order, then the records left out of them:
    // here A, taken by the cable.
    const std::vector<TSegment> library = Library();
    EXPECT_EQ(NamesOf(library), (TNames{"B", "C", "D", "A"}));
    // Spacings are written as the rows show them.
    EXPECT_FLOAT_EQ(library[0].NodeSpacing, 1.24f);

    editor->Exclude(0);
    // A comes back at the end, matching its place in the rewritten file.
    EXPECT_EQ(NamesOf(editor->Available()), (TNames{"B", "C", "D", "A"}));
}

TEST_F(CableEditorTest, AddAndModifyRows) {
    const struct {
        const char* name;
        TSegment segment;
        TSegmentEditResult result;
        int selectedRow;
        TNames rows;
    } cases[] = {
        {"add new name",
         MakeSegment("Other", 1, 2, 1),
         TSegmentEditResult::Add,
         -1,
         {"Seg10", "Long", "Other"}},
        {"add name held in a caption",
         MakeSegment("Seg1", 1, 2, 1),
         TSegmentEditResult::Add,
         -1,
         {"Seg10", "Long"}},
        {"containment counts case",
         MakeSegment("seg1", 1, 2, 1),
         TSegmentEditResult::Add,
         -1,
         {"Seg10", "Long", "seg1"}},
        {"modify selected",
         MakeSegment("Renamed", 1, 2, 1),
         TSegmentEditResult::Modify,
         1,
         {"Seg10", "Renamed"}},
        {"modify without selection adds",
         MakeSegment("Other", 1, 2, 1),
         TSegmentEditResult::Modify,
         -1,
         {"Seg10", "Long", "Other"}},
        {"cancel", MakeSegment("Other", 1, 2, 1), TSegmentEditResult::Cancel, 1, {"Seg10", "Long"}},
    };
    // An added name found inside an existing row's name, case counted ("Seg1" in "Seg10"), is
    // dropped silently, while "seg1" is added. Modify with a row replaces that row, with -1 it
    // adds, and Cancel changes nothing.
    for (const auto& c : cases) {
        WriteLibrary({MakeSegment("Seg10", 1, 10, 1), MakeSegment("Long", 1, 100, 1)});
        Open();
        editor->ApplyEdit(c.segment, c.result, c.selectedRow);
        EXPECT_EQ(NamesOf(editor->Available()), c.rows) << c.name;
        // The file is checked against the same rows, so each outcome must reach the library as
        // well.
        EXPECT_EQ(NamesOf(Library()), c.rows) << c.name;
        EXPECT_TRUE(messages.shown.empty()) << c.name;
    }
}

TEST_F(CableEditorTest, LibraryRemovedMeanwhileIsNotRecreatedByAnEdit) {
    WriteLibrary({MakeSegment("A", 1, 10, 1)});
    Open();
    std::filesystem::remove(editor->LibraryPath());
    // The edit still shows in the list, but the library is not written back once its file is gone.
    editor->ApplyEdit(MakeSegment("B", 11, 20, 1), TSegmentEditResult::Add, -1);
    EXPECT_EQ(NamesOf(editor->Available()), (TNames{"A", "B"}));
    EXPECT_FALSE(std::filesystem::exists(editor->LibraryPath()));
}

TEST_F(CableEditorTest, DeleteAsksAndKeepsTheLastRow) {
    WriteLibrary({MakeSegment("A", 1, 10, 1), MakeSegment("B", 11, 20, 1)});
    Open();
    // Answers are used in order: Cancel for the first delete of B, Ok for the second; the delete
    // of the last row A asks nothing, hence two messages in all.
    messages.answers = {TMessageButton::Cancel, TMessageButton::Ok};
    editor->DeleteAvailable(1);
    EXPECT_EQ(NamesOf(Library()), (TNames{"A", "B"}));
    editor->DeleteAvailable(1);
    EXPECT_EQ(NamesOf(Library()), TNames{"A"});
    editor->DeleteAvailable(0);
    EXPECT_EQ(NamesOf(Library()), TNames{"A"});
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].Text, "Delete B");
    EXPECT_EQ(messages.shown[0].Caption, "Are you sure ?");
}

TEST_F(CableEditorTest, SaveChecksTheNameAndWritesTheImage) {
    WriteLibrary({MakeSegment("A", 1, 24, 5)});
    Open();
    const struct {
        const char* typed;
        TCableSaveStep step;
    } emptyCable[] = {{"  ", TCableSaveStep::KeepOpen},
                      {"MyNoNameLine", TCableSaveStep::KeepOpen},
                      {"Line", TCableSaveStep::CloseWithoutSaving}};
    // A blank name and "MyNoNameLine" are both refused with a message and keep the dialog open;
    // "Line" on a cable with no segments closes without saving.
    for (const auto& c : emptyCable)
        EXPECT_EQ(editor->PrepareSave(c.typed), c.step) << c.typed;
    EXPECT_EQ(messages.Texts(), (TNames{"Enter a cable set name", "Enter a cable set name"}));
    EXPECT_EQ(messages.shown[0].Caption, " Cable error");

    Include("A");
    const std::string longName(40, 'x');
    // A 40-character name is accepted; reading the file back shows it cut to 31 characters.
    ASSERT_EQ(editor->PrepareSave(longName), TCableSaveStep::ChooseFile);
    // Given "Line", SaveTo writes "Line.cbl".
    ASSERT_TRUE(editor->SaveTo(folder.Path() / "Line"));
    TCable saved;
    ASSERT_TRUE(ReadCableFile(folder.Path() / "Line.cbl", saved));
    EXPECT_EQ(saved.Name(), std::string(31, 'x'));
    EXPECT_EQ(UsedNames(saved), TNames{"A"});
}

TEST_F(CableEditorTest, SaveFailureIsShownWithTheFile) {
    WriteLibrary({MakeSegment("A", 1, 24, 5)});
    Open();
    Include("A");
    ASSERT_EQ(editor->PrepareSave("Line"), TCableSaveStep::ChooseFile);
    // A folder that does not exist makes SaveTo fail, and its one message names the file.
    EXPECT_FALSE(editor->SaveTo(folder.Path() / "missing" / "Line.cbl"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].Text.find("Line.cbl"), std::string::npos);
}

TEST(ReadCableToModify, ShowsWhyAFileIsNoCableSet) {
    TTempFolder folder;
    const std::filesystem::path file = folder / "Short.cbl";
    std::ofstream(file, std::ios::binary) << "too short";
    TScriptedMessages messages;
    TCable cable("Kept");
    // A failed read leaves the cable untouched, so it keeps the name "Kept".
    EXPECT_FALSE(ReadCableToModify(file, cable, messages));
    EXPECT_EQ(cable.Name(), "Kept");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].Kind, "error");
    EXPECT_NE(messages.shown[0].Text.find("Short.cbl: not a cable set file"), std::string::npos)
        << messages.shown[0].Text;
}

TEST(SegmentFromEntry, ValidatesNameAndSpacingAndOrdersNodes) {
    const struct {
        TSegmentEntry entry;
        const char* message; // empty when the segment is made
    } cases[] = {
        {{" Seg ", "2.5", 24, 1, true}, ""},
        {{"   ", "2.5", 1, 2, false}, "Enter a segment name"},
        {{"MyNoName", "2.5", 1, 2, false}, "Enter a segment name"},
        {{"Seg", "2,5", 1, 2, false}, "One of the numeric values is unvalide !!!"},
        {{"Seg", "", 1, 2, false}, "One of the numeric values is unvalide !!!"},
    };
    // The first entry is trimmed to "Seg", its nodes 24 and 1 are put in order as 1 and 24, and
    // true becomes Reversible 1. A comma decimal and an empty spacing are both refused.
    for (const auto& c : cases) {
        TScriptedMessages messages;
        const std::optional<TSegment> segment = SegmentFromEntry(c.entry, messages);
        if (std::string(c.message).empty()) {
            ASSERT_TRUE(segment);
            EXPECT_EQ(segment->Name(), "Seg");
            EXPECT_EQ(segment->FirstNode, 1);
            EXPECT_EQ(segment->LastNode, 24);
            EXPECT_FLOAT_EQ(segment->NodeSpacing, 2.5f);
            EXPECT_EQ(segment->Reversible, 1);
            EXPECT_TRUE(messages.shown.empty());
        } else {
            EXPECT_FALSE(segment) << c.message;
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].Text, c.message);
            EXPECT_EQ(messages.shown[0].Caption, " Cable error");
        }
    }
}

TEST(SegmentRow, ShowsTwoDecimalsAndYesOrNo) {
    const TSegmentRow row = RowOf(MakeSegment("S", 3, 9, 2.5, true));
    EXPECT_EQ(row.Name, "S");
    EXPECT_EQ(row.First, "3");
    EXPECT_EQ(row.Last, "9");
    // A spacing of 2.5 shows with two decimals; the reversible flag shows as yes or no.
    EXPECT_EQ(row.Spacing, "2.50");
    EXPECT_EQ(row.Rev, "yes");
    EXPECT_EQ(RowOf(MakeSegment("S", 3, 9, 2.5)).Rev, "no");
}

} // namespace
