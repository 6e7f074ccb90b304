#pragma once

#include "model/sequence.h"

#include <QDialog>

class QTableView;
class QTabWidget;
class TTextTableModel;

// A sequence as two read-only tables, its quadripoles with their geometric
// factors and its electrodes with their coordinates. Filled once when shown:
// it does not follow later changes of the sequence.
class TEditSequenceFrm : public QDialog {
    Q_OBJECT
public:
    TEditSequenceFrm(QWidget* parent, const TSequence& s);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTableView* MakeGrid(const char* name, TTextTableModel* model);
    void FormShow();

    const TSequence& sequence_;
    bool filled_ = false;
    QTabWidget* pageControl1_ = nullptr;
    TTextTableModel* quadripoles_ = nullptr;
    TTextTableModel* electrodes_ = nullptr;
    QTableView* quadripoleGd_ = nullptr;
    QTableView* electrodeGd_ = nullptr;
};

// Fills both grids from the sequence: quadripoles in table order, the
// electrodes of the cable set by number.
void FillSequenceTables(const TSequence& s, QTableView& quadripoleGd, QTableView& electrodeGd);
