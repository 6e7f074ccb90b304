/*
 * Tests the modal dialog that picks one sequence name from a TSequenceSelection. Show runs the
 * dialog modally and returns true when a name was taken. A taken name leaves the selection, so
 * repeated calls offer shrinking lists. WhenShown queues an action that runs inside the modal
 * loop, then presses Quit if the dialog is still up, so Show always returns.
 */
#include "shell/export_frm.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using TNames = std::vector<std::string>;

// Acts on the dialog once it is shown modally; presses Quit if the action
// left it open, so that no test waits.
void WhenShown(TExportFrm& frm, std::function<void()> act) {
    // A zero-delay single shot fires once an event loop runs, which here is Show's modal loop. The
    // dialog is captured by reference and must outlive it, and a failed ASSERT only leaves the
    // lambda.
    QTimer::singleShot(0, [&frm, act] {
        ASSERT_EQ(QApplication::activeModalWidget(), &frm);
        act();
        if (frm.isVisible()) frm.findChild<QPushButton*>("QuitBtn")->click();
    });
}

QListWidget* List(TExportFrm& frm) {
    return frm.findChild<QListWidget*>("SequenceListBox");
}

// The double-click is sent straight to the list's viewport, at a viewport-local point with its
// mapped global position, since the viewport receives the list's mouse events.
void DoubleClickAt(TExportFrm& frm, QPoint place) {
    QWidget* viewport = List(frm)->viewport();
    QMouseEvent click(QEvent::MouseButtonDblClick, place, viewport->mapToGlobal(place),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &click);
}

TEST(ExportFrm, EachOkTakesOneNameUntilTheListIsEmpty) {
    QWidget owner;
    TExportFrm frm(&owner);
    EXPECT_EQ(frm.windowTitle(), "Select a sequence ");
    TSequenceSelection selection({"North", "South", "East"});
    TNames chosen;
    while (!selection.Empty()) {
        WhenShown(frm, [&] {
            EXPECT_EQ(List(frm)->count(), static_cast<int>(selection.Names().size()));
            // Taking row 1 % count picks South from three names, then East from North and East,
            // then row 0, North, from the last one.
            List(frm)->setCurrentRow(1 % List(frm)->count());
            frm.findChild<QPushButton*>("OkBtn")->click();
        });
        ASSERT_TRUE(frm.Show(selection, true));
        chosen.push_back(selection.SelectedSequenceName());
    }
    EXPECT_EQ(chosen, (TNames{"South", "East", "North"}));
}

TEST(ExportFrm, OkWithoutALineStaysOpenAndQuitCancels) {
    QWidget owner;
    TExportFrm frm(&owner);
    TSequenceSelection selection({"North", "South"});
    bool openAfterOk = false;
    WhenShown(frm, [&] {
        // OK with no current row must leave the dialog open. WhenShown's Quit then closes it, Show
        // returns false, and both names stay.
        frm.findChild<QPushButton*>("OkBtn")->click();
        openAfterOk = frm.isVisible();
    });
    EXPECT_FALSE(frm.Show(selection, true));
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(selection.Names(), (TNames{"North", "South"}));
}

TEST(ExportFrm, DoubleClickChoosesTheLineOrKeepsThePreviousName) {
    QWidget owner;
    TExportFrm frm(&owner);
    TSequenceSelection selection({"North", "South"});
    WhenShown(frm, [&] {
        List(frm)->setCurrentRow(0);
        DoubleClickAt(frm, List(frm)->visualItemRect(List(frm)->item(0)).center());
    });
    ASSERT_TRUE(frm.Show(selection, true));
    EXPECT_EQ(selection.SelectedSequenceName(), "North");

    WhenShown(frm, [&] {
        List(frm)->clearSelection();
        // With the selection cleared, a double-click near the bottom of the viewport, below the
        // items, still makes Show return true. SelectedSequenceName keeps North, and the names
        // left are only South.
        DoubleClickAt(frm, QPoint(5, List(frm)->viewport()->height() - 5));
    });
    EXPECT_TRUE(frm.Show(selection, true));
    EXPECT_EQ(selection.SelectedSequenceName(), "North");
    EXPECT_EQ(selection.Names(), TNames{"South"});
}

TEST(ExportFrm, OkButtonHiddenWhenTheListIsOnlyShown) {
    QWidget owner;
    TExportFrm frm(&owner);
    TSequenceSelection selection({"Stored"});
    bool okShown = true;
    WhenShown(frm, [&] { okShown = frm.findChild<QPushButton*>("OkBtn")->isVisible(); });
    // With false the OK button is hidden, so only Quit can close the dialog and Show returns
    // false.
    EXPECT_FALSE(frm.Show(selection, false));
    EXPECT_FALSE(okShown);
}

} // namespace
