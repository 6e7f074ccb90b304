/*
 * Tests the sequence-picking dialog logic. OK or a double-click on a valid row records that row's
 * name as the selection and removes it from the list. Callers show the dialog again until the list
 * is empty.
 */
#include "comm/sequence_selection.h"

#include <gtest/gtest.h>

namespace {

using TNames = std::vector<std::string>;

TEST(SequenceSelectionTest, EachOkTakesTheSelectedLineOutUntilTheListIsEmpty) {
    TSequenceSelection selection({"Seq1", "Seq2", "Seq3"});
    EXPECT_EQ(selection.SelectedSequenceName(), "");

    ASSERT_TRUE(selection.OkBtnClick(1));
    EXPECT_EQ(selection.SelectedSequenceName(), "Seq2");
    EXPECT_EQ(selection.Names(), (TNames{"Seq1", "Seq3"}));

    // The caller's loop: show again while names are left.
    TNames chosen;
    while (!selection.Empty()) {
        ASSERT_TRUE(selection.OkBtnClick(0));
        chosen.push_back(selection.SelectedSequenceName());
    }
    EXPECT_EQ(chosen, (TNames{"Seq1", "Seq3"}));
}

TEST(SequenceSelectionTest, OkWithoutALineKeepsTheDialogOpenAndChangesNothing) {
    // Indices below zero or past the last row make OK return false and leave both the earlier
    // selection and the list unchanged.
    for (int index : {-1, -2, 2, 3}) {
        SCOPED_TRACE(index);
        TSequenceSelection selection({"A", "B"});
        ASSERT_TRUE(selection.OkBtnClick(0));
        selection.SetNames({"C", "D"});

        EXPECT_FALSE(selection.OkBtnClick(index));
        EXPECT_EQ(selection.SelectedSequenceName(), "A");
        EXPECT_EQ(selection.Names(), (TNames{"C", "D"}));
    }
}

TEST(SequenceSelectionTest, DoubleClickChoosesALineOrKeepsThePreviousName) {
    TSequenceSelection selection({"A", "B", "C"});
    // A double-click takes the row out just as OK does, but it has no return value to report a
    // miss.
    selection.SequenceListBoxDblClick(2);
    EXPECT_EQ(selection.SelectedSequenceName(), "C");
    EXPECT_EQ(selection.Names(), (TNames{"A", "B"}));

    // On the empty part of the list: the previous name stays chosen.
    selection.SequenceListBoxDblClick(-1);
    EXPECT_EQ(selection.SelectedSequenceName(), "C");
    EXPECT_EQ(selection.Names(), (TNames{"A", "B"}));
}

} // namespace
