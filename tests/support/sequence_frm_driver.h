#pragma once

#include "dialogs/sequence_frm.h"
#include "support/modal.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

// Plays a user on an open sequence parameters dialog: fills its parameters,
// produces quadripoles through the electrodes-used dialog and accepts.

template <class T> T* Control(QWidget& window, const char* name) {
    T* control = window.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
}

inline bool Shown(QWidget& window, const char* name) {
    return !Control<QWidget>(window, name)->isHidden();
}

inline bool Enabled(QWidget& window, const char* name) {
    return Control<QWidget>(window, name)->isEnabled();
}

// What a label, a list or an edit shows.
inline QString TextOf(QWidget& window, const char* name) {
    if (auto* label = window.findChild<QLabel*>(name)) return label->text();
    if (auto* list = window.findChild<QComboBox*>(name)) return list->currentText();
    return Control<QLineEdit>(window, name)->text();
}

inline void Click(QWidget& window, const char* name) {
    Control<QAbstractButton>(window, name)->click();
}

// Picks a line of a list as a user does, which runs its change handler.
inline void Choose(QWidget& window, const char* list, const QString& line) {
    auto* combo = Control<QComboBox>(window, list);
    const int index = combo->findText(line);
    EXPECT_GE(index, 0) << line.toStdString() << " in " << list;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Replaces an edit's text as typed and leaves the edit.
inline void TypeText(QWidget& window, const char* edit, const QString& text) {
    auto* line = Control<QLineEdit>(window, edit);
    line->setText(text);
    emit line->textEdited(text);
    emit line->editingFinished();
}

inline void SetUpDown(QWidget& window, const char* upDown, int value) {
    Control<QSpinBox>(window, upDown)->setValue(value);
}

// Cable set, array line (as listed, e.g. "Dipole dipole"), a and the number
// of depth levels from level 1.
inline void FillParameters(TSequenceFrm& frm, const QString& cable, const QString& arrayLine,
                           const QString& a, int levels) {
    Choose(frm, "CableLst", cable);
    Choose(frm, "ArrayLst", arrayLine);
    TypeText(frm, "Spacing1Txt", a);
    SetUpDown(frm, "Depth1UD", levels);
}

// How the electrodes-used dialog is answered; what is not given stays as
// the dialog offers it.
struct TElectrodesAnswer {
    std::optional<int> First;
    QString Previous; // roll along, move along: the sequence of the set continued
    QString X;        // move along: where the first electrode lies
};

// Presses "CreateBtn", "RollAlongBtn" or "MoveAlongBtn" and answers the
// electrodes-used dialog with OK; generation has ended when this returns.
inline void PressGenerate(TSequenceFrm& frm, const char* button,
                          const TElectrodesAnswer& answer = {}) {
    WhenModal("FirstLastNodeFrm", [answer](QWidget* dialog) {
        if (!answer.Previous.isEmpty()) {
            auto* list = Control<QComboBox>(*dialog, "SequenceListBox");
            list->setCurrentIndex(list->findText(answer.Previous));
        }
        if (answer.First) SetUpDown(*dialog, "FirstElectrodeUD", *answer.First);
        if (!answer.X.isEmpty()) Control<QLineEdit>(*dialog, "Edit1")->setText(answer.X);
        Control<QPushButton>(*dialog, "OkBtn")->click();
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the electrodes-used dialog refused OK";
            Control<QPushButton>(*dialog, "CancelBtn")->click();
        }
    });
    Control<QPushButton>(frm, button)->click();
}

// Answers the level dialog: the given levels (1 to 32) checked, the others
// not, then OK.
inline std::function<void(QWidget*)> PickLevels(std::vector<int> levels) {
    return [levels](QWidget* dialog) {
        auto* list = Control<QListWidget>(*dialog, "CheckListBox1");
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setCheckState(
                std::count(levels.begin(), levels.end(), row + 1) ? Qt::Checked : Qt::Unchecked);
        Control<QAbstractButton>(*dialog, "BitBtn1")->click();
    };
}

inline void PressOk(TSequenceFrm& frm) {
    Control<QPushButton>(frm, "OkBtn")->click();
}
