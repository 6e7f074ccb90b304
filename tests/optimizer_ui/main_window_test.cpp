#include "optimizer/ui/main_window.h"
#include "support/file_contents.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QProgressBar>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A dipole-dipole line of 12 electrodes, levels 1 to 3.
std::string DipoleSequence() {
    std::string text = "#,A,B,M,N\r\n";
    int index = 1;
    for (int a = 1; a <= 8; ++a)
        for (int n = 1; n <= 3 && a + n + 2 <= 12; ++n)
            text += std::to_string(index++) + "," + std::to_string(a) + "," +
                    std::to_string(a + 1) + "," + std::to_string(a + n + 1) + "," +
                    std::to_string(a + n + 2) + "\r\n";
    return text;
}

template <typename T> T* Control(QWidget& window, const char* name) {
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
        if (stopAtPump && ++pumps == *stopAtPump) BitBtnStopClick();
    }
    std::optional<int> stopAtPump;
    int pumps = 0;
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        input_ = folder_.Path() / "line.txt";
        WriteText(input_, DipoleSequence());
        window_.SetMessages(&messages_);
        window_.SetFileChooser([this] { return chosen_; });
        window_.show();
    }

    std::string Text(const char* label) {
        return Control<QLabel>(window_, label)->text().toStdString();
    }
    QPushButton* Button(const char* name) { return Control<QPushButton>(window_, name); }

    TTempFolder folder_;
    fs::path input_;
    TScriptedMessages messages_;
    TTestWindow window_;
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
    EXPECT_EQ(Control<QSpinBox>(window_, "CSpinEditChannels")->value(), 10);
}

TEST_F(MainWindowTest, OpeningAFileShowsItsStatisticsAndOffersProceed) {
    chosen_ = QString::fromStdString(input_.string());
    window_.BitBtnOpenFileClick();
    EXPECT_EQ(Text("OriginalQuadMaxLbl"), "23");
    EXPECT_EQ(Text("OriginalInjectionLbl"), "Dipole Only");
    EXPECT_EQ(Text("OriginalMeasureLbl"), "Dipole Only");
    EXPECT_TRUE(Button("BitBtnProceed")->isEnabled());
    EXPECT_TRUE(Control<QSpinBox>(window_, "CSpinEditChannels")->isEnabled());
    EXPECT_TRUE(Text("StaticTextOutputFile").ends_with("Kor-line.txt"));
    EXPECT_EQ(window_.windowTitle(), "Braidor");
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(MainWindowTest, CancellingTheDialogEmptiesTheStatistics) {
    chosen_ = QString::fromStdString(input_.string());
    window_.BitBtnOpenFileClick();
    chosen_.reset();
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
    EXPECT_FALSE(Button("BitBtnStop")->isEnabled());
    EXPECT_TRUE(Button("BitBtnOpenFile")->isEnabled());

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
    window_.pumps = 0;
    window_.stopAtPump = 3;
    window_.BitBtnProceedClick();
    EXPECT_EQ(window_.windowTitle(), "Braidor - Stopped by user");
    EXPECT_FALSE(fs::exists(folder_.Path() / "Kor-line.txt"));
    EXPECT_FALSE(fs::exists(folder_.Path() / "LineKor-line.txt"));
}

TEST_F(MainWindowTest, WideningTheWindowShowsMoreOfTheLongPaths) {
    const fs::path deep = folder_.Path() / "a-rather-long-folder-name" / "another-long-folder";
    fs::create_directories(deep);
    WriteText(deep / "line.txt", DipoleSequence());
    chosen_ = QString::fromStdString((deep / "line.txt").string());
    window_.BitBtnOpenFileClick();
    const std::string narrow = Text("StaticTextInputFile");
    EXPECT_NE(narrow.find("..."), std::string::npos) << narrow;
    window_.resize(1200, 388);
    EXPECT_GT(Text("StaticTextInputFile").size(), narrow.size());
    EXPECT_GT(Control<QLabel>(window_, "StaticTextInputFile")->width(), 263);
}

TEST_F(MainWindowTest, EveryTextFitsItsControlAtTheStartingSize) {
    for (QAbstractButton* button : window_.findChildren<QAbstractButton*>())
        EXPECT_GE(button->width(), button->sizeHint().width())
            << button->objectName().toStdString();
    for (QLabel* label : window_.findChildren<QLabel*>()) {
        if (label->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored) continue;
        EXPECT_GE(label->width(), label->minimumSizeHint().width()) << label->text().toStdString();
    }
}

} // namespace
