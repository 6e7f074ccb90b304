#include "shell/export_progress.h"

#include <QApplication>

namespace {

constexpr int kShownAfterMs = 400;

} // namespace

TQtExportProgress::TQtExportProgress(QWidget* parent) : dialog_(parent) {
    dialog_.setObjectName("ExportProgressDlg");
    dialog_.setWindowTitle(kExportCaption);
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setMinimumDuration(kShownAfterMs);
    dialog_.setAutoReset(false);
    dialog_.reset(); // no window before the first file
}

TQtExportProgress::~TQtExportProgress() {
    Finished();
}

// The window comes up from the second file on, once the first has taken
// long enough; the hourglass says that a single file is on its way. Taking
// the value lets the modal window repaint and take the Cancel.
bool TQtExportProgress::Writing(const std::string& file, int index, int count) {
    if (index == 0) {
        dialog_.setRange(0, count);
        if (!busy_) QApplication::setOverrideCursor(Qt::WaitCursor);
        busy_ = true;
    }
    dialog_.setLabelText("Writing " + QString::fromStdString(file));
    dialog_.setValue(index);
    return !dialog_.wasCanceled();
}

void TQtExportProgress::Finished() {
    dialog_.reset();
    if (busy_) QApplication::restoreOverrideCursor();
    busy_ = false;
}
