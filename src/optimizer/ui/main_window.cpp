/*
 * Builds and drives the main window: one column of controls to open a sequence file, set the
 * options, run the optimization and show two statistics boxes. Every button and option signal goes
 * through RunHandler, which turns exceptions into an error box and carries out a close that was
 * asked for during work. Reading and running happen inside the click handlers, with Pump letting
 * events through. A TBusy held for the length of a handler keeps Open and the options off and
 * restores them at the end. The window is also the UI object that LoadSequence and
 * OptimizeSequence report to.
 */
#include "main_window.h"

#include "common/ui/help.h"
#include "common/ui/qt_messages.h"
#include "optimizer/field_time_statistics.h"
#include "optimizer/load_sequence.h"
#include "optimizer/optimize_sequence.h"
#include "optimizer/output_files.h"
#include "optimizer/rest_order.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>
#include <exception>

namespace {

// The size the window starts with; the layout makes it larger when the
// font needs more.
constexpr int kStartWidth = 351;
constexpr int kStartHeight = 388;
constexpr int kBraidorHelpTopic = 2000;

QPushButton* Button(const char* text, const char* name) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    return button;
}

QCheckBox* CheckBox(const char* text, const char* name, bool checked) {
    auto* box = new QCheckBox(text);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

QLabel* Caption(const char* text, const char* name = nullptr) {
    auto* label = new QLabel(text);
    if (name) label->setObjectName(name);
    return label;
}

// One "caption : value" row of a statistics box.
QLabel* StatisticRow(QFormLayout* rows, const char* caption, const char* name) {
    auto* value = new QLabel;
    value->setObjectName(name);
    rows->addRow(caption, value);
    return value;
}

QString LabelText(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// One read of a file or one run: Open and the options are off meanwhile, so
// that nothing starts inside it. However the handler ends, Open comes back,
// the options as they were (or on, once the handler says so), Stop off and
// the normal cursor.
class TMainFrm::TBusy {
public:
    // The options' state on entry is read from CheckBoxDummyQuad alone, since SetOptionsEnabled
    // turns all four on or off together.
    explicit TBusy(TMainFrm& window)
        : window_(window), optionsAfter_(window.CheckBoxDummyQuad->isEnabled()) {
        // busy_ makes OptionChanged ignore signals and makes closeEvent defer a close while the
        // handler runs.
        window_.busy_ = true;
        window_.BitBtnOpenFile->setEnabled(false);
        window_.SetOptionsEnabled(false);
    }
    // Runs when the handler returns or throws, and before RunHandler checks closeWhenIdle_, so a
    // close asked for during the work happens once busy_ is false again.
    ~TBusy() {
        window_.busy_ = false;
        // Drops the wait cursor, whatever turned it on during the handler.
        window_.SetBusyCursor(false);
        window_.BitBtnStop->setEnabled(false);
        window_.SetOptionsEnabled(optionsAfter_);
        window_.BitBtnOpenFile->setEnabled(true);
    }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

    // Lets a handler switch the options on at exit instead of restoring their earlier state.
    void OptionsOnAfter() { optionsAfter_ = true; }

private:
    TMainFrm& window_;
    bool optionsAfter_;
};

TMainFrm::TMainFrm(QWidget* parent) : QWidget(parent) {
    // messages_ points at this window's own TQtMessages; the error boxes from RunHandler go
    // through it.
    ownMessages_ = std::make_unique<TQtMessages>(this);
    messages_ = ownMessages_.get();
    chooser_ = [this]() -> std::optional<QString> {
        const QString file = QFileDialog::getOpenFileName(
            this, QStringLiteral("Open sequence file"), QString(), "Text sequence file (*.txt)");
        // An empty name means the dialog was cancelled.
        if (file.isEmpty()) return std::nullopt;
        return file;
    };
    setWindowTitle("Braidor");
    BuildControls();
    // Starts at kStartWidth by kStartHeight, unless the layout's minimum is larger in either
    // direction.
    resize(layout()->minimumSize().expandedTo(QSize(kStartWidth, kStartHeight)));
}

TMainFrm::~TMainFrm() = default;

void TMainFrm::BuildControls() {
    BitBtnOpenFile = Button("Open sequence file", "BitBtnOpenFile");
    CheckBoxDummyQuad =
        CheckBox("Allow optimal insertion of dummy quadripoles", "CheckBoxDummyQuad", true);
    CheckBoxSortList =
        CheckBox("Allow sorting of the quadripoles before optimization", "CheckBoxSortList", false);

    auto* openRow = new QHBoxLayout;
    openRow->addWidget(BitBtnOpenFile, 1);
    openRow->addWidget(AddHelpButton(this, kBraidorHelpTopic));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(openRow);
    layout->addLayout(BuildPathRows());
    layout->addWidget(CheckBoxDummyQuad);
    layout->addWidget(CheckBoxSortList);
    layout->addLayout(BuildChannelRow());
    layout->addLayout(BuildRestRow());
    layout->addWidget(BuildRunRow());
    layout->addWidget(BuildOriginalStatistics());
    layout->addWidget(BuildOptimizedStatistics());
    layout->addStretch();

    // Runs only after every widget exists, since both calls reach widgets built above; the options
    // stay off until a file loads.
    SetOptionsEnabled(false);
    ShowProceed(false);

    // Wraps a member handler in a slot that calls it through RunHandler.
    const auto handled = [this](void (TMainFrm::*handler)()) {
        return [this, handler] { RunHandler(handler); };
    };
    connect(BitBtnOpenFile, &QPushButton::clicked, this, handled(&TMainFrm::BitBtnOpenFileClick));
    connect(BitBtnProceed, &QPushButton::clicked, this, handled(&TMainFrm::BitBtnProceedClick));
    connect(BitBtnStop, &QPushButton::clicked, this, handled(&TMainFrm::BitBtnStopClick));
    connect(CheckBoxDummyQuad, &QCheckBox::clicked, this, handled(&TMainFrm::OptionChanged));
    connect(CheckBoxSortList, &QCheckBox::clicked, this, handled(&TMainFrm::OptionChanged));
    // With keyboard tracking on, valueChanged arrives for each digit typed, and each one reaches
    // OptionChanged.
    connect(CSpinEditChannels, &QSpinBox::valueChanged, this, handled(&TMainFrm::OptionChanged));
    connect(CSpinEditRest, &QSpinBox::valueChanged, this, handled(&TMainFrm::OptionChanged));
}

// Catches everything a handler throws, so no exception leaves a Qt slot; a std::exception shows
// its message, anything else a generic one.
void TMainFrm::RunHandler(void (TMainFrm::*handler)()) {
    try {
        (this->*handler)();
    } catch (const std::exception& error) {
        messages_->ErrorBox(error.what(), "Braidor");
    } catch (...) {
        messages_->ErrorBox("Unexpected error", "Braidor");
    }
    // A close deferred by closeEvent is carried out here once no handler is busy. A handler
    // running inside another handler's Pump still sees busy_ and leaves the close to the outer
    // one.
    if (closeWhenIdle_ && !busy_) close();
}

void TMainFrm::closeEvent(QCloseEvent* event) {
    // While busy, the close is refused: a stop is requested, and the close is tried again when the
    // running handler returns.
    if (busy_) {
        stopRequested_ = true;
        closeWhenIdle_ = true;
        event->ignore();
        return;
    }
    // Clears the pending close, since the window now closes for real.
    closeWhenIdle_ = false;
    QWidget::closeEvent(event);
}

QLayout* TMainFrm::BuildPathRows() {
    StaticTextInputFile = new TPathLabel("StaticTextInputFile");
    StaticTextOutputFile = new TPathLabel("StaticTextOutputFile");
    StaticTextOutputLineFile = new TPathLabel("StaticTextOutputLineFile");
    auto* rows = new QGridLayout;
    rows->addWidget(Caption("Input file :", "Label1"), 0, 0);
    rows->addWidget(StaticTextInputFile, 0, 1);
    rows->addWidget(Caption("Output files :", "Label2"), 1, 0);
    rows->addWidget(StaticTextOutputFile, 1, 1);
    rows->addWidget(StaticTextOutputLineFile, 2, 1);
    // The path column takes the spare width, so the path labels get whatever the captions leave.
    rows->setColumnStretch(1, 1);
    return rows;
}

QLayout* TMainFrm::BuildChannelRow() {
    CSpinEditChannels = new QSpinBox;
    CSpinEditChannels->setObjectName("CSpinEditChannels");
    // The default is 10, the largest value the range allows.
    CSpinEditChannels->setRange(2, 10);
    CSpinEditChannels->setValue(10);
    // Each digit typed is the count at once, so that Proceed takes it with
    // the cursor still in the field; a text outside 2 to 10 is never the
    // count, and the field shows the count in force again when it is left.
    CSpinEditChannels->setKeyboardTracking(true);
    auto* row = new QHBoxLayout;
    row->addWidget(Caption("Set the maximum number of channels to be used (2 to 10) :", "Label3"));
    row->addStretch();
    row->addWidget(CSpinEditChannels);
    return row;
}

QLayout* TMainFrm::BuildRestRow() {
    CSpinEditRest = new QSpinBox;
    CSpinEditRest->setObjectName("CSpinEditRest");
    CSpinEditRest->setRange(0, kMaxRestAfterCurrent);
    CSpinEditRest->setValue(0);
    CSpinEditRest->setKeyboardTracking(true);
    CSpinEditRest->setToolTip(
        "An electrode that has just carried current stays polarised and spoils the IP readings "
        "it takes part in. The injections are put in an order where an electrode that carried "
        "current measures no potential in the number of injections given here, as far as an "
        "order allows. 0 keeps the order of the grouping.");
    auto* label = Caption("Rest after current (injections, 0 = off) :", "LabelRest");
    // The caption shows the same tool tip as the field.
    label->setToolTip(CSpinEditRest->toolTip());
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addStretch();
    row->addWidget(CSpinEditRest);
    return row;
}

// Proceed and the Stop-and-gauge row share one place: whichever is shown
// stands there.
QWidget* TMainFrm::BuildRunRow() {
    BitBtnStop = Button("Stop", "BitBtnStop");
    CGauge = new QProgressBar;
    CGauge->setObjectName("CGauge");
    CGauge->setFormat("%p%");
    QFont bold = CGauge->font();
    bold.setBold(true);
    CGauge->setFont(bold);
    progressRow_ = new QWidget;
    auto* progress = new QHBoxLayout(progressRow_);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->addWidget(BitBtnStop);
    progress->addWidget(CGauge, 1);

    BitBtnProceed = Button("Proceed", "BitBtnProceed");
    auto* place = new QWidget;
    auto* cell = new QGridLayout(place);
    cell->setContentsMargins(0, 0, 0, 0);
    // Both widgets share cell 0, 0; ShowProceed and BitBtnProceedClick show one and hide the
    // other.
    cell->addWidget(progressRow_, 0, 0);
    cell->addWidget(BitBtnProceed, 0, 0);
    return place;
}

QGroupBox* TMainFrm::BuildOriginalStatistics() {
    GroupBox1 = new QGroupBox("Original sequence statistics");
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setEnabled(false);
    auto* rows = new QFormLayout(GroupBox1);
    OriginalQuadMaxLbl = StatisticRow(rows, "Quad. number :", "OriginalQuadMaxLbl");
    OriginalInjectionLbl = StatisticRow(rows, "Injection :", "OriginalInjectionLbl");
    OriginalMeasureLbl = StatisticRow(rows, "Measure :", "OriginalMeasureLbl");
    OriginalFieldTimeLbl = StatisticRow(rows, "Field time :", "OriginalFieldTimeLbl");
    // A long field time text wraps onto several lines instead of widening the box.
    OriginalFieldTimeLbl->setWordWrap(true);
    return GroupBox1;
}

QGroupBox* TMainFrm::BuildOptimizedStatistics() {
    GroupBox2 = new QGroupBox("Optimized sequence statistics");
    GroupBox2->setObjectName("GroupBox2");
    GroupBox2->setEnabled(false);
    auto* rows = new QFormLayout(GroupBox2);
    OptimizedQuadMaxLbl = StatisticRow(rows, "Quad. number :", "OptimizedQuadMaxLbl");
    OptimizedStepCountLbl = StatisticRow(rows, "Number of injection :", "OptimizedStepCountLbl");
    OptimizedChanUsedLbl =
        StatisticRow(rows, "Number of channels finally used :", "OptimizedChanUsedLbl");
    OptimizedQuadByStepRatioLbl =
        StatisticRow(rows, "Optimization gain :", "OptimizedQuadByStepRatioLbl");
    OptimizedRestLbl = StatisticRow(rows, "Rest after current :", "OptimizedRestLbl");
    OptimizedFieldTimeLbl = StatisticRow(rows, "Field time :", "OptimizedFieldTimeLbl");
    OptimizedFieldTimeLbl->setWordWrap(true);
    return GroupBox2;
}

void TMainFrm::ShowPaths() {
    StaticTextInputFile->SetPath(inputPath_);
    StaticTextOutputFile->SetPath(outputPath_);
    StaticTextOutputLineFile->SetPath(linePath_);
}

void TMainFrm::ClearOriginalStatistics() {
    for (QLabel* label : {OriginalQuadMaxLbl, OriginalInjectionLbl, OriginalMeasureLbl})
        label->clear();
    OriginalFieldTimeLbl->clear();
}

void TMainFrm::ClearOptimizedStatistics() {
    for (QLabel* label : {OptimizedQuadMaxLbl, OptimizedStepCountLbl, OptimizedChanUsedLbl,
                          OptimizedQuadByStepRatioLbl, OptimizedRestLbl})
        label->clear();
    OptimizedFieldTimeLbl->clear();
}

void TMainFrm::ShowStatistics(const TOptimizerState& state) {
    OriginalQuadMaxLbl->setText(LabelText(state.OriginalQuadMaxLbl));
    OriginalInjectionLbl->setText(LabelText(state.OriginalInjectionLbl));
    OriginalMeasureLbl->setText(LabelText(state.OriginalMeasureLbl));
    OptimizedQuadMaxLbl->setText(LabelText(state.OptimizedQuadMaxLbl));
    OptimizedStepCountLbl->setText(LabelText(state.OptimizedStepCountLbl));
    OptimizedChanUsedLbl->setText(LabelText(state.OptimizedChanUsedLbl));
    OptimizedQuadByStepRatioLbl->setText(LabelText(state.OptimizedQuadByStepRatioLbl));
    OptimizedRestLbl->setText(LabelText(state.OptimizedRestLbl));
    ShowFieldTimes(state);
}

// A model, not a measurement: the tool tip says what the figures rest on.
void TMainFrm::ShowFieldTimes(const TOptimizerState& state) {
    const TFieldTimeStatistics statistics = FieldTimeStatistics(state);
    const QString basis =
        statistics.Basis.empty() ? QString() : "Model: " + QString::fromStdString(statistics.Basis);
    OriginalFieldTimeLbl->setText(QString::fromStdString(statistics.Original));
    OriginalFieldTimeLbl->setToolTip(basis);
    OptimizedFieldTimeLbl->setText(QString::fromStdString(statistics.Optimized));
    OptimizedFieldTimeLbl->setToolTip(basis);
}

void TMainFrm::SetOptionsEnabled(bool enabled) {
    CheckBoxDummyQuad->setEnabled(enabled);
    CheckBoxSortList->setEnabled(enabled);
    CSpinEditChannels->setEnabled(enabled);
    CSpinEditRest->setEnabled(enabled);
}

void TMainFrm::ShowProceed(bool enabled) {
    BitBtnProceed->setEnabled(enabled);
    BitBtnProceed->show();
    // Proceed always comes back in place of the gauge row, whether enabled or not.
    progressRow_->hide();
}

TOptimizerOptions TMainFrm::Options() const {
    TOptimizerOptions options;
    options.Channels = CSpinEditChannels->value();
    options.AllowDummies = CheckBoxDummyQuad->isChecked();
    options.AllowSorting = CheckBoxSortList->isChecked();
    options.RestAfterCurrent = CSpinEditRest->value();
    // The decimal point of the default QLocale, which FormatGain puts into the gain text.
    options.DecimalSeparator = QString(QLocale().decimalPoint()).toStdString();
    return options;
}

void TMainFrm::BitBtnOpenFileClick() {
    ClearOriginalStatistics();
    ClearOptimizedStatistics();
    // Proceed stays off from here until a file has loaded.
    ShowProceed(false);
    const std::optional<QString> chosen = chooser_();
    // A cancelled dialog leaves the paths, the options and the busy state as they were; only the
    // statistics have been cleared.
    if (!chosen) return;
    TBusy busy(*this);
    inputPath_ = *chosen;
    outputPath_ = QString::fromStdString(OutputPathFor(chosen->toStdString()).string());
    linePath_ = QString::fromStdString(LinePathFor(chosen->toStdString()).string());
    ShowPaths();
    // Lets the new paths paint before the read starts.
    Pump();
    TOptimizerState state;
    const bool loaded = LoadSequence(state, inputPath_.toStdString(), Options(), *this);
    // The statistics show even after a failed read, with whatever LoadSequence filled in.
    ShowStatistics(state);
    // After a failed read Proceed stays off and the options come back as they were before the
    // read.
    if (!loaded) return;
    ShowProceed(true);
    busy.OptionsOnAfter();
}

void TMainFrm::BitBtnProceedClick() {
    ClearOptimizedStatistics();
    TBusy busy(*this);
    // The options come back on after the run, however it ends.
    busy.OptionsOnAfter();
    CGauge->setValue(CGauge->minimum());
    BitBtnProceed->hide();
    progressRow_->show();
    BitBtnStop->setEnabled(true);
    // A stop left over from earlier, such as the one closeEvent sets during a read, must not cut
    // this run short.
    stopRequested_ = false;
    Pump();
    TOptimizerState state;
    const TOptimizerOptions options = Options();
    // The file is read again with the current options before optimizing, and OptimizeSequence runs
    // only when that read succeeds.
    if (LoadSequence(state, inputPath_.toStdString(), options, *this))
        OptimizeSequence(state, options, *this);
    // After the run the gauge row stays in place until Open or an option change calls ShowProceed.
    ShowStatistics(state);
}

// The options are off during a read or a run; a change reaching them then
// must not offer Proceed in the middle of it.
void TMainFrm::OptionChanged() {
    if (busy_) return;
    // Brings the title back to "Braidor" after captions set during work, such as the one
    // SegmentInjections sets.
    SetCaption("Braidor");
    ShowProceed(true);
}

void TMainFrm::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void TMainFrm::Pump() {
    // Handles pending events, so the window repaints and clicks such as Stop or a close arrive
    // during long work; their handlers then run nested inside the current one.
    QCoreApplication::processEvents();
}

void TMainFrm::SetBusyCursor(bool busy) {
    // Qt stacks override cursors, so the flag keeps at most one pushed and makes a repeated call
    // with the same value do nothing.
    if (busy == busyCursor_) return;
    busyCursor_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TMainFrm::SetGaugeMax(int maximum) {
    // A maximum of 0 would turn the bar into Qt's busy indicator, so the maximum is never below 1.
    CGauge->setMaximum(std::max(1, maximum));
}

void TMainFrm::SetGauge(int position) {
    CGauge->setValue(position);
}

void TMainFrm::SetStopEnabled(bool enabled) {
    BitBtnStop->setEnabled(enabled);
}
