#include "shell/optimise_frm.h"

#include "cable/cable_files.h"
#include "common/display_text.h"
#include "common/messages.h"
#include "common/numbers.h"
#include "common/ui/help.h"
#include "common/ui/qt_text.h"
#include "design/design_budget.h"
#include "design/design_job.h"
#include "design/design_notes.h"
#include "dialogs/sequence_parameters.h"
#include "model/sequence.h"
#include "planning/design_injections.h"
#include "planning/reciprocal.h"
#include "planning/sequence_field_time.h"
#include "shell/design_place.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

// Often enough for a bar that moves smoothly, rarely enough to cost nothing.
constexpr int kPollMs = 50;
constexpr int kMaxBudgetMinutes = 24 * 60;
constexpr int kDefaultBudgetMinutes = 30;
// The list line of a cable set the record carries but the cable folder lacks.
constexpr int kRecordCableData = 1;

// A quality to four decimals: the designs a user compares differ in the
// second or third.
QString QualityText(double quality) {
    return QString::number(quality, 'f', 4);
}

// Room for its longest text from the start, so that the dialog keeps its
// size while the texts change.
QLabel* NoteLabel(const char* name, int lines) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setMinimumHeight(label->fontMetrics().lineSpacing() * lines);
    return label;
}

// Twice the base, and at least one reading to add to a base of none.
int DefaultReadings(int base) {
    return std::max(2 * base, base + 1);
}

QSpinBox* SpinBox(const char* name, int low, int high) {
    auto* box = new QSpinBox;
    box->setObjectName(name);
    box->setRange(low, high);
    return box;
}

QPushButton* Button(const char* name, const QString& text) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TOptimiseFrm::TOptimiseFrm(TOptimiseFrmContext context, QWidget* parent)
    : QDialog(parent), context_(std::move(context)),
      start_(std::make_unique<TSequence>(context_.Start)) {
    setObjectName("OptimiseFrm");
    setWindowTitle("Optimised sequence");
    settings_ = new QWidget;
    auto* inputs = new QVBoxLayout(settings_);
    inputs->setContentsMargins(0, 0, 0, 0);
    nameEdt_ = new QLineEdit(Text(context_.SuggestedName));
    nameEdt_->setObjectName("NameEdt");
    nameEdt_->setMaxLength(31);
    auto* name = new QFormLayout;
    name->addRow("&Name :", nameEdt_);
    inputs->addLayout(name);
    inputs->addWidget(BuildLine());
    inputs->addWidget(BuildSize());
    inputs->addStretch(1);

    // Two columns, so that the dialog fits a low screen at a large font:
    // where and how much on the left, the noise and the outcome on the right.
    auto* outcome = new QVBoxLayout;
    outcome->addWidget(BuildNoise());
    outcome->addWidget(BuildRun());
    outcome->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addWidget(settings_, 1);
    columns->addLayout(outcome, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(BuildButtons());
    // The wrapped notes ask for height as their texts grow.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    resize(fontMetrics().averageCharWidth() * 120, sizeHint().height());

    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
    FillCableList();
    gridRd_->setChecked(IsGrid(*start_));
    loaded_ = true;
    CableLstChange();
    ShowRunning(false);
}

TOptimiseFrm::~TOptimiseFrm() = default;

QWidget* TOptimiseFrm::BuildLine() {
    auto* box = new QGroupBox("Line or grid");
    box->setObjectName("LineGB");
    cableLst_ = new QComboBox;
    cableLst_->setObjectName("CableLst");
    firstElectrodeUD_ = SpinBox("FirstElectrodeUD", 1, kMaxElectrodeNumber);
    electrodesUD_ = SpinBox("ElectrodesUD", 4, kMaxDesignElectrodes);
    spacingTxt_ = new QLineEdit;
    spacingTxt_->setObjectName("SpacingTxt");
    lineLbl_ = NoteLabel("LineLbl", 2);
    lineForm_ = new QFormLayout(box);
    lineForm_->addRow("&Cable set :", cableLst_);
    lineForm_->addRow("Design for :", BuildChoice());
    lineForm_->addRow("&First electrode :", firstElectrodeUD_);
    lineForm_->addRow("&Electrodes :", electrodesUD_);
    AddGridRows();
    lineForm_->addRow(lineLbl_);
    connect(cableLst_, &QComboBox::currentIndexChanged, this, [this] { CableLstChange(); });
    connect(firstElectrodeUD_, &QSpinBox::valueChanged, this, [this] { LineChange(); });
    connect(electrodesUD_, &QSpinBox::valueChanged, this, [this](int count) {
        wantedElectrodes_ = count;
        LineChange();
    });
    connect(spacingTxt_, &QLineEdit::textChanged, this, [this] { LineChange(); });
    return box;
}

QWidget* TOptimiseFrm::BuildChoice() {
    auto* choice = new QWidget;
    lineRd_ = new QRadioButton("&Line");
    lineRd_->setObjectName("LineRd");
    lineRd_->setChecked(true);
    gridRd_ = new QRadioButton("&Grid");
    gridRd_->setObjectName("GridRd");
    auto* row = new QHBoxLayout(choice);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(lineRd_);
    row->addWidget(gridRd_);
    row->addStretch(1);
    connect(gridRd_, &QRadioButton::toggled, this, [this] {
        ShowChoice();
        LineChange();
        FitHeight();
    });
    return choice;
}

// The grid's own rows sit about the spacing a, which both choices share;
// the choice not taken hides its rows.
void TOptimiseFrm::AddGridRows() {
    // A grid's own shape shows as it is, even beyond what a design takes,
    // and the note under the box says so.
    linesUD_ = SpinBox("LinesUD", kMinGridLines, kMaxGridLines);
    perLineUD_ = SpinBox("PerLineUD", kMinGridLines, kMaxGridLines);
    lineSpacingTxt_ = new QLineEdit;
    lineSpacingTxt_->setObjectName("LineSpacingTxt");
    snakeChk_ = new QCheckBox("Sna&ke: one cable laid to and fro, every other line back");
    snakeChk_->setObjectName("SnakeChk");
    lineForm_->addRow("L&ines :", linesUD_);
    lineForm_->addRow("Electrodes &per line :", perLineUD_);
    lineForm_->addRow("&Spacing a (m) :", spacingTxt_);
    lineForm_->addRow("Line sp&acing (m) :", lineSpacingTxt_);
    lineForm_->addRow(snakeChk_);
    for (QSpinBox* box : {linesUD_, perLineUD_})
        connect(box, &QSpinBox::valueChanged, this, [this] { LineChange(); });
    connect(lineSpacingTxt_, &QLineEdit::textChanged, this, [this] { LineChange(); });
    connect(snakeChk_, &QCheckBox::toggled, this, [this] { LineChange(); });
    ShowChoice();
}

void TOptimiseFrm::ShowChoice() {
    const bool grid = gridRd_->isChecked();
    lineForm_->setRowVisible(electrodesUD_, !grid);
    for (QWidget* row :
         std::initializer_list<QWidget*>{linesUD_, perLineUD_, lineSpacingTxt_, snakeChk_})
        lineForm_->setRowVisible(row, grid);
}

// The rows of the choice not taken give their height back. The boxes
// between them and the dialog learn their new size at once, not at the next
// layout pass, so that the dialog shrinks to it.
void TOptimiseFrm::FitHeight() {
    for (QWidget* box = lineForm_->parentWidget(); box != this; box = box->parentWidget()) {
        box->updateGeometry();
        box->parentWidget()->layout()->activate();
    }
    resize(width(), TextHeight());
}

// What the wrapped notes need at the dialog's width: in a column they wrap
// to more lines than the minimum size the layout keeps tells.
int TOptimiseFrm::TextHeight() const {
    return hasHeightForWidth() ? heightForWidth(width()) : sizeHint().height();
}

// A note that outgrows its room makes the dialog taller, never shorter: a
// height the user chose stays.
void TOptimiseFrm::GrowToTexts() {
    resize(width(), std::max(height(), TextHeight()));
}

void TOptimiseFrm::ShowGrid(const TGridShape& shape) {
    const QSignalBlocker quietLines(linesUD_), quietPerLine(perLineUD_),
        quietSpacing(lineSpacingTxt_), quietSnake(snakeChk_);
    linesUD_->setValue(shape.Lines);
    perLineUD_->setValue(shape.NodesPerLine);
    lineSpacingTxt_->setText(Text(ShortestDecimal(shape.LineSpacing)));
    snakeChk_->setChecked(shape.Layout == TGridLayout::Snake);
}

QWidget* TOptimiseFrm::BuildSize() {
    auto* box = new QGroupBox("Size");
    box->setObjectName("SizeGB");
    readingsRd_ = new QRadioButton("&Readings :");
    readingsRd_->setObjectName("ReadingsRd");
    readingsRd_->setChecked(true);
    readingsUD_ = SpinBox("ReadingsUD", 1, kMaxQuadripoles);
    budgetRd_ = new QRadioButton("&Time in the field :");
    budgetRd_->setObjectName("BudgetRd");
    minutesUD_ = SpinBox("MinutesUD", 1, kMaxBudgetMinutes);
    minutesUD_->setSuffix(" min");
    minutesUD_->setValue(kDefaultBudgetMinutes);
    channelsUD_ = SpinBox("ChannelsUD", 1, kMaxReceiverChannels);
    channelsUD_->setValue(context_.FieldModel.Channels);
    auto* budget = new QHBoxLayout;
    budget->addWidget(minutesUD_);
    budget->addWidget(new QLabel("on"));
    budget->addWidget(channelsUD_);
    budget->addWidget(new QLabel("channels"));
    budget->addStretch(1);
    sizeLbl_ = NoteLabel("SizeLbl", 4);
    auto* grid = new QGridLayout(box);
    grid->addWidget(readingsRd_, 0, 0);
    grid->addWidget(readingsUD_, 0, 1, Qt::AlignLeft);
    grid->addWidget(budgetRd_, 1, 0);
    grid->addLayout(budget, 1, 1);
    grid->addWidget(sizeLbl_, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    for (QRadioButton* choice : {readingsRd_, budgetRd_})
        connect(choice, &QRadioButton::toggled, this, [this] { ShowSize(); });
    for (QSpinBox* box : {readingsUD_, minutesUD_, channelsUD_})
        connect(box, &QSpinBox::valueChanged, this, [this] { ShowSize(); });
    return box;
}

// The site the weak readings are counted on, and the weight a design may
// give them. A site typed here serves this dialog's designs only: the main
// window's signal figures keep the site of the Field model dialog.
QWidget* TOptimiseFrm::BuildNoise() {
    noiseBox_ = new QGroupBox("Site and noise");
    noiseBox_->setObjectName("NoiseGB");
    auto* form = new QFormLayout(noiseBox_);
    siteEdits_.AddRows(form);
    siteEdits_.Show(context_.FieldModel.Site);
    weighNoiseChk_ = new QCheckBox("&Weigh the noise");
    weighNoiseChk_->setObjectName("WeighNoiseChk");
    weighNoiseChk_->setChecked(context_.FieldModel.SiteChosen);
    noiseLbl_ = NoteLabel("NoiseLbl", 3);
    form->addRow(weighNoiseChk_);
    form->addRow(noiseLbl_);
    siteEdits_.OnChange(this, [this] { ShowNoise(); });
    connect(weighNoiseChk_, &QCheckBox::toggled, this, [this] { ShowNoise(); });
    return noiseBox_;
}

QWidget* TOptimiseFrm::BuildRun() {
    auto* box = new QGroupBox("Design");
    box->setObjectName("RunGB");
    progressBar_ = new QProgressBar;
    progressBar_->setObjectName("ProgressBar");
    progressBar_->setRange(0, 1);
    progressBar_->setValue(0);
    statusLbl_ = NoteLabel("StatusLbl", 3);
    resultLbl_ = NoteLabel("ResultLbl", 6);
    resultLbl_->setStyleSheet("color: navy;");
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(progressBar_);
    layout->addWidget(statusLbl_);
    layout->addWidget(resultLbl_);
    return box;
}

QLayout* TOptimiseFrm::BuildButtons() {
    QPushButton* help = Button("HelpBtn", "&Help");
    optimiseBtn_ = Button("OptimiseBtn", "&Optimise");
    optimiseBtn_->setDefault(true);
    cancelBtn_ = Button("CancelBtn", "Cancel");
    closeBtn_ = Button("CloseBtn", "Close");
    connect(help, &QPushButton::clicked, this, [this] {
        if (context_.ShowHelpTopic) context_.ShowHelpTopic(this, kOptimiseHelpTopic);
    });
    AddHelpKey(this, [help] { help->click(); });
    connect(optimiseBtn_, &QPushButton::clicked, this, [this] { OptimiseBtnClick(); });
    connect(cancelBtn_, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(closeBtn_, &QPushButton::clicked, this, [this] { reject(); });
    auto* row = new QHBoxLayout;
    row->addWidget(help);
    row->addStretch(1);
    for (QPushButton* button : {optimiseBtn_, cancelBtn_, closeBtn_})
        row->addWidget(button);
    return row;
}

// The cable sets of the folder; the record's own comes first when the
// folder lacks it, so that a set brought from elsewhere still optimises its
// line.
void TOptimiseFrm::FillCableList() {
    for (const std::string& name : CableSetNames(context_.CableFolder))
        cableLst_->addItem(Text(name));
    const QString own = Text(start_->Cable.Name());
    int index = own.isEmpty() ? -1 : cableLst_->findText(own, Qt::MatchFixedString);
    if (index < 0 && start_->Cable.UsedSegmentCount() > 0) {
        cableLst_->insertItem(0, own, kRecordCableData);
        index = 0;
    }
    cableLst_->setCurrentIndex(std::max(index, 0));
}

// A cable set read anew puts the line at its first node, a the spacing of
// its nodes there, and shares its nodes among the lines of a grid; the
// record's own line or grid is kept while its cable set is.
void TOptimiseFrm::CableLstChange() {
    if (!loaded_) return;
    const bool own = cableLst_->currentData().toInt() == kRecordCableData;
    // Once, at opening: the record's line, when it has one on this cable set.
    const bool startsOwnLine = opening_ && start_->Spacing[0] > 0.001f &&
                               cableLst_->currentText() == Text(start_->Cable.Name()) &&
                               start_->Cable.SegmentOf(start_->FirstElectrode);
    opening_ = false;
    cable_ = TCable{};
    if (own) {
        cable_ = start_->Cable;
    } else if (!cableLst_->currentText().isEmpty()) {
        const std::filesystem::path file =
            context_.CableFolder / (cableLst_->currentText().toStdString() + kCableExtension);
        if (TFileStatus status = ReadCableFile(file, cable_); !status) {
            context_.Messages.ErrorBox(status.Error(), " Cable error");
            cable_ = TCable{};
        }
    }
    cableLst_->setToolTip(Text(CableHint(cable_)));
    const int first = start_->FirstElectrode;
    const float a = start_->Spacing[0];
    const int electrodes = start_->NbElectrode;
    const TGridShape ownGrid = OfferedDesignGrid(*start_);
    ChooseDesignCable(*start_, cable_);
    const QSignalBlocker quietFirst(firstElectrodeUD_), quietCount(electrodesUD_),
        quietA(spacingTxt_);
    firstElectrodeUD_->setRange(std::min(cable_.LowestNode(), cable_.HighestNode()),
                                std::max(cable_.LowestNode(), cable_.HighestNode()));
    const int segment = cable_.SegmentIndexOf(cable_.LowestNode());
    if (startsOwnLine) {
        firstElectrodeUD_->setValue(first);
        spacingTxt_->setText(Text(ShortestDecimal(a)));
        wantedElectrodes_ = electrodes;
        ShowGrid(ownGrid);
    } else {
        firstElectrodeUD_->setValue(cable_.LowestNode());
        const float nodeSpacing = segment < 0 ? 0 : cable_.Segments[segment].NodeSpacing;
        spacingTxt_->setText(segment < 0 ? QString() : Text(ShortestDecimal(nodeSpacing)));
        wantedElectrodes_ = kMaxDesignElectrodes;
        ShowGrid(DesignGridOn(cable_, nodeSpacing));
    }
    LineChange();
}

std::optional<TDesignLine> TOptimiseFrm::Line() const {
    const std::optional<float> a = ReadSpacing(spacingTxt_->text().toStdString());
    if (!a) return std::nullopt;
    if (!gridRd_->isChecked())
        return TDesignLine{firstElectrodeUD_->value(), electrodesUD_->value(), *a};
    const std::optional<float> lineSpacing =
        ReadDecimalField(lineSpacingTxt_->text().toStdString());
    if (!lineSpacing) return std::nullopt;
    return TDesignLine{firstElectrodeUD_->value(), perLineUD_->value(), *a,
                       linesUD_->value(),          *lineSpacing,        snakeChk_->isChecked()};
}

void TOptimiseFrm::LineChange() {
    if (!loaded_) return;
    lineLbl_->setText(PlaceNote());
    ShowNoise();
    ShowSize();
}

// What stops a design is said under the line or grid.
QString TOptimiseFrm::PlaceNote() {
    if (cable_.UsedSegmentCount() == 0) return "Choose a cable set; Cable > New makes one.";
    const std::optional<TDesignLine> line = Line();
    if (!line)
        return ReadSpacing(spacingTxt_->text().toStdString())
                   ? "Type the line spacing in metres, a number above 0."
                   : "Type the electrode spacing a, a number above 0.001.";
    if (!line->IsGrid()) return LineNote(*line);
    if (const std::string problem = DesignPlaceProblem(*line, *start_); !problem.empty())
        return "No design on this grid: " + Text(problem) + ".";
    return GridNote(*line);
}

// The count offered is at most what the cable set holds from the first
// node.
QString TOptimiseFrm::LineNote(TDesignLine line) {
    TDesignLine probe = line;
    probe.Electrodes = kMaxElectrodeNumber;
    const int held = DesignElectrodesAvailable(probe, *start_);
    {
        // The count asked comes back when a spacing or a first node that
        // held fewer is mended.
        const QSignalBlocker quiet(electrodesUD_);
        electrodesUD_->setMaximum(std::clamp(held, 4, kMaxDesignElectrodes));
        electrodesUD_->setValue(wantedElectrodes_);
    }
    line.Electrodes = electrodesUD_->value();
    if (const std::string problem = DesignPlaceProblem(line, *start_); !problem.empty())
        return "No design on this line: " + Text(problem) + ".";
    return QString("%1 electrodes of the %2 the cable set holds a apart from node %3: "
                   "%4 m of line.")
        .arg(line.Electrodes)
        .arg(held)
        .arg(line.FirstElectrode)
        .arg(Text(ComputedDecimal((line.Electrodes - 1) * line.A)));
}

// The line spacing is also said in a, the unit the design counts it in.
QString TOptimiseFrm::GridNote(const TDesignLine& grid) const {
    return QString("%1 electrodes from node %2: %3 lines of %4 electrodes, %5 m long, "
                   "%6 m (%7\u00a0a) apart.")
        .arg(grid.Total())
        .arg(grid.FirstElectrode)
        .arg(grid.Lines)
        .arg(grid.Electrodes)
        .arg(Text(ComputedDecimal((grid.Electrodes - 1) * grid.A)))
        .arg(Text(ShortestDecimal(grid.LineSpacing)))
        .arg(Text(ComputedDecimal(DesignSurveyOf(grid).LineSpacing)));
}

// The base depends on the counts alone.
int TOptimiseFrm::Base() const {
    if (!gridRd_->isChecked()) return BaseCount(electrodesUD_->value(), {});
    return BaseCount(GridSurvey(linesUD_->value(), perLineUD_->value()), {});
}

// Readings: at least one more than the base. A time: the injections and
// readings it buys under the field-time model, with the record's
// acquisition settings.
void TOptimiseFrm::ShowSize() {
    if (!loaded_) return;
    const int base = Base();
    const bool budget = budgetRd_->isChecked();
    readingsUD_->setEnabled(!budget);
    minutesUD_->setEnabled(budget);
    channelsUD_->setEnabled(budget);
    {
        // Twice the base, as long as the user has not chosen another count.
        const QSignalBlocker quiet(readingsUD_);
        const bool following =
            shownBase_ < 0 || readingsUD_->value() == DefaultReadings(shownBase_);
        readingsUD_->setMinimum(base + 1);
        if (following) readingsUD_->setValue(DefaultReadings(base));
        shownBase_ = base;
    }
    QString text = QString("Starts from %1 dipole-dipole readings (dipoles a long, n = 1 to 6%2) "
                           "and adds those that add most to the resolution.")
                       .arg(base)
                       .arg(gridRd_->isChecked() ? ", along every line and every column" : "");
    if (budget) {
        const TAcquisition acquisition = AcquisitionOf(*start_);
        const TDesignBudget spent = BudgetFor(minutesUD_->value(), channelsUD_->value(),
                                              acquisition, context_.FieldModel.Model);
        text += QString(" %1 min give %2 and up to %3; model: %4.")
                    .arg(minutesUD_->value())
                    .arg(Text(CountOf(spent.Injections, "injection")))
                    .arg(Text(CountOf(spent.Readings, "reading")))
                    .arg(Text(FieldTimeBasisText(acquisition, context_.FieldModel.Model)));
    }
    std::string why;
    bool tooShort = false;
    const bool ready = Options(why, &tooShort).has_value();
    if (tooShort) text += " Give more time: " + Text(why) + ".";
    sizeLbl_->setText(text);
    optimiseBtn_->setEnabled(!Running() && ready);
    GrowToTexts();
}

// Empty with why when the controls describe no design; tooShort when the
// reason is a time too short for the line.
std::optional<TDesignOptions> TOptimiseFrm::Options(std::string& why, bool* tooShort) const {
    const std::optional<TDesignLine> line = Line();
    if (cable_.UsedSegmentCount() == 0 || !line) {
        why = line ? "no cable set is chosen" : "a spacing is no number";
        return std::nullopt;
    }
    if (why = DesignPlaceProblem(*line, *start_); !why.empty()) return std::nullopt;
    const TDesignSurvey survey = DesignSurveyOf(*line);
    TDesignOptions options;
    options.Target = readingsUD_->value();
    if (weighNoiseChk_->isChecked()) options.KNoise = NoiseWeightK(siteEdits_.Site(), line->A);
    if (budgetRd_->isChecked()) {
        const int channels = channelsUD_->value();
        SpendBudget(BudgetFor(minutesUD_->value(), channels, AcquisitionOf(*start_),
                              context_.FieldModel.Model),
                    channels, DesignInjectionCounter(*line, *start_, channels), options);
        if (options.Target <= BaseCount(survey, options))
            why = "the time given buys no more readings than the base";
        else
            why = BudgetProblem(survey, options, channels);
        if (!why.empty()) {
            if (tooShort) *tooShort = true;
            return std::nullopt;
        }
    }
    return options;
}

void TOptimiseFrm::OptimiseBtnClick() {
    std::string why;
    const std::optional<TDesignOptions> options = Options(why);
    if (Running() || !options) {
        if (!options) statusLbl_->setText("No design: " + Text(why) + ".");
        return;
    }
    runLine_ = Line();
    runOptions_ = options;
    runInputs_ = Inputs(*options);
    runSite_ = siteEdits_.Site();
    resultLbl_->clear();
    Start(*options, "Preparing the sensitivities of every candidate reading...");
}

void TOptimiseFrm::Start(const TDesignOptions& options, const QString& preparing) {
    statusLbl_->setText(preparing);
    progressBar_->setRange(0, 0);
    job_ = std::make_unique<TDesignJob>(DesignSurveyOf(*runLine_), options);
    ShowRunning(true);
    poll_.start();
}

void TOptimiseFrm::CancelBtnClick() {
    if (!Running()) return;
    job_->Cancel();
    cancelBtn_->setEnabled(false);
    statusLbl_->setText("Stopping...");
}

void TOptimiseFrm::reject() {
    if (!Running()) {
        QDialog::reject();
        return;
    }
    closeWhenStopped_ = true;
    CancelBtnClick();
}

void TOptimiseFrm::ShowRunning(bool running) {
    settings_->setEnabled(!running);
    noiseBox_->setEnabled(!running);
    optimiseBtn_->setVisible(!running);
    cancelBtn_->setVisible(running);
    cancelBtn_->setEnabled(running);
    if (!running) ShowSize();
}

void TOptimiseFrm::Poll() {
    if (!Running()) return;
    if (job_->Finished()) {
        Finish();
        return;
    }
    if (job_->Cancelling() || job_->Done() == 0) return;
    progressBar_->setRange(0, job_->Total());
    progressBar_->setValue(job_->Done());
    const int done = job_->Done(), total = job_->Total();
    statusLbl_->setText(
        comparing_ ? QString("%1 Without the noise weight, to compare: added %2 of %3 readings.")
                         .arg(joinedText_)
                         .arg(done)
                         .arg(total)
                   : QString("Added %1 of %2 readings").arg(done).arg(total));
}

// On a receiver, the injections the design takes and their time in the
// field; and how far it fell short of its target, and why.
QString TOptimiseFrm::OutcomeText(const TDesignResult& result) const {
    const TDesignOptions& options = *runOptions_;
    const int channels = channelsUD_->value();
    QString text;
    if (options.InjectionBudget > 0)
        text += QString(" It takes %1 on %2 channels, %3 in the field.")
                    .arg(Text(CountOf(result.Injections, "injection")))
                    .arg(channels)
                    .arg(Text(DurationText(FieldTime(result.Injections, AcquisitionOf(*start_),
                                                     context_.FieldModel.Model))));
    if (const std::string note = ShortfallNote(result, options, channels); !note.empty())
        text += " " + Text(note) + ".";
    return text;
}

// The job that ended; none when the dialog goes with it.
std::unique_ptr<TDesignJob> TOptimiseFrm::Stopped() {
    poll_.stop();
    std::unique_ptr<TDesignJob> job = std::move(job_);
    progressBar_->setRange(0, 1);
    progressBar_->setValue(0);
    ShowRunning(false);
    if (!closeWhenStopped_) return job;
    QDialog::reject();
    return nullptr;
}

void TOptimiseFrm::Finish() {
    const bool comparison = std::exchange(comparing_, false);
    const std::unique_ptr<TDesignJob> job = Stopped();
    if (!job) return;
    if (comparison)
        FinishComparison(*job);
    else
        FinishDesign(*job);
    GrowToTexts();
}

// A finished design joins the set under the typed name; a cancelled or
// refused one leaves the set as it was. A weighted design is then compared
// with the design without the weight, made now unless the last one made
// had the same inputs.
void TOptimiseFrm::FinishDesign(const TDesignJob& job) {
    const TDesignResult& result = job.Result();
    if (!job.Error().empty()) {
        statusLbl_->setText("No design: " + Text(job.Error()));
        return;
    }
    if (result.Cancelled) {
        statusLbl_->setText("Cancelled: the set is as it was.");
        return;
    }
    auto s = std::make_unique<TSequence>(*start_);
    const std::string wanted = nameEdt_->text().toStdString();
    s->SetTitle(wanted);
    if (const std::string problem = LayDesignOnCable(*runLine_, result.Quadripoles, *s);
        !problem.empty()) {
        statusLbl_->setText("No design: " + Text(problem) + ".");
        return;
    }
    runSignals_ = SignalSummary(*s, runSite_);
    const std::string joined = context_.Join(std::move(s));
    if (joined.empty()) {
        statusLbl_->setText(Text(NoNameLeftFor(wanted)));
        return;
    }
    progressBar_->setValue(1);
    const QString place =
        runLine_->IsGrid()
            ? QString("%1 lines of %2 electrodes").arg(runLine_->Lines).arg(runLine_->Electrodes)
            : QString("%1 electrodes").arg(runLine_->Electrodes);
    joinedText_ = QString("%1 joined the set: %2 on %3.")
                      .arg(Text(joined))
                      .arg(Text(CountOf(static_cast<int>(result.Quadripoles.size()), "reading")))
                      .arg(place);
    statusLbl_->setText(joinedText_);
    resultText_ = ComparisonText(result) + OutcomeText(result);
    if (runOptions_->KNoise == 0) {
        unweighted_ = TUnweightedRun{runInputs_, result.Quadripoles};
        ShowWeakReadings(TUnweightedDesign::NotAsked);
    } else if (unweighted_ && unweighted_->Inputs == runInputs_) {
        ShowWeakReadings(TUnweightedDesign::Made);
    } else {
        Compare();
    }
}

// A grid's dipole-dipole is its own: along the lines, then the columns,
// then between lines.
QString TOptimiseFrm::ComparisonText(const TDesignResult& result) const {
    const bool grid = runLine_->IsGrid();
    return QString("Quality %1, against %2 for %3 and %4 for the readings it started from (1 "
                   "would resolve as well as every possible reading%5).")
        .arg(QualityText(result.FinalQuality))
        .arg(QualityText(result.DipoleDipoleQuality))
        .arg(grid ? "the grid's dipole-dipole of the same count (along the lines, then the "
                    "columns, then between lines)"
                  : "dipole-dipole of the same count")
        .arg(QualityText(result.BaseQuality))
        .arg(grid ? " of the grid" : "");
}
