/*
 * TProbeFrm shows the text of ReportText in a read-only, fixed-width, unwrapped editor with a
 * Refresh and a Close button. The constructor probes once, and Refresh probes again and replaces
 * the whole text.
 */
#include "probe_window.h"

#include "device_probe.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The starting size in character cells of the memo's font.
constexpr int kStartColumns = 90;
constexpr int kStartLines = 24;

} // namespace

TProbeFrm::TProbeFrm(QWidget* parent)
    : QWidget(parent), reportMemo_(new QPlainTextEdit), refreshBtn_(new QPushButton("Refresh")),
      closeBtn_(new QPushButton("Close")) {
    setObjectName("ProbeFrm");
    setWindowTitle("linkprobe - serial ports and USB converters");
    reportMemo_->setObjectName("ReportMemo");
    reportMemo_->setReadOnly(true);
    reportMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    reportMemo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    refreshBtn_->setObjectName("RefreshBtn");
    closeBtn_->setObjectName("CloseBtn");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(refreshBtn_);
    buttons->addWidget(closeBtn_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(reportMemo_);
    layout->addLayout(buttons);
    connect(refreshBtn_, &QPushButton::clicked, this, &TProbeFrm::RefreshBtnClick);
    connect(closeBtn_, &QPushButton::clicked, this, &QWidget::close);
    // Example: a font with 'x' 8 px wide and 16 px line spacing gives 720 px by 384 px, plus the
    // button row's height.
    const QFontMetrics metrics(reportMemo_->font());
    resize(metrics.horizontalAdvance('x') * kStartColumns,
           metrics.lineSpacing() * kStartLines + refreshBtn_->sizeHint().height());
    // Fills the memo before the window is shown, so it never opens empty.
    RefreshBtnClick();
}

// Opening every device takes a moment; the hourglass says the window is busy.
void TProbeFrm::RefreshBtnClick() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The probe runs on the GUI thread, so the window does not respond until ProbeDevices returns.
    reportMemo_->setPlainText(QString::fromStdString(ReportText(ProbeDevices())));
    // Each setOverrideCursor needs its restoreOverrideCursor, since Qt stacks override cursors.
    QApplication::restoreOverrideCursor();
}
