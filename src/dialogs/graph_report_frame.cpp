/*
 * Puts a tool bar of lists and buttons over a chart area and keeps the view, line and depth-band
 * choice that the lists show. DescribeSequence takes a sequence's offer and sets onGround_ from
 * whether it has a plan, which selects groundChoice_ or lineChoice_. It then fits that choice to
 * the offer, refills the line and band lists and sets the key. DrawSequence rebuilds the whole
 * model through DrawChart. A list change writes into the choice in force, fits it again, shows it
 * with the lists' signals blocked and emits ViewChanged so that the host redraws. Printing and
 * image saving paint the model through the window the chart area shows.
 */
#include "graph_report_frame.h"

#include "chart/chart_key.h"
#include "chart/draw_chart.h"
#include "chart_area.h"
#include "chart_image.h"
#include "chart_painter.h"
#include "common/ui/qt_messages.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// WithExtension takes the extension from the chosen filter, so each filter holds one "*." pattern
// of a three-letter extension.
const QString kImageFilters = "PNG image (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)";

QToolButton* TextButton(const QString& name, const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// The size is passed explicitly because a string_view need not end in a null character.
QString ViewName(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<int>(view.size()));
}

// The rows in the line list's order after "All readings": lines, then columns.
std::vector<TRowChoice> RowsOffered(const TChartOffer& offer) {
    // Row numbers count from 1 within each kind. For example, two lines and one column give
    // {Line,1}, {Line,2}, {Column,1}, which are items 1 to 3 of the line list.
    std::vector<TRowChoice> rows;
    for (TRowKind kind : {TRowKind::Line, TRowKind::Column})
        for (std::size_t i = 0; i < offer.Rows.Of(kind).size(); ++i)
            rows.push_back({kind, static_cast<int>(i) + 1});
    return rows;
}

// The filter's extension when the name typed has none.
QString WithExtension(QString path, const QString& filter) {
    // A name that already has a suffix is kept as typed, even if it differs from the filter
    // chosen.
    if (!QFileInfo(path).suffix().isEmpty()) return path;
    // For "PNG image (*.png)", star points at "*." and mid(star + 1, 4) takes ".png". An empty
    // filter gives indexOf -1, and mid(0, 4) of it is empty, so the path is returned unchanged.
    const int star = filter.indexOf("*.");
    return path + filter.mid(star + 1, 4);
}

} // namespace

// Messages go to this frame's own message boxes until SetMessages points messages_ elsewhere.
TGraphReportFrame::TGraphReportFrame(QWidget* parent)
    : QWidget(parent), ownMessages_(std::make_unique<TQtMessages>(this)),
      messages_(ownMessages_.get()) {
    setObjectName("GraphReportFrame");
    // DrawSequence assigns model_ in place, so the member given to the chart area keeps the same
    // address for the frame's life.
    chart_ = new TChartArea(model_, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(MakeToolBar());
    layout->addWidget(chart_, 1);
    connect(chart_, &TChartArea::HintFound, this, &TGraphReportFrame::Chart1HintFound);
    connect(chart_, &TChartArea::HintCleared, this, &TGraphReportFrame::Chart1HintCleared);
    resize(560, 360);
}

TGraphReportFrame::~TGraphReportFrame() = default;

QWidget* TGraphReportFrame::MakeToolBar() {
    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    comboBox1_ = new QComboBox(bar);
    comboBox1_->setObjectName("ComboBox1");
    // Item i of the view list is view i. ShowChoice adds the plan view after these, at index
    // kPlanView, only while the offer has a plan.
    for (std::string_view view : kChartViews)
        comboBox1_->addItem(ViewName(view));
    comboBox1_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(comboBox1_, &QComboBox::currentIndexChanged, this, &TGraphReportFrame::ComboBox1Change);
    bar->addWidget(comboBox1_);
    lineList_ = AddHiddenList(bar, "LineComboBox",
                              "The readings the pseudo-section shows: all of them, or those of "
                              "one line or one column",
                              &TGraphReportFrame::LineComboBoxChange, lineListSlot_);
    bandList_ = AddHiddenList(bar, "DepthBandComboBox",
                              "The readings the plan view shows: all, or those whose median "
                              "depth lies in one band",
                              &TGraphReportFrame::DepthBandComboBoxChange, bandListSlot_);
    bar->addSeparator();
    auto* undoZoom = TextButton("ToolButton2", "Undo zoom", bar);
    connect(undoZoom, &QToolButton::clicked, this, &TGraphReportFrame::ToolButton2Click);
    bar->addWidget(undoZoom);
    auto* print = TextButton("ToolButton3", "Print", bar);
    connect(print, &QToolButton::clicked, this, &TGraphReportFrame::ToolButton3Click);
    bar->addWidget(print);
    auto* saveImage = TextButton("SaveImageBtn", "Save image", bar);
    connect(saveImage, &QToolButton::clicked, this, &TGraphReportFrame::SaveImageBtnClick);
    bar->addWidget(saveImage);
    bar->addSeparator();
    readout_ = new QLabel(bar);
    readout_->setObjectName("GraphReportSTxt");
    readout_->setAlignment(Qt::AlignCenter);
    readout_->setStyleSheet("color: navy;");
    readout_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The minimum width fits a wide readout, so the label does not resize the tool bar as the
    // mouse moves.
    readout_->setMinimumWidth(
        readout_->fontMetrics().horizontalAdvance("X = 0000.00  /  Y = 000.00"));
    bar->addWidget(readout_);
    bar->addSeparator();
    toolButton7_ = new QToolButton(bar);
    toolButton7_->setObjectName("ToolButton7");
    // A widget placed in a tool bar is hidden through the action that addWidget returns, which is
    // why the action is kept.
    toolButton7Slot_ = bar->addWidget(toolButton7_);
    toolButton7Slot_->setVisible(false);
    return bar;
}

// A list of the tool bar that ShowChoice shows only while it means something.
QComboBox* TGraphReportFrame::AddHiddenList(QToolBar* bar, const QString& name, const QString& tip,
                                            void (TGraphReportFrame::*changed)(int),
                                            QAction*& slot) {
    auto* list = new QComboBox(bar);
    list->setObjectName(name);
    list->setToolTip(tip);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(list, &QComboBox::currentIndexChanged, this, changed);
    // The slot action is kept so that ShowChoice can show or hide the list.
    slot = bar->addWidget(list);
    slot->setVisible(false);
    return list;
}

void TGraphReportFrame::AddPoint(int seriesNo, int colourCode, float x, float y,
                                 const std::string& label, bool invertDepthAxis) {
    // Each point only schedules a repaint of the chart area.
    model_.AddPoint(seriesNo, colourCode, x, y, label, invertDepthAxis);
    chart_->ScheduleRepaint();
}

void TGraphReportFrame::ClearChart() {
    model_.Clear();
    readout_->clear();
    // The zoom is undone with the clearing, so the next drawing starts on its full extent.
    chart_->UndoZoom();
}

void TGraphReportFrame::DrawSequence(const TSequence& s) {
    // DescribeSequence comes first because it sets onGround_, which selects the choice that
    // DrawChart is given.
    DescribeSequence(s);
    ClearChart();
    model_ = DrawChart(s, offer_, Choice(), site_, *messages_);
}

void TGraphReportFrame::DescribeSequence(const TSequence& s) {
    offer_ = ChartOfferOf(s);
    onGround_ = offer_.Plan;
    // The choice kept from an earlier sequence of the same kind is fitted to what this offer has.
    ChoiceToChange() = FittedChoice(offer_, Choice());
    FillLineList();
    FillBandList();
    ShowChoice();
    // The plan view's key depends on the chosen depth band; every other view's key comes from the
    // sequence, the view and the site.
    model_.SetKey(CurrentView() == kPlanView ? PlanKey(offer_.PlanView, Choice().Band)
                                             : ChartKeyOf(s, CurrentView(), site_));
    chart_->ScheduleRepaint();
}

void TGraphReportFrame::FillLineList() {
    const QSignalBlocker quiet(lineList_);
    lineList_->clear();
    lineList_->addItem("All readings");
    for (const TRowChoice& row : RowsOffered(offer_))
        lineList_->addItem(QString::fromStdString(RowText(offer_, row)));
}

void TGraphReportFrame::FillBandList() {
    const QSignalBlocker quiet(bandList_);
    bandList_->clear();
    bandList_->addItem("All depths");
    for (const TDepthBand& band : offer_.PlanView.Bands)
        bandList_->addItem(QString::fromStdString(DepthBandText(band)));
}

// The lists show the choice; only those that mean something for it are on.
void TGraphReportFrame::ShowChoice() {
    // All three lists are blocked so that setting their indexes does not run their handlers and
    // ChoiceChanged again.
    const QSignalBlocker quietViews(comboBox1_);
    const QSignalBlocker quietLines(lineList_);
    const QSignalBlocker quietBands(bandList_);
    // The plan view item exists exactly when the list holds more items than kPlanView.
    const bool planOffered = comboBox1_->count() > kPlanView;
    if (offer_.Plan && !planOffered) comboBox1_->addItem(ViewName(kPlanViewName));
    if (!offer_.Plan && planOffered) comboBox1_->removeItem(kPlanView);
    const TChartChoice& choice = Choice();
    comboBox1_->setCurrentIndex(choice.View);
    const std::vector<TRowChoice> rows = RowsOffered(offer_);
    const auto row = choice.Row ? std::find(rows.begin(), rows.end(), *choice.Row) : rows.end();
    // For example, with two lines and the choice {Column,1}, the row is found at position 2, so
    // list item 3 is chosen. With no row, or a row the offer lacks, item 0 ("All readings") is
    // chosen.
    lineList_->setCurrentIndex(row == rows.end() ? 0 : static_cast<int>(row - rows.begin()) + 1);
    // The line list means something only for a sequence on the ground shown in a section view that
    // has lines or columns.
    lineListSlot_->setVisible(offer_.Plan && IsSectionView(choice.View) && !rows.empty());
    bandList_->setCurrentIndex(choice.Band);
    bandListSlot_->setVisible(choice.View == kPlanView);
}

void TGraphReportFrame::ChoiceChanged() {
    // The choice is fitted again because a change, such as a new view, can leave a row or band
    // that does not apply.
    ChoiceToChange() = FittedChoice(offer_, Choice());
    ShowChoice();
    emit ViewChanged(CurrentView());
}

void TGraphReportFrame::SetToolButton7Action(QAction* action) {
    toolButton7_->setDefaultAction(action);
    toolButton7Slot_->setVisible(true);
}

void TGraphReportFrame::ComboBox1Change(int index) {
    ChoiceToChange().View = index;
    ChoiceChanged();
}

void TGraphReportFrame::LineComboBoxChange(int index) {
    const std::vector<TRowChoice> rows = RowsOffered(offer_);
    // Item 0 ("All readings"), or -1 from a cleared list, drops the row.
    if (index >= 1 && index <= static_cast<int>(rows.size()))
        ChoiceToChange().Row = rows[index - 1];
    else
        ChoiceToChange().Row.reset();
    ChoiceChanged();
}

void TGraphReportFrame::DepthBandComboBoxChange(int index) {
    // The -1 of a cleared list is stored as band 0 ("All depths").
    ChoiceToChange().Band = std::max(0, index);
    ChoiceChanged();
}

void TGraphReportFrame::ToolButton2Click() {
    chart_->UndoZoom();
}

void TGraphReportFrame::ToolButton3Click() {
    // printer_ is a member, so the settings chosen in the print dialog stay for the next print.
    QPrintDialog dialog(&printer_, this);
    if (dialog.exec() == QDialog::Accepted) PrintChart(printer_);
}

void TGraphReportFrame::PrintChart(QPrinter& printer) {
    const QPageLayout::Orientation previous = printer.pageLayout().orientation();
    printer.setPageOrientation(QPageLayout::Landscape);
    {
        QPainter painter(&printer);
        if (!painter.isActive())
            messages_->ErrorBox("The printer could not be started", "Print");
        else
            PaintChart(painter, QRectF(0, 0, printer.width(), printer.height()), model_,
                       chart_->ShownWindow());
    }
    printer.setPageOrientation(previous);
}

TFileStatus TGraphReportFrame::SaveImage(const std::filesystem::path& path) {
    // The image has the chart's size in device pixels; for example, 560x360 at a pixel ratio of 2
    // gives 1120x720.
    return SaveChartImage(model_, chart_->ShownWindow(), path,
                          chart_->size() * chart_->devicePixelRatioF());
}

void TGraphReportFrame::SaveImageBtnClick() {
    QString filter;
    const QString chosen =
        QFileDialog::getSaveFileName(this, "Save image", QString(), kImageFilters, &filter);
    // An empty name means the save dialog was cancelled.
    if (chosen.isEmpty()) return;
    const TFileStatus status = SaveImage(WithExtension(chosen, filter).toStdString());
    if (!status) messages_->ErrorBox(status.Error(), "Save image");
}

void TGraphReportFrame::Chart1HintFound(const QString& hint, const QString& readout,
                                        QPoint globalPos) {
    // The hint is kept for HintText.
    hint_ = hint;
    readout_->setText(readout);
    QToolTip::showText(globalPos, hint, chart_);
}

void TGraphReportFrame::Chart1HintCleared() {
    // Clearing hint_ keeps HintText empty while no point is under the mouse.
    hint_.clear();
    QToolTip::hideText();
}
