/*
 * A dialog around a TGraphReportFrame that shows one sequence's chart. Generate runs
 * GenerateQuadripoles inside DrawWhile, which shows and disables the window, clears the chart and
 * feeds a TLiveChartSink. generating_ makes reject refuse to close until the work returns. A show
 * started by the program resets the view to the first entry and redraws a non-empty sequence;
 * later view changes redraw as well. The Tables action opens a modal TEditSequenceFrm on the same
 * sequence.
 */
#include "create_sequence_frm.h"

#include "common/ui/help.h"
#include "edit_sequence_frm.h"
#include "graph_report_frame.h"
#include "live_chart_sink.h"
#include "model/generation.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

constexpr int kCreationHelpTopic = 1050;

} // namespace

TCreateSequenceFrm::TCreateSequenceFrm(QWidget* parent, TSequence& s, TMessages& messages)
    : QDialog(parent), sequence_(s) {
    setObjectName("CreateSequenceFrm");
    setWindowTitle("Automatic sequence creation");
    setSizeGripEnabled(true);
    tGraphReportFrame1_ = new TGraphReportFrame(this);
    tGraphReportFrame1_->setObjectName("TGraphReportFrame1");
    tGraphReportFrame1_->SetMessages(messages);
    auto* tables = new QAction("Tables", this);
    tables->setObjectName("TablesAct");
    tables->setToolTip("The quadripoles and electrodes of the sequence");
    connect(tables, &QAction::triggered, this,
            &TCreateSequenceFrm::TGraphReportFrame1ToolButton7Click);
    tGraphReportFrame1_->SetToolButton7Action(tables);
    connect(tGraphReportFrame1_, &TGraphReportFrame::ViewChanged, this,
            &TCreateSequenceFrm::TGraphReportFrame1ComboBox1Change);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setObjectName("CloseBtn");
    buttons->addButton(AddHelpButton(this, kCreationHelpTopic), QDialogButtonBox::HelpRole);
    // Close goes through reject, which the class overrides to do nothing while generating.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tGraphReportFrame1_, 1);
    // The buttons keep the dialog's margins; the chart runs to the edges.
    auto* buttonRow = new QVBoxLayout;
    buttonRow->setContentsMargins(6, 0, 6, 6);
    buttonRow->addWidget(buttons);
    layout->addLayout(buttonRow);
    resize(811, 482);
}

bool TCreateSequenceFrm::Generate(bool continuation) {
    // The lambda runs synchronously inside DrawWhile, so reachedEnd is set before it is returned.
    bool reachedEnd = false;
    DrawWhile([&](TQuadripoleSink& chart) {
        reachedEnd = GenerateQuadripoles(sequence_, continuation, &chart);
    });
    return reachedEnd;
}

void TCreateSequenceFrm::DrawWhile(const std::function<void(TQuadripoleSink&)>& work) {
    // Events run while drawing: no other window may start work meanwhile.
    if (!isVisible()) setWindowModality(Qt::ApplicationModal);
    show();
    // Set before any event can run, so a close request during the work is refused.
    generating_ = true;
    setEnabled(false);
    // The window opens on the empty chart of the new sequence, not on what
    // showing it drew of the quadripoles being replaced.
    tGraphReportFrame1_->DescribeSequence(sequence_);
    tGraphReportFrame1_->ClearChart();
    TLiveChartSink chart(*tGraphReportFrame1_, *this);
    work(chart);
    // Finish runs only after the work returns, before the window is enabled again.
    chart.Finish();
    setEnabled(true);
    generating_ = false;
}

void TCreateSequenceFrm::reject() {
    if (!generating_) QDialog::reject();
}

void TCreateSequenceFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring from minimised; only
    // the program's own show refills the view.
    if (!event->spontaneous()) FormShow();
}

void TCreateSequenceFrm::FormShow() {
    // While showing_ is set, TGraphReportFrame1ComboBox1Change does nothing, so resetting the view
    // cannot start a redraw of its own.
    showing_ = true;
    findChild<QComboBox*>("ComboBox1")->setCurrentIndex(0);
    showing_ = false;
    // An empty sequence is left undrawn.
    if (sequence_.NbQuadripole > 0) Redraw();
}

void TCreateSequenceFrm::TGraphReportFrame1ComboBox1Change() {
    if (!showing_) Redraw();
}

void TCreateSequenceFrm::Redraw() {
    setEnabled(false);
    tGraphReportFrame1_->DrawSequence(sequence_);
    setEnabled(true);
}

void TCreateSequenceFrm::TGraphReportFrame1ToolButton7Click() {
    // Runs modally on the stack and reads the same sequence this dialog draws.
    TEditSequenceFrm tables(this, sequence_);
    tables.exec();
}
