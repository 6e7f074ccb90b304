/*
 * Adapts a Qt caption label, progress bar and stop button to the upload-progress and progress-bar
 * interfaces. One object serves as both, so Bar() hands back the object itself.
 */
#include "shell/upload_progress.h"

#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

TQtUploadProgress::TQtUploadProgress(QLabel& caption, QProgressBar& bar, QToolButton& stop)
    : caption_(caption), bar_(bar), stop_(stop) {}

void TQtUploadProgress::BeginTransfer() {
    caption_.setEnabled(true);
    bar_.show();
    stop_.setEnabled(true);
}

// Disables the caption and the stop button and hides the bar, undoing BeginTransfer.
void TQtUploadProgress::EndTransfer() {
    caption_.setEnabled(false);
    bar_.hide();
    stop_.setEnabled(false);
}

void TQtUploadProgress::SetRange(int minimum, int maximum) {
    bar_.setRange(minimum, maximum);
}

void TQtUploadProgress::SetPosition(int position) {
    bar_.setValue(position);
}

int TQtUploadProgress::Position() const {
    return bar_.value();
}

int TQtUploadProgress::Maximum() const {
    return bar_.maximum();
}
