/*
 * Drives the cable window (TCableFrm) and the segment editor (TCreateModifySegFrm) by object name,
 * in a temporary folder whose segment library holds two segments. Each test opens the window
 * through the fixture's Open, which supplies the scripted message sink and a save chooser that
 * logs the proposed path and returns chosenFile. A modal segment editor session is scripted by a
 * zero-delay timer armed before the click that opens it, so the script runs inside the editor's
 * own modal loop. Results are read from widget state, the recorded message texts and the library
 * or cable files written to the folder.
 */
#include "cable/cable_files.h"
#include "cable/ui/cable_frm.h"
#include "cable/ui/create_modify_seg_frm.h"
#include "support/scripted_messages.h"
#include "support/segments.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// A missing child fails the test non-fatally with its name and returns null, so every caller
// relies on the name existing.
template <class T> T* Child(QWidget& window, const char* name) {
    T* child = window.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Collects the column 0 text of each row; every row must have an item in column 0.
QStringList Column0(QTableWidget* list) {
    QStringList names;
    for (int row = 0; row < list->rowCount(); ++row)
        names << list->item(row, 0)->text();
    return names;
}

// Selects a whole row, as the user does before Include, Exclude or Add/Edit.
void Select(QWidget& window, const char* list, int row) {
    Child<QTableWidget>(window, list)->selectRow(row);
}

void Click(QWidget& window, const char* button) {
    Child<QPushButton>(window, button)->click();
}

// Fills the segment editor once it is shown modally and presses a button.
void WhenSegmentEditorOpens(std::function<void(QWidget&)> fill, const char* button) {
    // A zero-delay single shot fires at the next turn of the event loop, which is the editor's
    // modal loop opened by the click that follows this call, so it must be armed before that
    // click.
    QTimer::singleShot(0, [fill, button] {
        QWidget* editor = QApplication::activeModalWidget();
        ASSERT_NE(editor, nullptr);
        fill(*editor);
        Click(*editor, button);
        // If the button left the editor open, as a refused spacing does, Cancel closes it so the
        // modal loop ends and the test goes on.
        if (editor->isVisible()) Click(*editor, "CancelBtn");
    });
}

// Every test starts from a fresh library holding Seg1 (nodes 1 to 24, spacing 5) and Seg2 (nodes
// 25 to 48, spacing 2.5).
class CableFrmTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            WriteSegmentLibrary(folder.Path() / kSegmentLibraryName,
                                {MakeSegment("Seg1", 1, 24, 5), MakeSegment("Seg2", 25, 48, 2.5)}));
    }
    // The chooser returns whatever chosenFile holds at the time of the click, so a test can change
    // it between two OK clicks.
    std::unique_ptr<TCableFrm> Open(TCableFrmMode mode, const TCable& cable = TCable()) {
        return std::make_unique<TCableFrm>(mode, folder.Path(), cable, messages, nullptr,
                                           [this](QWidget*, const QString& proposed) {
                                               proposedFiles << proposed;
                                               return chosenFile;
                                           });
    }

    TTempFolder folder;
    TScriptedMessages messages;
    // Every path the window offered to the chooser, in order.
    QStringList proposedFiles;
    // What the chooser hands back.
    QString chosenFile;
};

// One pass per mode: New and Modify show the four editing buttons and enable both group boxes,
// View shows only Close; BitBtn1 shows in all three, and every mode fills the name and both lists.
TEST_F(CableFrmTest, ModesShowTheirButtonsAndViewChangesNothing) {
    const struct {
        TCableFrmMode mode;
        bool editable;
    } cases[] = {
        {TCableFrmMode::New, true}, {TCableFrmMode::Modify, true}, {TCableFrmMode::View, false}};
    TCable cable("Line");
    cable.Append(MakeSegment("Seg1", 1, 24, 5));
    for (const auto& c : cases) {
        auto frm = Open(c.mode, cable);
        for (const char* name : {"OkBtn", "CancelBtn", "AddEditSegBtn", "DeleteSegBtn"})
            EXPECT_EQ(!Child<QPushButton>(*frm, name)->isHidden(), c.editable) << name;
        EXPECT_EQ(!Child<QPushButton>(*frm, "CloseBtn")->isHidden(), !c.editable);
        EXPECT_FALSE(Child<QPushButton>(*frm, "BitBtn1")->isHidden());
        for (const char* name : {"GroupBox1", "GroupBox2"})
            EXPECT_EQ(Child<QGroupBox>(*frm, name)->isEnabled(), c.editable) << name;
        EXPECT_EQ(Child<QLineEdit>(*frm, "CableEdt")->text(), "Line");
        EXPECT_EQ(Column0(Child<QTableWidget>(*frm, "CableSegLst")), QStringList{"Seg1"});
        // Seg1, already in the cable, is not offered again, so only Seg2 is available.
        EXPECT_EQ(Column0(Child<QTableWidget>(*frm, "SegmentStG")), QStringList{"Seg2"});
    }
}

TEST_F(CableFrmTest, TabFollowsReadingOrder) {
    auto frm = Open(TCableFrmMode::New);
    QStringList order;
    QWidget* start = Child<QWidget>(*frm, "CableEdt");
    QWidget* widget = start;
    // Walks the focus chain once from CableEdt back to itself, keeping named widgets that take Tab
    // focus and are not hidden; the qt_ prefix marks Qt's own internal children.
    do {
        if (widget->focusPolicy() & Qt::TabFocus && !widget->isHidden() &&
            !widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_"))
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != start);
    EXPECT_EQ(order,
              (QStringList{"CableEdt", "CableSegLst", "IncludeBtn", "ExcludeBtn", "SegmentStG",
                           "AddEditSegBtn", "DeleteSegBtn", "OkBtn", "CancelBtn", "BitBtn1"}));
}

TEST_F(CableFrmTest, IncludeAndExcludeMoveRowsBetweenTheLists) {
    auto frm = Open(TCableFrmMode::New);
    auto* used = Child<QTableWidget>(*frm, "CableSegLst");
    auto* available = Child<QTableWidget>(*frm, "SegmentStG");
    // Row 1 of the available list is Seg2.
    Select(*frm, "SegmentStG", 1);
    Click(*frm, "IncludeBtn");
    EXPECT_EQ(Column0(used), QStringList{"Seg2"});
    // Column 3 shows the spacing with two decimals (2.5 gives 2.50) and column 4 reads no for
    // Seg2.
    EXPECT_EQ(used->item(0, 3)->text(), "2.50");
    EXPECT_EQ(used->item(0, 4)->text(), "no");
    EXPECT_EQ(Column0(available), QStringList{"Seg1"});

    Click(*frm, "IncludeBtn"); // the selection went with the refresh
    // The log holds only this warning, so the first Include raised none.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Item not Selected"});

    Select(*frm, "CableSegLst", 0);
    Click(*frm, "ExcludeBtn");
    EXPECT_EQ(used->rowCount(), 0);
    // Seg2 returns to the available list, which reads Seg1 then Seg2 again.
    EXPECT_EQ(Column0(available), (QStringList{"Seg1", "Seg2"}));
}

TEST_F(CableFrmTest, SegmentEditorAddsToTheLibraryAndKeepsOpenOnBadSpacing) {
    auto frm = Open(TCableFrmMode::New);
    // First session: a non-numeric spacing must be refused with a message while the editor stays
    // open, after which the helper cancels it.
    WhenSegmentEditorOpens(
        [](QWidget& editor) {
            Child<QLineEdit>(editor, "NameEdt")->setText("Seg3");
            Child<QLineEdit>(editor, "SpacingEdt")->setText("two");
        },
        "AddBtn");
    Click(*frm, "AddEditSegBtn");
    // Item not Selected comes first, from the Add/Edit click made with no segment selected; the
    // spacing error follows from the editor.
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"Item not Selected",
                                        "One of the numeric values is unvalide !!!"}));
    // The refused segment never reached the available list.
    EXPECT_EQ(Column0(Child<QTableWidget>(*frm, "SegmentStG")), (QStringList{"Seg1", "Seg2"}));

    WhenSegmentEditorOpens(
        [](QWidget& editor) {
            Child<QLineEdit>(editor, "NameEdt")->setText("Seg3");
            Child<QLineEdit>(editor, "SpacingEdt")->setText("1.5");
            // The first node is given above the last; the saved segment comes back with them
            // swapped, 49 then 72.
            Child<QSpinBox>(editor, "FirstNodeCS")->setValue(72);
            Child<QSpinBox>(editor, "LastNodeCS")->setValue(49);
            Child<QCheckBox>(editor, "ReverseCB")->setChecked(true);
        },
        "AddBtn");
    Click(*frm, "AddEditSegBtn");
    std::vector<TSegment> library;
    ASSERT_TRUE(ReadSegmentLibrary(folder.Path() / kSegmentLibraryName, library));
    // Seg3 is appended after the two library segments, and the checked box is stored as Reversible
    // 1.
    ASSERT_EQ(library.size(), 3u);
    EXPECT_EQ(library[2].Name(), "Seg3");
    EXPECT_EQ(library[2].FirstNode, 49);
    EXPECT_EQ(library[2].LastNode, 72);
    EXPECT_EQ(library[2].Reversible, 1);
}

// Said as the window opens; what would change the library stays off, with
// the reason in the window, until the file can be read again.
TEST_F(CableFrmTest, DamagedLibraryKeepsTheSegmentCommandsOff) {
    const auto library = folder.Path() / kSegmentLibraryName;
    // Plain text written in place of the library makes it unreadable before the window opens.
    std::ofstream(library, std::ios::binary) << "not segments";
    auto frm = Open(TCableFrmMode::New);
    // The window is shown first, because isVisible on the label is false while its window is not
    // shown, and the single message is counted after it.
    frm->show();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].Text.find("not a segment library"), std::string::npos);
    // Checked only on the second window, once the library can be read again.
    const auto commandsOn = [&] {
        return Child<QPushButton>(*frm, "AddEditSegBtn")->isEnabled() &&
               Child<QPushButton>(*frm, "DeleteSegBtn")->isEnabled();
    };
    EXPECT_FALSE(Child<QPushButton>(*frm, "AddEditSegBtn")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(*frm, "DeleteSegBtn")->isEnabled());
    EXPECT_TRUE(Child<QLabel>(*frm, "LibraryProblemLbl")->isVisible());
    // An unreadable library offers no rows at all.
    EXPECT_EQ(Child<QTableWidget>(*frm, "SegmentStG")->rowCount(), 0);

    ASSERT_TRUE(WriteSegmentLibrary(library, {MakeSegment("Seg1", 1, 24, 5)}));
    // A fresh window reads the rewritten library; reassigning the pointer destroys the first
    // window.
    frm = Open(TCableFrmMode::New);
    frm->show();
    EXPECT_TRUE(commandsOn());
    EXPECT_FALSE(Child<QLabel>(*frm, "LibraryProblemLbl")->isVisible());
    EXPECT_EQ(Column0(Child<QTableWidget>(*frm, "SegmentStG")), QStringList{"Seg1"});
    // Still one message: the readable library adds none.
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(CableFrmTest, SegmentEditorShowsTheSelectedSegment) {
    // Built on its own with a reversible Seg2, the editor shows each field of the segment; spacing
    // prints as 2.5 here, unlike the 2.50 of the cable list.
    TCreateModifySegFrm editor(MakeSegment("Seg2", 25, 48, 2.5, true), messages);
    EXPECT_EQ(Child<QLineEdit>(editor, "NameEdt")->text(), "Seg2");
    EXPECT_EQ(Child<QLineEdit>(editor, "SpacingEdt")->text(), "2.5");
    EXPECT_EQ(Child<QSpinBox>(editor, "FirstNodeCS")->value(), 25);
    EXPECT_EQ(Child<QSpinBox>(editor, "LastNodeCS")->value(), 48);
    EXPECT_TRUE(Child<QCheckBox>(editor, "ReverseCB")->isChecked());
    Click(editor, "ModifyBtn");
    // Modify both records TSegmentEditResult::Modify and accepts the dialog.
    EXPECT_EQ(editor.Result(), TSegmentEditResult::Modify);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
}

TEST_F(CableFrmTest, OkSavesThroughTheChooserOrStaysOpen) {
    auto frm = Open(TCableFrmMode::New);
    // The name NoName is refused as if no name were given, and the window stays open.
    Child<QLineEdit>(*frm, "CableEdt")->setText("NoName");
    Click(*frm, "OkBtn");
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Enter a cable set name"});

    // Seg1 is included so the cable has a segment, then a real name is given.
    Select(*frm, "SegmentStG", 0);
    Click(*frm, "IncludeBtn");
    Child<QLineEdit>(*frm, "CableEdt")->setText("Line");
    Click(*frm, "OkBtn"); // chooser cancelled
    // The result stays 0, so the window did not close after the cancelled chooser.
    EXPECT_EQ(frm->result(), 0);
    ASSERT_EQ(proposedFiles.size(), 1);
    // The chooser was offered the cable name inside the working folder, with no extension.
    EXPECT_EQ(proposedFiles[0].toStdString(), (folder.Path() / "Line").string());

    // The chosen path has no extension, yet the file is read back as Saved.cbl, so saving appends
    // it.
    chosenFile = QString::fromStdString((folder.Path() / "Saved").string());
    Click(*frm, "OkBtn");
    EXPECT_EQ(frm->result(), QDialog::Accepted);
    TCable saved;
    ASSERT_TRUE(ReadCableFile(folder.Path() / "Saved.cbl", saved));
    EXPECT_EQ(saved.Name(), "Line");
    // Only the included Seg1 counts as used.
    EXPECT_EQ(saved.UsedSegmentCount(), 1);
}

} // namespace
