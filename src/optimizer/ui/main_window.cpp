#include "main_window.h"

#include "optimizer/load_sequence.h"
#include "optimizer/optimize_sequence.h"
#include "optimizer/output_files.h"
#include "optimizer/path_display.h"
#include "common/ui/qt_messages.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QResizeEvent>

namespace {

constexpr int kDesignWidth = 351;
constexpr int kDesignHeight = 388;

QLabel* Label(QWidget* parent, const char* text, int left, int top) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QLabel* SunkenText(QWidget* parent, const char* name) {
    auto* text = new QLabel(parent);
    text->setObjectName(name);
    text->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return text;
}

// One "caption : value" row of a statistics box.
QLabel* StatisticRow(QGroupBox* box, const char* caption, const char* name, int row) {
    Label(box, caption, 10, 16 + row * 15);
    auto* value = new QLabel(box);
    value->setObjectName(name);
    value->setGeometry(190, 16 + row * 15, 120, 15);
    return value;
}

QString LabelText(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

TMainFrm::TMainFrm(QWidget* parent) : QWidget(parent) {
    ownMessages_ = std::make_unique<TQtMessages>(this);
    messages_ = ownMessages_.get();
    chooser_ = [this]() -> std::optional<QString> {
        const QString file = QFileDialog::getOpenFileName(
            this, QStringLiteral("Open sequence file"), QString(), "Text sequence file (*.txt)");
        if (file.isEmpty()) return std::nullopt;
        return file;
    };
    setWindowTitle("Braidor");
    // The control places are laid out for an 8-point sans-serif font.
    QFont small = font();
    small.setPointSizeF(7.5);
    setFont(small);
    setMinimumSize(kDesignWidth, kDesignHeight);
    resize(kDesignWidth, kDesignHeight);
    BuildControls();
}

TMainFrm::~TMainFrm() = default;

void TMainFrm::Stretch(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(left, top, width, height);
    stretching_.emplace_back(control, width);
}

void TMainFrm::BuildControls() {
    BitBtnOpenFile = new QPushButton("Open sequence file", this);
    BitBtnOpenFile->setObjectName("BitBtnOpenFile");
    Stretch(BitBtnOpenFile, 10, 10, 323, 25);
    Label(this, "Input file :", 10, 40)->setObjectName("Label1");
    StaticTextInputFile = SunkenText(this, "StaticTextInputFile");
    Stretch(StaticTextInputFile, 70, 40, 263, 15);
    Label(this, "Output files :", 10, 60)->setObjectName("Label2");
    StaticTextOutputFile = SunkenText(this, "StaticTextOutputFile");
    Stretch(StaticTextOutputFile, 70, 60, 263, 15);
    StaticTextOutputLineFile = SunkenText(this, "StaticTextOutputLineFile");
    Stretch(StaticTextOutputLineFile, 70, 80, 263, 15);

    CheckBoxDummyQuad = new QCheckBox("Allow optimal insertion of dummy quadripoles", this);
    CheckBoxDummyQuad->setObjectName("CheckBoxDummyQuad");
    CheckBoxDummyQuad->setGeometry(10, 100, 231, 17);
    CheckBoxDummyQuad->setChecked(true);
    CheckBoxSortList = new QCheckBox("Allow sorting of the quadripoles before optimization", this);
    CheckBoxSortList->setObjectName("CheckBoxSortList");
    CheckBoxSortList->setGeometry(10, 120, 325, 17);
    Label(this, "Set the maximum number of channels to be used (2 to 10) :", 11, 145)
        ->setObjectName("Label3");
    CSpinEditChannels = new QSpinBox(this);
    CSpinEditChannels->setObjectName("CSpinEditChannels");
    CSpinEditChannels->setGeometry(291, 142, 42, 22);
    CSpinEditChannels->setRange(2, 10);
    CSpinEditChannels->setValue(10);
    // Arrows only: a typed value would change the options without a click.
    if (auto* edit = CSpinEditChannels->findChild<QLineEdit*>()) edit->setReadOnly(true);

    BitBtnStop = new QPushButton("Stop", this);
    BitBtnStop->setObjectName("BitBtnStop");
    BitBtnStop->setGeometry(10, 170, 61, 25);
    CGauge = new QProgressBar(this);
    CGauge->setObjectName("CGauge");
    CGauge->setFormat("%p%");
    QFont bold = CGauge->font();
    bold.setBold(true);
    CGauge->setFont(bold);
    Stretch(CGauge, 80, 170, 253, 25);
    BitBtnProceed = new QPushButton("Proceed", this);
    BitBtnProceed->setObjectName("BitBtnProceed");
    Stretch(BitBtnProceed, 10, 170, 323, 25);
    BitBtnProceed->raise();

    GroupBox1 = new QGroupBox("Original sequence statistics", this);
    GroupBox1->setObjectName("GroupBox1");
    Stretch(GroupBox1, 10, 200, 323, 61);
    OriginalQuadMaxLbl = StatisticRow(GroupBox1, "Quad. number :", "OriginalQuadMaxLbl", 0);
    OriginalInjectionLbl = StatisticRow(GroupBox1, "Injection :", "OriginalInjectionLbl", 1);
    OriginalMeasureLbl = StatisticRow(GroupBox1, "Measure :", "OriginalMeasureLbl", 2);
    GroupBox2 = new QGroupBox("Optimized sequence statistics", this);
    GroupBox2->setObjectName("GroupBox2");
    Stretch(GroupBox2, 10, 270, 323, 81);
    OptimizedQuadMaxLbl = StatisticRow(GroupBox2, "Quad. number :", "OptimizedQuadMaxLbl", 0);
    OptimizedStepCountLbl =
        StatisticRow(GroupBox2, "Number of injection :", "OptimizedStepCountLbl", 1);
    OptimizedChanUsedLbl =
        StatisticRow(GroupBox2, "Number of channels finally used :", "OptimizedChanUsedLbl", 2);
    OptimizedQuadByStepRatioLbl =
        StatisticRow(GroupBox2, "Optimization gain :", "OptimizedQuadByStepRatioLbl", 3);

    SetOptionsEnabled(false);
    ShowProceed(false);

    connect(BitBtnOpenFile, &QPushButton::clicked, this, [this] { BitBtnOpenFileClick(); });
    connect(BitBtnProceed, &QPushButton::clicked, this, [this] { BitBtnProceedClick(); });
    connect(BitBtnStop, &QPushButton::clicked, this, [this] { BitBtnStopClick(); });
    connect(CheckBoxDummyQuad, &QCheckBox::clicked, this, [this] { OptionChanged(); });
    connect(CheckBoxSortList, &QCheckBox::clicked, this, [this] { OptionChanged(); });
    connect(CSpinEditChannels, &QSpinBox::valueChanged, this, [this] { OptionChanged(); });
}

void TMainFrm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int extra = width() - kDesignWidth;
    for (auto [control, designWidth] : stretching_)
        control->resize(designWidth + extra, control->height());
    ShowPaths();
}

void TMainFrm::ShowPaths() {
    const std::pair<QLabel*, QString*> shown[] = {{StaticTextInputFile, &inputPath_},
                                                  {StaticTextOutputFile, &outputPath_},
                                                  {StaticTextOutputLineFile, &linePath_}};
    for (auto [label, path] : shown) {
        const QFontMetrics metrics(label->font());
        const int room = label->width() - 4;
        label->setText(
            QString::fromStdString(ElidePath(path->toStdString(), [&](const std::string& text) {
                return metrics.horizontalAdvance(QString::fromStdString(text)) <= room;
            })));
    }
}

void TMainFrm::ClearOriginalStatistics() {
    for (QLabel* label : {OriginalQuadMaxLbl, OriginalInjectionLbl, OriginalMeasureLbl})
        label->clear();
}

void TMainFrm::ClearOptimizedStatistics() {
    for (QLabel* label : {OptimizedQuadMaxLbl, OptimizedStepCountLbl, OptimizedChanUsedLbl,
                          OptimizedQuadByStepRatioLbl})
        label->clear();
}

void TMainFrm::ShowStatistics(const TOptimizerState& state) {
    OriginalQuadMaxLbl->setText(LabelText(state.OriginalQuadMaxLbl));
    OriginalInjectionLbl->setText(LabelText(state.OriginalInjectionLbl));
    OriginalMeasureLbl->setText(LabelText(state.OriginalMeasureLbl));
    OptimizedQuadMaxLbl->setText(LabelText(state.OptimizedQuadMaxLbl));
    OptimizedStepCountLbl->setText(LabelText(state.OptimizedStepCountLbl));
    OptimizedChanUsedLbl->setText(LabelText(state.OptimizedChanUsedLbl));
    OptimizedQuadByStepRatioLbl->setText(LabelText(state.OptimizedQuadByStepRatioLbl));
}

void TMainFrm::SetOptionsEnabled(bool enabled) {
    CheckBoxDummyQuad->setEnabled(enabled);
    CheckBoxSortList->setEnabled(enabled);
    CSpinEditChannels->setEnabled(enabled);
}

void TMainFrm::ShowProceed(bool enabled) {
    BitBtnProceed->setEnabled(enabled);
    BitBtnProceed->show();
    BitBtnProceed->raise();
}

TOptimizerOptions TMainFrm::Options() const {
    TOptimizerOptions options;
    options.Channels = CSpinEditChannels->value();
    options.AllowDummies = CheckBoxDummyQuad->isChecked();
    options.AllowSorting = CheckBoxSortList->isChecked();
    options.DecimalSeparator = QString(QLocale().decimalPoint()).toStdString();
    return options;
}

void TMainFrm::BitBtnOpenFileClick() {
    ClearOriginalStatistics();
    ClearOptimizedStatistics();
    ShowProceed(false);
    const std::optional<QString> chosen = chooser_();
    if (!chosen) return;
    inputPath_ = *chosen;
    outputPath_ = QString::fromStdString(OutputPathFor(chosen->toStdString()).string());
    linePath_ = QString::fromStdString(LinePathFor(chosen->toStdString()).string());
    ShowPaths();
    Pump();
    TOptimizerState state;
    const bool loaded = LoadSequence(state, inputPath_.toStdString(), Options(), *this);
    ShowStatistics(state);
    if (!loaded) return;
    ShowProceed(true);
    SetOptionsEnabled(true);
}

void TMainFrm::BitBtnProceedClick() {
    ClearOptimizedStatistics();
    BitBtnOpenFile->setEnabled(false);
    SetOptionsEnabled(false);
    CGauge->setValue(CGauge->minimum());
    BitBtnProceed->hide();
    BitBtnStop->setEnabled(true);
    stopRequested_ = false;
    Pump();
    TOptimizerState state;
    const TOptimizerOptions options = Options();
    if (LoadSequence(state, inputPath_.toStdString(), options, *this))
        OptimizeSequence(state, options, *this);
    ShowStatistics(state);
    SetOptionsEnabled(true);
    BitBtnOpenFile->setEnabled(true);
    BitBtnStop->setEnabled(false);
}

void TMainFrm::OptionChanged() {
    SetCaption("Braidor");
    ShowProceed(true);
}

void TMainFrm::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void TMainFrm::Pump() {
    QCoreApplication::processEvents();
}

void TMainFrm::SetBusyCursor(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TMainFrm::SetGaugeMax(int maximum) {
    CGauge->setMaximum(std::max(1, maximum));
}

void TMainFrm::SetGauge(int position) {
    CGauge->setValue(position);
}

void TMainFrm::SetStopEnabled(bool enabled) {
    BitBtnStop->setEnabled(enabled);
}
