#pragma once

#include "comm/dialogue_ui.h"

class QLabel;
class QProgressBar;
class QToolButton;

// The main window's "Upload in progress " caption, its bar and Stop upload,
// as the upload and modem dialogues drive them.
class TQtUploadProgress : public TUploadProgress, public TProgressBar {
public:
    TQtUploadProgress(QLabel& caption, QProgressBar& bar, QToolButton& stop);

    void BeginTransfer() override;
    void EndTransfer() override;
    TProgressBar& Bar() override { return *this; }

    void SetRange(int minimum, int maximum) override;
    void SetPosition(int position) override;
    int Position() const override;
    int Maximum() const override;

private:
    QLabel& caption_;
    QProgressBar& bar_;
    QToolButton& stop_;
};
