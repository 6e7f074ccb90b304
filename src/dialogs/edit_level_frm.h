#pragma once

#include "common/messages.h"
#include "model/sequence.h"

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QListWidget;

// "Edit level": the depth levels of one dipole length, checked in a list
// that names each level in units of that length. Edits the length's mask in
// place; OK is the only way out and refuses an empty selection.
class TEditLevelFrm : public QDialog {
    Q_OBJECT
public:
    TEditLevelFrm(QWidget* parent, int length, TSequence& s, TMessages& messages);

    // Opens a help topic; the help window unless a test gives its own.
    std::function<void(QWidget*, int topic)> ShowHelp;

    // Neither Escape nor the window manager closes the dialog.
    void reject() override {}

private slots:
    void BitBtn1Click();
    void BitBtn2Click();

private:
    QListWidget* MakeLevelList(const std::vector<std::string>& texts);
    void FitListToItems();

    uint32_t& mask_;
    TMessages& messages_;
    QListWidget* checkListBox1_ = nullptr;
};
