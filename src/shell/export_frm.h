#pragma once

#include "comm/sequence_selection.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>

// The small dialog in which exports and uploads pick sequences one at a
// time, and the modem commands show an instrument's list. Built once per
// command and shown again and again over the same selection.
class TExportFrm : public QDialog, public TSequenceChooser {
public:
    explicit TExportFrm(QWidget* owner);

    bool Show(TSequenceSelection& selection, bool okButtonVisible) override;

    void OkBtnClick();
    void SequenceListBoxDblClick();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    int SelectedRow() const;

    TSequenceSelection* selection_ = nullptr;
    QListWidget* sequenceListBox_ = nullptr;
    QPushButton* okBtn_ = nullptr;
};
