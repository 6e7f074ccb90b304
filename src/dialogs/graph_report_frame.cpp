#include "graph_report_frame.h"

#include "chart/chart_key.h"
#include "chart/chart_texts.h"
#include "chart/draw_sequence.h"
#include "chart_area.h"
#include "chart_image.h"
#include "chart_painter.h"
#include "common/ui/qt_messages.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

const QString kImageFilters = "PNG image (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)";

QToolButton* TextButton(const QString& name, const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// The filter's extension when the name typed has none.
QString WithExtension(QString path, const QString& filter) {
    if (!QFileInfo(path).suffix().isEmpty()) return path;
    const int star = filter.indexOf("*.");
    return path + filter.mid(star + 1, 4);
}

} // namespace

TGraphReportFrame::TGraphReportFrame(QWidget* parent)
    : QWidget(parent), ownMessages_(std::make_unique<TQtMessages>(this)),
      messages_(ownMessages_.get()) {
    setObjectName("GraphReportFrame");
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
    for (std::string_view view : kChartViews)
        comboBox1_->addItem(QString::fromUtf8(view.data(), static_cast<int>(view.size())));
    comboBox1_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(comboBox1_, &QComboBox::currentIndexChanged, this, &TGraphReportFrame::ComboBox1Change);
    bar->addWidget(comboBox1_);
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
    readout_->setMinimumWidth(
        readout_->fontMetrics().horizontalAdvance("X = 0000.00  /  Y = 000.00"));
    bar->addWidget(readout_);
    bar->addSeparator();
    toolButton7_ = new QToolButton(bar);
    toolButton7_->setObjectName("ToolButton7");
    toolButton7Slot_ = bar->addWidget(toolButton7_);
    toolButton7Slot_->setVisible(false);
    return bar;
}

void TGraphReportFrame::AddPoint(int seriesNo, int colourCode, float x, float y,
                                 const std::string& label, bool invertDepthAxis) {
    model_.AddPoint(seriesNo, colourCode, x, y, label, invertDepthAxis);
    chart_->ScheduleRepaint();
}

void TGraphReportFrame::ClearChart() {
    model_.Clear();
    readout_->clear();
    chart_->UndoZoom();
}

void TGraphReportFrame::DrawSequence(const TSequence& s) {
    DescribeSequence(s);
    ::DrawSequence(s, *this, *messages_);
}

void TGraphReportFrame::DescribeSequence(const TSequence& s) {
    model_.SetKey(ChartKeyOf(s, currentView_));
    chart_->ScheduleRepaint();
}

void TGraphReportFrame::SetToolButton7Action(QAction* action) {
    toolButton7_->setDefaultAction(action);
    toolButton7Slot_->setVisible(true);
}

void TGraphReportFrame::ComboBox1Change(int index) {
    currentView_ = index;
    emit ViewChanged(index);
}

void TGraphReportFrame::ToolButton2Click() {
    chart_->UndoZoom();
}

void TGraphReportFrame::ToolButton3Click() {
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
    return SaveChartImage(model_, chart_->ShownWindow(), path,
                          chart_->size() * chart_->devicePixelRatioF());
}

void TGraphReportFrame::SaveImageBtnClick() {
    QString filter;
    const QString chosen =
        QFileDialog::getSaveFileName(this, "Save image", QString(), kImageFilters, &filter);
    if (chosen.isEmpty()) return;
    const TFileStatus status = SaveImage(WithExtension(chosen, filter).toStdString());
    if (!status) messages_->ErrorBox(status.Error(), "Save image");
}

void TGraphReportFrame::Chart1HintFound(const QString& hint, const QString& readout,
                                        QPoint globalPos) {
    hint_ = hint;
    readout_->setText(readout);
    QToolTip::showText(globalPos, hint, chart_);
}

void TGraphReportFrame::Chart1HintCleared() {
    hint_.clear();
    QToolTip::hideText();
}
