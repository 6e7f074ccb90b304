#pragma once

#include "shell/main_settings.h"
#include "shell/site_edits.h"

#include <QDialog>

class QDoubleSpinBox;
class QSpinBox;

// The field-time model and the receiver the main window plans for (the
// values a crew matches to its own instrument after timing one line), and
// the site every reading's expected signal is judged on.
class TFieldModelFrm : public QDialog {
public:
    explicit TFieldModelFrm(const TFieldModelSettings& inForce, QWidget* parent = nullptr);

    TFieldModelSettings Choice() const;
    void DefaultsBtnClick();

private:
    void Show(const TFieldModelSettings& settings);

    QDoubleSpinBox* overheadEdt_ = nullptr;
    QDoubleSpinBox* resistivityCycleEdt_ = nullptr;
    QDoubleSpinBox* ipCycleEdt_ = nullptr;
    QSpinBox* channelsEdt_ = nullptr;
    TSiteEdits siteEdits_;
    TFieldModelSettings inForce_;
};

// Shows the dialog modally; true when the user accepted and settings holds
// the choice.
bool EditFieldModelSettings(QWidget* parent, TFieldModelSettings& settings);
