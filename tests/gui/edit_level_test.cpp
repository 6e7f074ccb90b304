/*
 * Tests the dialog that picks which of 32 levels are used for one spacing length of a sequence.
 * The list labels the levels in thirds and pre-checks the bits of that length's LevelMask word; OK
 * writes the checks back into the same word. The fixture opens the dialog without blocking on
 * length index 1, and captures help requests and messages through injected hooks. Each test then
 * drives the list and buttons by object name and checks the sequence afterwards.
 */
#include "dialogs/edit_level_frm.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>
#include <set>

namespace {

class EditLevelTest : public ::testing::Test {
protected:
    // Spacing[1] is three times Spacing[0]. Mask bits 1 and 3 are the rows the first test expects
    // to find checked, since bit k belongs to row k.
    EditLevelTest() {
        s.Spacing[0] = 5;
        s.Spacing[1] = 15;
        s.LevelMask[1] = 0b1010u; // levels 2 and 4
    }

    // The dialog on length 1 (D = 3a), shown without waiting.
    std::unique_ptr<TEditLevelFrm> Open() {
        // The sequence is passed by reference, so the tests can read the mask the dialog writes
        // straight from the fixture's `s`.
        auto frm = std::make_unique<TEditLevelFrm>(nullptr, 1, s, messages);
        // The help hook is replaced by a recorder, so pressing Help only appends the topic number
        // and opens nothing.
        frm->ShowHelp = [this](QWidget*, int topic) { helpTopics.push_back(topic); };
        // show() rather than exec() keeps the test running; acceptance is read later through
        // result() and isVisible().
        frm->show();
        return frm;
    }

    static QListWidget* List(QWidget& frm) { return frm.findChild<QListWidget*>("CheckListBox1"); }
    static void Click(QWidget& frm, const char* name) {
        frm.findChild<QPushButton*>(name)->click();
    }

    TSequence s;
    TScriptedMessages messages;
    std::vector<int> helpTopics;
};

// Row k is labelled (k+1)/3 in lowest terms: row 2 is 3/3, shown as "1", and row 31 is "32/3".
// Exactly rows 1 and 3 must be checked, matching 0b1010.
TEST_F(EditLevelTest, ListsTheLevelsInThirdsWithTheMaskChecked) {
    const auto frm = Open();
    QListWidget* list = List(*frm);
    ASSERT_EQ(list->count(), 32);
    EXPECT_EQ(list->item(0)->text(), "1/3");
    EXPECT_EQ(list->item(2)->text(), "1");
    EXPECT_EQ(list->item(3)->text(), "4/3");
    EXPECT_EQ(list->item(31)->text(), "32/3");
    for (int k = 0; k < 32; ++k)
        EXPECT_EQ(list->item(k)->checkState() == Qt::Checked, k == 1 || k == 3) << k;
}

// Rows 2, 3 and 31 checked, with row 1 cleared, give bits 2, 3 and 31: 0b1100 | 1u << 31.
// LevelMask[0] keeps the value a default TSequence gives it.
TEST_F(EditLevelTest, OkWritesTheChecksIntoTheMaskInPlace) {
    const auto frm = Open();
    List(*frm)->item(2)->setCheckState(Qt::Checked); // "1" is level 3
    List(*frm)->item(1)->setCheckState(Qt::Unchecked);
    List(*frm)->item(31)->setCheckState(Qt::Checked);
    Click(*frm, "BitBtn1");
    EXPECT_EQ(s.LevelMask[1], 0b1100u | 1u << 31);
    EXPECT_EQ(s.LevelMask[0], 1u); // the other lengths are left alone
    EXPECT_EQ(frm->result(), QDialog::Accepted);
    EXPECT_FALSE(frm->isVisible());
    EXPECT_TRUE(messages.shown.empty());
}

// Both initially checked rows are cleared, so OK warns once and the dialog stays up. After row 4
// is checked, OK stores 1 << 4 and closes without a second message.
TEST_F(EditLevelTest, WithNoLevelOkWarnsAndStaysUntilOneIsChecked) {
    const auto frm = Open();
    for (int k : {1, 3})
        List(*frm)->item(k)->setCheckState(Qt::Unchecked);
    Click(*frm, "BitBtn1");
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Select at least one level"});
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(s.LevelMask[1], 0u);

    List(*frm)->item(4)->setCheckState(Qt::Checked);
    Click(*frm, "BitBtn1");
    EXPECT_FALSE(frm->isVisible());
    EXPECT_EQ(s.LevelMask[1], 1u << 4);
    EXPECT_EQ(messages.shown.size(), 1u);
}

// Escape and close() are both expected to leave the dialog open, and the title bar has no close
// button. The mask keeps its 0b1010 since nothing was accepted.
TEST_F(EditLevelTest, OnlyOkClosesIt) {
    const auto frm = Open();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(frm.get(), &escape);
    EXPECT_TRUE(frm->isVisible());
    frm->close();
    EXPECT_TRUE(frm->isVisible());
    EXPECT_FALSE(frm->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(s.LevelMask[1], 0b1010u);
}

TEST_F(EditLevelTest, HelpOpensTopic1100) {
    const auto frm = Open();
    Click(*frm, "BitBtn2");
    EXPECT_EQ(helpTopics, std::vector<int>{1100});
    EXPECT_TRUE(frm->isVisible());
}

// processEvents lets the layout settle before item geometry is read. Every item must fit wholly in
// the viewport, and the set of distinct left edges counts the columns: 32 items in 5.
TEST_F(EditLevelTest, ShowsEveryItemWholeInFiveColumns) {
    const auto frm = Open();
    QListWidget* list = List(*frm);
    QApplication::processEvents();
    const QRect inside = list->viewport()->rect();
    std::set<int> columns;
    for (int k = 0; k < list->count(); ++k) {
        const QRect item = list->visualItemRect(list->item(k));
        EXPECT_TRUE(inside.contains(item)) << k;
        columns.insert(item.left());
    }
    EXPECT_EQ(columns.size(), 5u);
}

} // namespace
