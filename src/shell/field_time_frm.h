#pragma once

#include "shell/main_settings.h"

#include <QDialog>

class QDoubleSpinBox;
class QSpinBox;

// The field-time model and the receiver the main window plans for: the
// values a crew matches to its own instrument after timing one line.
class TFieldTimeFrm : public QDialog {
public:
    explicit TFieldTimeFrm(const TFieldTimeSettings& inForce, QWidget* parent = nullptr);

    TFieldTimeSettings Choice() const;
    void DefaultsBtnClick();

private:
    void Show(const TFieldTimeSettings& settings);

    QDoubleSpinBox* overheadEdt_ = nullptr;
    QDoubleSpinBox* resistivityCycleEdt_ = nullptr;
    QDoubleSpinBox* ipCycleEdt_ = nullptr;
    QSpinBox* channelsEdt_ = nullptr;
};

// Shows the dialog modally; true when the user accepted and settings holds
// the choice.
bool EditFieldTimeSettings(QWidget* parent, TFieldTimeSettings& settings);
