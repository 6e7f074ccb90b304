#pragma once

#include "common/messages.h"
#include "shell/configuration.h"
#include "shell/configuration_rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <array>
#include <functional>

// Starts the USB check program; tests put a recorder in its place.
using TLinkprobeStarter = std::function<void()>;

// Starts linkprobe from the program's folder with its window, not waiting
// for it; when it cannot start, nothing is said.
void StartLinkprobeDetached();

// The configuration dialog: the instrument and modem ports, the device path
// behind each serial port and which set buttons are enabled.
class TConfigurationFrm : public QDialog {
public:
    TConfigurationFrm(const TConfiguration& inForce, TLinkprobeStarter starter,
                      QWidget* parent = nullptr, TDeviceAccessCheck access = DeviceAccessOf);

    TConfigurationChoice Choice() const;

    void OkBtnClick();
    void HelpBtnClick();

private:
    void BuildControls();
    QWidget* BuildPortGroup();
    QWidget* BuildDeviceGroup();
    QWidget* BuildButtonGroup();
    QWidget* BuildButtonRow();
    QCheckBox* AddButtonCheck(class QGridLayout* grid, int row, const QString& caption,
                              const QString& name, QStyle::StandardPixmap picture);
    void Show(const TConfigurationChoice& choice);
    QWidget* BuildPermissionNote();
    void FollowChoiceWithPermission();
    void ShowPermission();

    TConfiguration inForce_;
    TLinkprobeStarter starter_;
    TDeviceAccessCheck access_;
    QComboBox* vortanPortCB_ = nullptr;
    QComboBox* modemPortCB_ = nullptr;
    std::array<QLineEdit*, 4> deviceEdts_{};
    QCheckBox* newCB_ = nullptr;
    QCheckBox* modifyCB_ = nullptr;
    QCheckBox* importCB_ = nullptr;
    QCheckBox* deleteCB_ = nullptr;
    QWidget* permissionNote_ = nullptr;
    QLabel* permissionLbl_ = nullptr;
};

// Shows the dialog modally over parent. OK applies the choice to
// configuration (the ports only when not locked, else the lock message is
// shown) and returns true; Cancel changes nothing.
bool EditConfiguration(QWidget* parent, TConfiguration& configuration, bool portLocked,
                       TMessages& messages);
bool EditConfiguration(QWidget* parent, TConfiguration& configuration, bool portLocked,
                       TMessages& messages, const TLinkprobeStarter& starter);
