#pragma once

#include "shell/export_session.h"

#include <QProgressDialog>

// The progress window of an export: which file is being written and a
// Cancel that stops the export between two files. It comes up only when a
// sequence's files take long enough to be noticed.
class TQtExportProgress : public TExportProgress {
public:
    explicit TQtExportProgress(QWidget* parent);
    ~TQtExportProgress() override;
    TQtExportProgress(const TQtExportProgress&) = delete;
    TQtExportProgress& operator=(const TQtExportProgress&) = delete;

    bool Writing(const std::string& file, int index, int count) override;
    void Finished() override;

    QProgressDialog& Dialog() { return dialog_; }

private:
    QProgressDialog dialog_;
    bool busy_ = false;
};
