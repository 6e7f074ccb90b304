/*
 * Drives the optimizer's main window through its buttons, spin boxes and help shortcut on real
 * files in a temporary folder, checking labels, titles, enabled controls and the files written.
 * TTestWindow overrides Pump, which the window calls while it reads or runs, so a test can click
 * Stop or act on the caption shown at a chosen moment. The fixture replaces the message boxes with
 * TScriptedMessages and the file dialog with a chooser that returns chosen_. Tests that act during
 * a run build a fresh window for each case, so no state carries over between cases.
 */
#include "optimizer/ui/main_window.h"
#include "support/file_contents.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QShortcut>
#include <QTextBrowser>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// A dipole-dipole line of 12 electrodes, levels 1 to 3.
std::string DipoleSequence() {
    // For a from 1 to 8, the current dipole a to a+1 is read on dipoles starting one to three
    // electrodes beyond it, while N stays within 12. Seven currents give 3 lines each and a = 8
    // gives 2, 23 in all, and each current's dipoles are chained.
    std::string text = "#,A,B,M,N\r\n";
    int index = 1;
    for (int a = 1; a <= 8; ++a)
        for (int n = 1; n <= 3 && a + n + 2 <= 12; ++n)
            text += std::to_string(index++) + "," + std::to_string(a) + "," +
                    std::to_string(a + 1) + "," + std::to_string(a + n + 1) + "," +
                    std::to_string(a + n + 2) + "\r\n";
    return text;
}

// One injection, 1-2, measured on the twelve dipoles 3-4 to 14-15: as many
// channels as the count allows are used.
std::string FanSequence() {
    // All twelve dipoles chain, so only the channel count limits how many lines one injection
    // takes.
    std::string text = "#,A,B,M,N\r\n";
    for (int k = 1; k <= 12; ++k)
        text += std::to_string(k) + ",1,2," + std::to_string(k + 2) + "," + std::to_string(k + 3) +
                "\r\n";
    return text;
}

// Types digits as the keyboard would, into the focused field's place.
void Type(QWidget* target, const QString& digits) {
    for (const QChar digit : digits)
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            // The key code is Qt::Key_0 plus the digit's value, so only the digits 0 to 9 give the
            // right key.
            QKeyEvent key(type, Qt::Key_0 + digit.digitValue(), Qt::NoModifier, QString(digit));
            QApplication::sendEvent(target, &key);
        }
}

template <typename T> T* Control(QWidget& window, const char* name) {
    // A missing child records a test failure under its name, and the null pointer is still
    // returned.
    T* control = window.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// The window with its dialog and boxes replaced, and Stop clicked during the
// n-th pump of a run when asked.
class TTestWindow : public TMainFrm {
public:
    void Pump() override {
        TMainFrm::Pump();
        // pumps is incremented only when stopAtPump is set, since && stops at an empty optional.
        // The count then runs over every pump since the last reset.
        if (stopAtPump && ++pumps == *stopAtPump) BitBtnStopClick();
        // onPump runs after the Stop check, so both can act on the same pump.
        if (onPump) onPump(windowTitle().toStdString());
    }
    std::optional<int> stopAtPump;
    int pumps = 0;
    // Acts during each pump, knowing the caption then shown.
    std::function<void(const std::string& caption)> onPump;
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        input_ = folder_.Path() / "line.txt";
        WriteText(input_, DipoleSequence());
        window_.SetMessages(&messages_);
        window_.SetFileChooser([this] { return chosen_; });
        // The window is shown so that isVisible and isHidden reflect the controls' own state.
        window_.show();
    }

    std::string Text(const char* label) {
        return Control<QLabel>(window_, label)->text().toStdString();
    }
    QPushButton* Button(const char* name) { return Control<QPushButton>(window_, name); }

    TTempFolder folder_;
    fs::path input_;
    TScriptedMessages messages_;
    // Declared after messages_ and folder_, so the window is destroyed before them while it still
    // points to messages_.
    TTestWindow window_;
    // An empty value makes the chooser act as a cancelled dialog.
    std::optional<QString> chosen_;
};

TEST_F(MainWindowTest, StartsWithOnlyOpenAvailable) {
    EXPECT_EQ(window_.windowTitle(), "Braidor");
    EXPECT_TRUE(Button("BitBtnOpenFile")->isEnabled());
    EXPECT_FALSE(Button("BitBtnProceed")->isEnabled());
    EXPECT_TRUE(Button("BitBtnProceed")->isVisible());
    EXPECT_FALSE(Control<QCheckBox>(window_, "CheckBoxDummyQuad")->isEnabled());
    EXPECT_TRUE(Control<QCheckBox>(window_, "CheckBoxDummyQuad")->isChecked());
    EXPECT_FALSE(Control<QSpinBox>(window_, "CSpinEditChannels")->isEnabled());
    // The defaults before any file is opened: 10 channels, no rest, and dummies on.
    EXPECT_EQ(Control<QSpinBox>(window_, "CSpinEditChannels")->value(), 10);
    EXPECT_FALSE(Control<QSpinBox>(window_, "CSpinEditRest")->isEnabled());
    EXPECT_EQ(Control<QSpinBox>(window_, "CSpinEditRest")->value(), 0);
    EXPECT_FALSE(Control<QGroupBox>(window_, "GroupBox1")->isEnabled());
    EXPECT_FALSE(Control<QGroupBox>(window_, "GroupBox2")->isEnabled());
}

// Help, by its button and by F1, opens the optimizer's own page.
TEST_F(MainWindowTest, HelpAndF1OpenTheOptimizersPage) {
    const auto shownPage = [this] {
        auto* help = window_.findChild<QWidget*>("HelpFrm");
        return help && help->isVisible()
                   ? help->findChild<QTextBrowser*>("HelpBrowser")->source().toString()
                   : QString("no help window");
    };
    Button("HelpBtn")->click();
    EXPECT_EQ(shownPage(), "qrc:/help/2000.html");

    // Deleting the help window makes F1 open it again, so the second check cannot pass on the page
    // the button left.
    delete window_.findChild<QWidget*>("HelpFrm");
    auto* key = window_.findChild<QShortcut*>("HelpKey");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->key(), QKeySequence(Qt::Key_F1));
    // Emitting activated directly runs the F1 handler without a key event.
    emit key->activated();
    EXPECT_EQ(shownPage(), "qrc:/help/2000.html");
}

TEST_F(MainWindowTest, OpeningAFileShowsItsStatisticsAndOffersProceed) {
    chosen_ = QString::fromStdString(input_.string());
    window_.BitBtnOpenFileClick();
    // 23 is the number of DipoleSequence lines.
    EXPECT_EQ(Text("OriginalQuadMaxLbl"), "23");
    EXPECT_EQ(Text("OriginalInjectionLbl"), "Dipole Only");
    EXPECT_EQ(Text("OriginalMeasureLbl"), "Dipole Only");
    EXPECT_TRUE(Button("BitBtnProceed")->isEnabled());
    EXPECT_TRUE(Control<QSpinBox>(window_, "CSpinEditChannels")->isEnabled());
    // The output name is the input name with a Kor- prefix.
    EXPECT_TRUE(Text("StaticTextOutputFile").ends_with("Kor-line.txt"));
    EXPECT_EQ(window_.windowTitle(), "Braidor");
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(MainWindowTest, CancellingTheDialogEmptiesTheStatistics) {
    chosen_ = QString::fromStdString(input_.string());
    window_.BitBtnOpenFileClick();
    chosen_.reset();
    // A cancelled dialog after a good file does not keep that file's statistics.
    window_.BitBtnOpenFileClick();
    EXPECT_EQ(Text("OriginalQuadMaxLbl"), "");
    EXPECT_FALSE(Button("BitBtnProceed")->isEnabled());
}

TEST_F(MainWindowTest, AnUnreadableFileSaysSoAndKeepsProceedDisabled) {
    WriteText(input_, "no title line here\r\n");
    chosen_ = QString::fromStdString(input_.string());
    window_.BitBtnOpenFileClick();
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"Input file error"});
    EXPECT_FALSE(Button("BitBtnProceed")->isEnabled());
}

TEST_F(MainWindowTest, ProceedWritesBothFilesAndAnOptionChangeOffersItAgain) {
    chosen_ = QString::fromStdString(input_.string());
    window_.BitBtnOpenFileClick();
    window_.BitBtnProceedClick();
    EXPECT_EQ(window_.windowTitle(), "Braidor - Finished !");
    EXPECT_TRUE(fs::exists(folder_.Path() / "Kor-line.txt"));
    EXPECT_TRUE(fs::exists(folder_.Path() / "LineKor-line.txt"));
    EXPECT_FALSE(Text("OptimizedStepCountLbl").empty());
    EXPECT_FALSE(Text("OptimizedQuadByStepRatioLbl").empty());
    // Stop and the gauge stand where Proceed stood, and only then.
    EXPECT_TRUE(Button("BitBtnProceed")->isHidden());
    EXPECT_TRUE(Button("BitBtnStop")->isVisible());
    EXPECT_TRUE(Control<QProgressBar>(window_, "CGauge")->isVisible());
    // Stop stays visible but disabled once the run has ended.
    EXPECT_FALSE(Button("BitBtnStop")->isEnabled());
    EXPECT_TRUE(Button("BitBtnOpenFile")->isEnabled());

    // Any option change after a finished run brings Proceed back and resets the title.
    Control<QSpinBox>(window_, "CSpinEditChannels")->setValue(4);
    EXPECT_EQ(window_.windowTitle(), "Braidor");
    EXPECT_TRUE(Button("BitBtnProceed")->isVisible());
    EXPECT_TRUE(Button("BitBtnProceed")->isEnabled());
    EXPECT_FALSE(Button("BitBtnStop")->isVisible());
    EXPECT_FALSE(Control<QProgressBar>(window_, "CGauge")->isVisible());
}

TEST_F(MainWindowTest, StopEndsTheRunWithoutWritingAnything) {
    chosen_ = QString::fromStdString(input_.string());
    window_.BitBtnOpenFileClick();
    // Stop fires on the third pump counted from here, within the Proceed run.
    window_.pumps = 0;
    window_.stopAtPump = 3;
    window_.BitBtnProceedClick();
    EXPECT_EQ(window_.windowTitle(), "Braidor - Stopped by user");
    EXPECT_FALSE(fs::exists(folder_.Path() / "Kor-line.txt"));
    EXPECT_FALSE(fs::exists(folder_.Path() / "LineKor-line.txt"));
}

// Whatever the run is doing when the window is closed, it stops there,
// writes nothing, and the window closes once it has stopped.
TEST_F(MainWindowTest, ClosingDuringARunStopsItWithoutAFile) {
    for (const char* stage :
         {"Braidor - Opening file...", "Braidor - Sorting list...", "Braidor - Optimizing...",
          "Braidor - Building statistics...", "Braidor - Writing files..."}) {
        SCOPED_TRACE(stage);
        TTestWindow window;
        window.SetMessages(&messages_);
        window.SetFileChooser([this] { return QString::fromStdString(input_.string()); });
        window.show();
        Control<QPushButton>(window, "BitBtnOpenFile")->click();
        // Sorting is switched on so that the run passes through the Sorting list stage.
        Control<QCheckBox>(window, "CheckBoxSortList")->click();
        // The handler is installed only after Open, so each listed caption, the opening one
        // included, must be shown during the Proceed run. Otherwise the window is never closed and
        // the checks below fail.
        window.onPump = [&window, stage](const std::string& caption) {
            // isVisible keeps close from being called again on later pumps that show the same
            // caption.
            if (caption == stage && window.isVisible()) window.close();
        };

        Control<QPushButton>(window, "BitBtnProceed")->click();

        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.windowTitle(), "Braidor - Stopped by user");
        EXPECT_TRUE(messages_.shown.empty());
        EXPECT_FALSE(fs::exists(folder_.Path() / "Kor-line.txt"));
        EXPECT_FALSE(fs::exists(folder_.Path() / "LineKor-line.txt"));
    }
}

// A second Open inside the first would read one file into the other.
TEST_F(MainWindowTest, OpenAndTheOptionsAreOffWhileAFileIsRead) {
    int chooserCalls = 0;
    window_.SetFileChooser([&] {
        ++chooserCalls;
        return QString::fromStdString(input_.string());
    });
    Button("BitBtnOpenFile")->click();
    std::vector<bool> enabledDuringRead;
    window_.onPump = [&](const std::string&) {
        for (QWidget* control :
             std::initializer_list<QWidget*>{Button("BitBtnOpenFile"), Button("BitBtnProceed"),
                                             Control<QCheckBox>(window_, "CheckBoxDummyQuad"),
                                             Control<QSpinBox>(window_, "CSpinEditChannels"),
                                             Control<QSpinBox>(window_, "CSpinEditRest")})
            enabledDuringRead.push_back(control->isEnabled());
        // This nested click comes while the read is in progress and must not reach the chooser,
        // which keeps chooserCalls at 2, one for each outer click.
        Button("BitBtnOpenFile")->click();
    };

    Button("BitBtnOpenFile")->click();

    EXPECT_EQ(chooserCalls, 2);
    // At least one pump must come during the read, or the count below would pass on nothing.
    EXPECT_FALSE(enabledDuringRead.empty());
    EXPECT_EQ(std::count(enabledDuringRead.begin(), enabledDuringRead.end(), true), 0);
    EXPECT_TRUE(Button("BitBtnOpenFile")->isEnabled());
    EXPECT_TRUE(Button("BitBtnProceed")->isEnabled());
    EXPECT_TRUE(Control<QSpinBox>(window_, "CSpinEditChannels")->isEnabled());
    EXPECT_TRUE(Control<QSpinBox>(window_, "CSpinEditRest")->isEnabled());
}

// Each injection measures on the current electrodes of the one before: off,
// the statistics say so and the file is the grouping's; a rest of 1 offers
// Proceed again, turns the last two injections and shows the counts.
TEST_F(MainWindowTest, RestAfterCurrentReordersAndShowsItsCounts) {
    // Written over the fixture's file before Open, so this test reads only these three lines.
    WriteText(input_, "#,A,B,M,N\r\n1,1,2,3,4\r\n2,5,6,1,2\r\n3,3,4,5,6\r\n");
    chosen_ = QString::fromStdString(input_.string());
    Button("BitBtnOpenFile")->click();
    auto* rest = Control<QSpinBox>(window_, "CSpinEditRest");
    EXPECT_TRUE(rest->isEnabled());
    Button("BitBtnProceed")->click();
    EXPECT_EQ(Text("OptimizedRestLbl"), "off");
    // The rest box stays enabled after a run, so the rest can be changed without opening the file
    // again.
    EXPECT_TRUE(rest->isEnabled());
    EXPECT_FALSE(Button("BitBtnProceed")->isVisible());

    rest->setValue(1);
    EXPECT_EQ(window_.windowTitle(), "Braidor");
    EXPECT_TRUE(Button("BitBtnProceed")->isVisible());
    EXPECT_TRUE(Button("BitBtnProceed")->isEnabled());
    Button("BitBtnProceed")->click();

    EXPECT_EQ(window_.windowTitle(), "Braidor - Finished !");
    EXPECT_EQ(Text("OptimizedRestLbl"), "0 readings (2 before)");
    // The line file has columns M1 to M11, one more than the 10 channels, then the rows in their
    // turned order 1-2, 3-4, 5-6.
    EXPECT_EQ(
        ReadText(folder_.Path() / "LineKor-line.txt"),
        "Rest after current 1: 0 readings on an electrode that carried current within the "
        "last 1 injection (2 before)\r\n#\tA\tB\tM1\tM2\tM3\tM4\tM5\tM6\tM7\tM8\tM9\tM10\tM11\r\n"
        "1\t1\t2\t3\t4\r\n2\t3\t4\t5\t6\r\n3\t5\t6\t1\t2\r\n");
    Button("BitBtnOpenFile")->click();
    // Opening a file again empties the rest result.
    EXPECT_EQ(Text("OptimizedRestLbl"), "");
    EXPECT_TRUE(messages_.shown.empty());
}

// What escapes a handler is shown in the error box, and the window is
// left as after any ended read or run, ready for the next command.
TEST_F(MainWindowTest, AnErrorEscapingAHandlerIsShownAndTheWindowComesBack) {
    const struct {
        const char* button;
        const char* stage;
        // True only where a file had been read before the failure; a failed Open leaves no file to
        // run, so the options stay off.
        bool optionsAfter;
    } cases[] = {
        {"BitBtnOpenFile", "Braidor - Opening file...", false},
        {"BitBtnProceed", "Braidor - Optimizing...", true},
        {"BitBtnProceed", "Braidor - Writing files...", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        TScriptedMessages messages;
        TTestWindow window;
        window.SetMessages(&messages);
        window.SetFileChooser([this] { return QString::fromStdString(input_.string()); });
        window.show();
        // Proceed needs a loaded file, so those cases open it first, before the throwing handler
        // is installed.
        if (std::string(c.button) == "BitBtnProceed")
            Control<QPushButton>(window, "BitBtnOpenFile")->click();
        // c is captured by reference, and the lambda runs only inside this iteration's click.
        window.onPump = [&c](const std::string& caption) {
            if (caption == c.stage) throw std::runtime_error("the disk went away");
        };

        Control<QPushButton>(window, c.button)->click();

        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].Kind, "error");
        EXPECT_EQ(messages.shown[0].Text, "the disk went away");
        EXPECT_EQ(messages.shown[0].Caption, "Braidor");
        EXPECT_TRUE(Control<QPushButton>(window, "BitBtnOpenFile")->isEnabled());
        EXPECT_FALSE(Control<QPushButton>(window, "BitBtnStop")->isEnabled());
        EXPECT_EQ(Control<QSpinBox>(window, "CSpinEditChannels")->isEnabled(), c.optionsAfter);
        // No busy cursor may stay set after the error.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(fs::exists(folder_.Path() / "Kor-line.txt"));
    }
}

// Typed digits are the count, even when Proceed is pressed with the cursor
// still in the field; a text that is no count of the range gives way to the
// count in force.
TEST_F(MainWindowTest, ATypedChannelCountIsTheOneTheRunUses) {
    WriteText(input_, FanSequence());
    const struct {
        const char* typed;
        int used;
    } cases[] = {{"4", 4}, {"2", 2}, {"7", 7}, {"1", 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TTestWindow window;
        window.SetMessages(&messages_);
        window.SetFileChooser([this] { return QString::fromStdString(input_.string()); });
        window.show();
        Control<QPushButton>(window, "BitBtnOpenFile")->click();
        auto* channels = Control<QSpinBox>(window, "CSpinEditChannels");
        // Focus and a full selection make the typed digits replace the shown value. Proceed is
        // then clicked before the field loses focus.
        channels->setFocus();
        channels->selectAll();
        Type(channels, c.typed);

        Control<QPushButton>(window, "BitBtnProceed")->click();

        EXPECT_EQ(window.windowTitle(), "Braidor - Finished !");
        EXPECT_EQ(Control<QLabel>(window, "OptimizedChanUsedLbl")->text().toInt(), c.used);
        EXPECT_EQ(channels->text(), QString::number(c.used));
    }
    // After a run, typing a count offers Proceed again as the arrows do.
    TTestWindow window;
    window.SetFileChooser([this] { return QString::fromStdString(input_.string()); });
    window.SetMessages(&messages_);
    window.show();
    Control<QPushButton>(window, "BitBtnOpenFile")->click();
    Control<QPushButton>(window, "BitBtnProceed")->click();
    // Proceed is hidden after the run, so its return shows that typing counts as an option change.
    EXPECT_FALSE(Control<QPushButton>(window, "BitBtnProceed")->isVisible());
    auto* channels = Control<QSpinBox>(window, "CSpinEditChannels");
    channels->selectAll();
    Type(channels, "5");
    EXPECT_TRUE(Control<QPushButton>(window, "BitBtnProceed")->isVisible());
    EXPECT_TRUE(Control<QPushButton>(window, "BitBtnProceed")->isEnabled());
    EXPECT_EQ(window.windowTitle(), "Braidor");
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(MainWindowTest, WideningTheWindowShowsMoreOfTheLongPaths) {
    const fs::path deep = folder_.Path() / "a-rather-long-folder-name" / "another-long-folder";
    fs::create_directories(deep);
    WriteText(deep / "line.txt", DipoleSequence());
    chosen_ = QString::fromStdString((deep / "line.txt").string());
    window_.BitBtnOpenFileClick();
    const std::string narrow = Text("StaticTextInputFile");
    // At the starting width, the long path is cut with an ellipsis.
    EXPECT_NE(narrow.find("..."), std::string::npos) << narrow;
    // Widening lets the label grow and show a longer part of the path.
    window_.resize(1200, 388);
    EXPECT_GT(Text("StaticTextInputFile").size(), narrow.size());
    EXPECT_GT(Control<QLabel>(window_, "StaticTextInputFile")->width(), 263);
}

TEST_F(MainWindowTest, EveryTextFitsItsControlAtTheStartingSize) {
    for (QAbstractButton* button : window_.findChildren<QAbstractButton*>())
        EXPECT_GE(button->width(), button->sizeHint().width())
            << button->objectName().toStdString();
    for (QLabel* label : window_.findChildren<QLabel*>()) {
        // Labels with an Ignored horizontal policy do not take their width from their text, so
        // they are left out.
        if (label->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored) continue;
        EXPECT_GE(label->width(), label->minimumSizeHint().width()) << label->text().toStdString();
    }
}

// 23 quadripoles of 2000 ms in IP mode, 1 to 2 stacks: a cycle of 8 s, so
// 23 × (0.5 + 8) = 195.5 s and 23 × (0.5 + 16) = 379.5 s before grouping;
// on 10 channels each of the 8 current dipoles makes one injection:
// 8 × 8.5 = 68 s and 8 × 16.5 = 132 s.
TEST_F(MainWindowTest, FieldTimeBeforeAndAfterGroupingComesFromTheDescriptionBlock) {
    // The block uses the same comma separator as the quadripole lines and begins with a Name row.
    WriteText(input_, "Name,Line\r\nTime,2000\r\nStackMin,1\r\nStackMax,2\r\nMode,Rho and Ip\r\n" +
                          DipoleSequence());
    chosen_ = QString::fromStdString(input_.string());
    window_.BitBtnOpenFileClick();
    // 195.5 s and 379.5 s show as 3 and 6 minutes, and 68 s and 132 s after grouping show as 1 and
    // 2.
    EXPECT_EQ(Text("OriginalFieldTimeLbl"), "3-6 min");
    // The optimized time stays empty until a run has grouped the file.
    EXPECT_EQ(Text("OptimizedFieldTimeLbl"), "");
    window_.BitBtnProceedClick();
    EXPECT_EQ(Text("OptimizedStepCountLbl"), "8");
    EXPECT_EQ(Text("OptimizedFieldTimeLbl"), "1-2 min");
    EXPECT_EQ(Control<QLabel>(window_, "OptimizedFieldTimeLbl")->toolTip().toStdString(),
              "Model: 0.5 s per injection + 1-2 stacks x 8 s (2000 ms x 4, Rho and Ip)");

    // A file without the block gets no figure, and says so.
    WriteText(input_, DipoleSequence());
    // The second Open rereads the same path, now without the block, and the original labels are
    // replaced.
    window_.BitBtnOpenFileClick();
    EXPECT_EQ(Text("OriginalFieldTimeLbl"),
              "unknown (the file gives no Time, StackMin, StackMax, Mode)");
    EXPECT_EQ(Control<QLabel>(window_, "OriginalFieldTimeLbl")->toolTip(), "");
}

} // namespace
