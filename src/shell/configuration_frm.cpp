/*
 * Builds the configuration dialog and moves values between its controls and a
 * TConfigurationChoice; the rules that turn a choice into a configuration are in
 * configuration_rules. The constructor builds the controls, shows the choice made from the
 * configuration in force, then runs the permission check. After that, every port change or path
 * edit runs the check again and shows or hides the warning row. OK may start the USB check program
 * before accepting. EditConfiguration runs the dialog modally and applies the choice only when it
 * is accepted.
 */
#include "shell/configuration_frm.h"

#include "common/ui/help.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QVBoxLayout>

namespace {

constexpr int kConfigurationHelpTopic = 1200;
// Starting width in pixels; BuildControls takes the height from the layout's size hint.
constexpr int kStartWidth = 460;
constexpr int kPictureSize = 16;

// Shared by both port lists and the device rows, so index i means "Com i+1" everywhere in the
// dialog.
const QStringList kComLines = {"Com 1", "Com 2", "Com 3", "Com 4"};

// Created without a parent; it is reparented when added to a layout.
QComboBox* PortList(const QString& name, const QStringList& lines) {
    auto* list = new QComboBox;
    list->setObjectName(name);
    list->addItems(lines);
    return list;
}

} // namespace

void StartLinkprobeDetached() {
    // Looked up in the running program's own folder, not on the search path.
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath("linkprobe");
    // Started detached, so it outlives the dialog; the returned result is not checked.
    QProcess::startDetached(program, {"--window"});
}

TConfigurationFrm::TConfigurationFrm(const TConfiguration& inForce, TLinkprobeStarter starter,
                                     QWidget* parent, TDeviceAccessCheck access)
    : QDialog(parent), inForce_(inForce), starter_(std::move(starter)), access_(std::move(access)) {
    setObjectName("ConfigurationFrm");
    setWindowTitle("Configuration");
    // The controls must exist before Show and ShowPermission, which use the member pointers set
    // here.
    BuildControls();
    Show(ChoiceFrom(inForce));
    // Called explicitly because Show may fire no change signal, e.g. when it selects index 0,
    // which is already current.
    ShowPermission();
}

void TConfigurationFrm::BuildControls() {
    auto* top = new QHBoxLayout;
    top->addWidget(BuildPortGroup(), 1);
    top->addWidget(BuildButtonGroup(), 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(BuildDeviceGroup());
    layout->addWidget(BuildPermissionNote());
    layout->addStretch();
    layout->addWidget(BuildButtonRow());
    // The width is fixed at the start and the height fits the contents.
    resize(kStartWidth, sizeHint().height());
}

QWidget* TConfigurationFrm::BuildPortGroup() {
    auto* group = new QGroupBox("Communication port :");
    auto* layout = new QVBoxLayout(group);
    // The instrument list has a fifth line, "USB", at index 4; this matches stored port number 5.
    vortanPortCB_ = PortList("VortanPortCB", kComLines + QStringList{"USB"});
    modemPortCB_ = PortList("ModemPortCB", kComLines);
    auto* vortanLbl = new QLabel("Serial port  :");
    vortanLbl->setBuddy(vortanPortCB_);
    auto* modemLbl = new QLabel("Modem port :");
    modemLbl->setBuddy(modemPortCB_);
    layout->addWidget(vortanLbl);
    layout->addWidget(vortanPortCB_);
    layout->addWidget(modemLbl);
    layout->addWidget(modemPortCB_);
    layout->addStretch();
    return group;
}

// Where "Com 1" to "Com 4" lead on this computer: a real port, a USB serial
// converter or the simulated instrument's pseudo-terminal.
QWidget* TConfigurationFrm::BuildDeviceGroup() {
    auto* group = new QGroupBox("Serial port devices :");
    auto* layout = new QFormLayout(group);
    // The loop runs over four edits, one per "Com" line in kComLines.
    for (std::size_t i = 0; i < deviceEdts_.size(); ++i) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QString("ComDevice%1Edt").arg(i + 1));
        // The placeholder shows the default path of a default TComDevices; an edit left empty
        // stands for that same path when the choice is applied.
        edit->setPlaceholderText(QString::fromStdString(TComDevices().Paths[i]));
        layout->addRow(kComLines[static_cast<int>(i)] + " :", edit);
        deviceEdts_[i] = edit;
    }
    return group;
}

QCheckBox* TConfigurationFrm::AddButtonCheck(QGridLayout* grid, int row, const QString& caption,
                                             const QString& name, QStyle::StandardPixmap picture) {
    auto* pictureLbl = new QLabel;
    // Each row has a standard style icon, 16 pixels square, in column 0 and the check box in
    // column 1.
    pictureLbl->setPixmap(style()->standardIcon(picture).pixmap(kPictureSize, kPictureSize));
    auto* check = new QCheckBox(caption);
    check->setObjectName(name);
    grid->addWidget(pictureLbl, row, 0);
    grid->addWidget(check, row, 1);
    return check;
}

QWidget* TConfigurationFrm::BuildButtonGroup() {
    auto* group = new QGroupBox("Buttons enabled :");
    auto* grid = new QGridLayout(group);
    newCB_ = AddButtonCheck(grid, 0, "New", "NewCB", QStyle::SP_FileIcon);
    modifyCB_ = AddButtonCheck(grid, 1, "Modify", "ModifyCB", QStyle::SP_FileDialogDetailedView);
    importCB_ = AddButtonCheck(grid, 2, "Import", "ImportCB", QStyle::SP_DialogOpenButton);
    deleteCB_ = AddButtonCheck(grid, 3, "Delete", "DeleteCB", QStyle::SP_TrashIcon);
    // Column 1 takes the spare width so the icons stay narrow; stretching the empty row 4 keeps
    // the four rows at the top.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
    return group;
}

QWidget* TConfigurationFrm::BuildButtonRow() {
    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("OkBtn");
    QPushButton* cancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    cancel->setObjectName("CancelBtn");
    QPushButton* help = buttons->addButton("Help", QDialogButtonBox::HelpRole);
    help->setObjectName("HelpBtn");
    // Help never becomes the default button when focused, so Enter keeps going to OK.
    help->setAutoDefault(false);
    // OK goes through OkBtnClick rather than straight to accept, so the check program can be
    // started first.
    connect(ok, &QPushButton::clicked, this, &TConfigurationFrm::OkBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, &TConfigurationFrm::HelpBtnClick);
    // The key that AddHelpKey binds clicks the Help button, so it follows the same path as a mouse
    // click.
    AddHelpKey(this, [help] { help->click(); });
    return buttons;
}

// Said while the ports are chosen, before OK: a port the user may not open
// fails only at the first upload, far from where it can be mended. OK is not
// held back, as the group may be granted before then.
QWidget* TConfigurationFrm::BuildPermissionNote() {
    permissionNote_ = new QWidget;
    auto* layout = new QHBoxLayout(permissionNote_);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* picture = new QLabel;
    picture->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(kPictureSize, kPictureSize));
    layout->addWidget(picture, 0, Qt::AlignTop);
    permissionLbl_ = new QLabel;
    permissionLbl_->setObjectName("PermissionLbl");
    permissionLbl_->setWordWrap(true);
    // The paths are the user's own typing, never markup.
    permissionLbl_->setTextFormat(Qt::PlainText);
    permissionLbl_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(permissionLbl_, 1);
    FollowChoiceWithPermission();
    return permissionNote_;
}

void TConfigurationFrm::FollowChoiceWithPermission() {
    // One lambda serves every source; the signal's argument is dropped, because ShowPermission
    // reads all the controls again through Choice().
    const auto update = [this] { ShowPermission(); };
    connect(vortanPortCB_, &QComboBox::currentIndexChanged, this, update);
    connect(modemPortCB_, &QComboBox::currentIndexChanged, this, update);
    for (QLineEdit* edit : deviceEdts_)
        connect(edit, &QLineEdit::textChanged, this, update);
}

void TConfigurationFrm::ShowPermission() {
    // With no access check, the text is empty and the warning row stays hidden.
    const std::string text = access_ ? DevicePermissionText(Choice(), access_) : std::string();
    permissionLbl_->setText(QString::fromStdString(text));
    // The row is hidden rather than left blank, so no space is kept for it when there is nothing
    // to say.
    permissionNote_->setVisible(!text.empty());
}

void TConfigurationFrm::Show(const TConfigurationChoice& choice) {
    // A kNoLine of -1 leaves the list with no selection, so an unknown stored port number is shown
    // blank rather than as another port.
    vortanPortCB_->setCurrentIndex(choice.VortanLine);
    modemPortCB_->setCurrentIndex(choice.ModemLine);
    for (std::size_t i = 0; i < deviceEdts_.size(); ++i)
        deviceEdts_[i]->setText(QString::fromStdString(choice.DevicePaths[i]));
    newCB_->setChecked(choice.NewEnabled);
    modifyCB_->setChecked(choice.ModifyEnabled);
    importCB_->setChecked(choice.ImportEnabled);
    deleteCB_->setChecked(choice.DeleteEnabled);
}

TConfigurationChoice TConfigurationFrm::Choice() const {
    TConfigurationChoice choice;
    choice.NewEnabled = newCB_->isChecked();
    choice.ModifyEnabled = modifyCB_->isChecked();
    choice.ImportEnabled = importCB_->isChecked();
    choice.DeleteEnabled = deleteCB_->isChecked();
    // Reads -1 when no line is selected.
    choice.VortanLine = vortanPortCB_->currentIndex();
    choice.ModemLine = modemPortCB_->currentIndex();
    for (std::size_t i = 0; i < deviceEdts_.size(); ++i)
        choice.DevicePaths[i] = deviceEdts_[i]->text().toStdString();
    return choice;
}

void TConfigurationFrm::OkBtnClick() {
    // Decided by the configuration in force when the dialog opened, not by the ports just chosen;
    // nothing starts when no starter was given.
    if (LinkprobeStartsOnOk(inForce_) && starter_) starter_();
    accept();
}

void TConfigurationFrm::HelpBtnClick() {
    ShowHelpTopic(this, kConfigurationHelpTopic);
}

bool EditConfiguration(QWidget* parent, TConfiguration& configuration, bool portLocked,
                       TMessages& messages) {
    // The production overload uses StartLinkprobeDetached as the starter; tests pass their own.
    return EditConfiguration(parent, configuration, portLocked, messages, StartLinkprobeDetached);
}

bool EditConfiguration(QWidget* parent, TConfiguration& configuration, bool portLocked,
                       TMessages& messages, const TLinkprobeStarter& starter) {
    // The dialog is built with the default access check, DeviceAccessOf.
    TConfigurationFrm dialog(configuration, starter, parent);
    // Cancel or closing the dialog returns false and leaves configuration as it was.
    if (dialog.exec() != QDialog::Accepted) return false;
    const TConfigurationOutcome outcome =
        ApplyConfigurationChoice(configuration, dialog.Choice(), portLocked);
    // The whole configuration is replaced: the buttons always change, and the ports change only
    // when not locked.
    configuration = outcome.Configuration;
    // The lock message is told on every OK while locked, even if the ports were left as they were.
    if (outcome.PortLocked) messages.Tell(kPortLockedText);
    return true;
}
