#pragma once

#include "model/electrodes_used.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TMessages;
class TSequenceSet;

// The small modal dialog opened before every generation: which electrodes
// the new quadripoles may use, where the line lies and, for roll-along and
// move-along, which sequence of the set is continued. Every value and rule
// comes from TElectrodesUsed; the window only moves texts between its
// controls and that model.
class TFirstLastNodeFrm : public QDialog {
public:
    // workingCopy is written only when OK is accepted; set offers the
    // sequences a continuation may follow and must outlive the dialog.
    TFirstLastNodeFrm(TSequence& workingCopy, TElectrodesUsedMode mode, const TSequenceSet& set,
                      TMessages& messages, QWidget* parent);

    // Shows the dialog modally; true when it closed with OK.
    bool Execute();

private:
    QWidget* BuildElectrodesUsed();
    QWidget* BuildFirstElectrodeCoordinates();
    QWidget* BuildSetOfSequences();
    QLayout* BuildButtons();

    void FormShow();
    void FirstElectrodeTxtChange();
    void SequenceListBoxChange(int index);
    void OkBtnClick();
    void HelpBtnClick();
    void ShowFirstElectrode();

    TElectrodesUsed model_;
    const TSequenceSet& set_;
    TMessages& messages_;
    int continuedIndex_ = -1; // in the set; -1 until one offers a start

    QSpinBox* firstElectrodeUD_ = nullptr;
    QSpinBox* numberElectrodeUD_ = nullptr;
    QLabel* overlappingLbl_ = nullptr;
    QLabel* gridNoteLbl_ = nullptr;
    QGroupBox* firstElectrodeGB_ = nullptr;
    QLineEdit* editX_ = nullptr;
    QLineEdit* editY_ = nullptr;
    QLineEdit* editZ_ = nullptr;
    QGroupBox* setOfSequenceGB_ = nullptr;
    QComboBox* sequenceListBox_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    QPushButton* okBtn_ = nullptr;
};
