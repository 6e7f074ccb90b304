#pragma once

#include "optimizer/optimizer_state.h"
#include "optimizer/optimizer_ui.h"
#include "path_label.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

// The optimizer's one window: open a text sequence file, choose the options,
// Proceed, Stop, read the statistics. The window only moves values between
// its controls and the core, which does all the work through TOptimizerUi.
class TMainFrm : public QWidget, public TOptimizerUi {
public:
    // Chooses the file to open; none when the user cancels.
    using TFileChooser = std::function<std::optional<QString>()>;

    explicit TMainFrm(QWidget* parent = nullptr);
    ~TMainFrm() override;

    // Tests replace the dialog and the message boxes.
    void SetFileChooser(TFileChooser chooser) { chooser_ = std::move(chooser); }
    void SetMessages(TMessages* messages) { messages_ = messages; }

    void BitBtnOpenFileClick();
    void BitBtnProceedClick();
    void BitBtnStopClick() { stopRequested_ = true; }
    void OptionChanged();

    // TOptimizerUi
    void SetCaption(const std::string& caption) override;
    void Pump() override;
    void SetBusyCursor(bool busy) override;
    void SetGaugeMax(int maximum) override;
    void SetGauge(int position) override;
    void SetStopEnabled(bool enabled) override;
    bool StopRequested() override { return stopRequested_; }
    TMessages& Messages() override { return *messages_; }

protected:
    // Closing while a file is read or a run goes on stops it; the window
    // closes once it has ended, with no file written.
    void closeEvent(QCloseEvent* event) override;

private:
    class TBusy;

    // Runs a button's handler; what escapes it is shown in the error box.
    void RunHandler(void (TMainFrm::*handler)());
    void BuildControls();
    QLayout* BuildPathRows();
    QLayout* BuildChannelRow();
    QLayout* BuildRestRow();
    QWidget* BuildRunRow();
    QGroupBox* BuildOriginalStatistics();
    QGroupBox* BuildOptimizedStatistics();
    void ShowPaths();
    void ShowStatistics(const TOptimizerState& state);
    void ShowFieldTimes(const TOptimizerState& state);
    void ClearOriginalStatistics();
    void ClearOptimizedStatistics();
    void SetOptionsEnabled(bool enabled);
    void ShowProceed(bool enabled);
    TOptimizerOptions Options() const;

    QPushButton* BitBtnOpenFile;
    TPathLabel* StaticTextInputFile;
    TPathLabel* StaticTextOutputFile;
    TPathLabel* StaticTextOutputLineFile;
    QCheckBox* CheckBoxDummyQuad;
    QCheckBox* CheckBoxSortList;
    QSpinBox* CSpinEditChannels;
    QSpinBox* CSpinEditRest;
    QPushButton* BitBtnStop;
    QProgressBar* CGauge;
    // Stop and the gauge, which Proceed stands in place of while shown.
    QWidget* progressRow_;
    QPushButton* BitBtnProceed;
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox2;
    QLabel* OriginalQuadMaxLbl;
    QLabel* OriginalInjectionLbl;
    QLabel* OriginalMeasureLbl;
    QLabel* OptimizedQuadMaxLbl;
    QLabel* OptimizedStepCountLbl;
    QLabel* OptimizedChanUsedLbl;
    QLabel* OptimizedQuadByStepRatioLbl;
    QLabel* OptimizedRestLbl;
    // The field time before and after grouping, under the model's defaults.
    QLabel* OriginalFieldTimeLbl = nullptr;
    QLabel* OptimizedFieldTimeLbl = nullptr;

    std::unique_ptr<TMessages> ownMessages_;
    TMessages* messages_;
    TFileChooser chooser_;
    QString inputPath_, outputPath_, linePath_;
    bool stopRequested_ = false;
    bool busy_ = false;
    bool busyCursor_ = false;
    bool closeWhenIdle_ = false;
};
