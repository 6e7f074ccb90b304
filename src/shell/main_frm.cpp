/*
 * The main window's setup and its window-wide commands. The constructor fills each service the
 * caller left unset with a default, builds the controls, reads the settings and creates the data
 * folders; only when all of this succeeds is the window marked ready. On its first showing the
 * window centres itself and, when a command-line argument names a folder, opens the set there.
 * Each activation remakes the port object while that is allowed, and a timer keeps the port
 * picture in step with a USB converter. Closing asks about an unsaved set, writes the settings and
 * closes the port; while a link command runs, closing waits for it to end.
 */
#include "shell/main_frm.h"

#include "cable/ui/cable_frm.h"
#include "comm/libftdi_d2xx.h"
#include "comm/make_port.h"
#include "common/ui/help.h"
#include "common/ui/qt_messages.h"
#include "dialogs/sequence_frm.h"
#include "shell/about_box_frm.h"
#include "shell/configuration_frm.h"
#include "shell/export_progress.h"
#include "shell/field_model_frm.h"
#include "shell/numero_frm.h"
#include "shell/port_picture_painter.h"
#include "shell/set_choosers.h"
#include "shell/settings_store.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QToolButton>
#include <QUrl>

namespace {

const char* const kQuitWithoutSaving = "Quit without saving the set of sequences";
const char* const kAreYouSure = "Are you sure ?";
const char* const kSettingsCaption = "Settings";

// How often the picture follows a USB converter being plugged in or out.
constexpr int kUsbWatchMs = 1000;

constexpr int kHelpOnOrdanix = 100;
constexpr int kHelpOnArrayType = 500;

// Runs the cable-set editor modally, in Modify mode for an existing set and in New mode otherwise.
void RunCableFrm(QWidget* parent, bool modify, const std::filesystem::path& cableFolder,
                 const TCable& cable, TMessages& messages) {
    TCableFrm editor(modify ? TCableFrmMode::Modify : TCableFrmMode::New, cableFolder, cable,
                     messages, parent);
    editor.exec();
}

std::filesystem::path ChooseCableSetToModify(QWidget* parent,
                                             const std::filesystem::path& cableFolder) {
    QFileDialog chooser(parent, "Modify...", QString::fromStdString(cableFolder.string()),
                        "Cable set (*.cbl)");
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setDefaultSuffix("cbl");
    // An empty path means nothing was chosen; ModifyCableClick then does nothing.
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return {};
    return chooser.selectedFiles().front().toStdString();
}

// True only when the device count succeeds and reports at least one converter; a failed count
// counts as no converter.
bool CountUsbDevices() {
    TLibFtdiD2xx converters;
    uint32_t count = 0;
    return converters.CountDevices(count) == TD2xx::kOk && count > 0;
}

} // namespace

// The pictures are compiled into the window library, which a program links
// statically: name them so the linker keeps them.
static void LoadShellPictures() {
    // Kept outside any namespace, where Q_INIT_RESOURCE has to be used.
    Q_INIT_RESOURCE(shell);
}

TMainFrm::TMainFrm(const std::filesystem::path& dataFolder, std::vector<std::string> arguments,
                   TMainFrmServices services)
    : services_(std::move(services)), arguments_(std::move(arguments)), folders_(dataFolder),
      sequenceFolder_(folders_.Sequence) {
    // The pictures are registered before the window icon below loads from them.
    LoadShellPictures();
    // Runs first because ReadSettings and the folder check report through messages_.
    TakeDefaultServices();
    setObjectName("MainFrm");
    setWindowTitle("Ordanix II");
    setWindowIcon(QIcon(":/shell/ordanix2.svg"));
    usbWatch_.setInterval(kUsbWatchMs);
    // The timer only redraws the picture; passing false means it never remakes the port.
    connect(&usbWatch_, &QTimer::timeout, this, [this] { ShowPortImage(false); });
    BuildControls();
    // Needs the upload label, progress bar and stop button that BuildControls creates.
    uploadProgress_ = std::make_unique<TQtUploadProgress>(*UpLoadLbl, *ProgressBar, *StopUpLoadBtn);
    ApplyModemMenu();
    ConnectSetCommands();
    ReadSettings();
    ApplyButtonStates();
    // When a folder is missing and cannot be made, the error is shown and setup stops here, so the
    // separator menu and the upload controls are not set up and ready_ stays false.
    if (const std::optional<std::string> problem = CreateMissingFolders(folders_)) {
        messages_->ErrorBox(std::string(kDirectoryError) + "\n\n" + *problem, kDirectoryError);
        return;
    }
    ShowSeparator();
    FormCreate();
    // Reached only when every step above has succeeded.
    ready_ = true;
}

TMainFrm::~TMainFrm() = default;

void TMainFrm::TakeDefaultServices() {
    // A messages object passed in by the caller is used but not owned; otherwise the window
    // creates its own and keeps it in ownMessages_.
    if (services_.Messages) {
        messages_ = services_.Messages;
    } else {
        ownMessages_ = std::make_unique<TQtMessages>(this);
        messages_ = ownMessages_.get();
    }
    if (!services_.MakePort) services_.MakePort = MakePort;
    if (!services_.UsbDevicePresent) services_.UsbDevicePresent = CountUsbDevices;
    if (!services_.EditConfiguration)
        services_.EditConfiguration = [](QWidget* parent, TConfiguration& configuration,
                                         bool portLocked, TMessages& messages) {
            return EditConfiguration(parent, configuration, portLocked, messages);
        };
    if (!services_.OpenWebPage)
        services_.OpenWebPage = [](const std::string& location) {
            QDesktopServices::openUrl(QUrl(QString::fromStdString(location)));
        };
    if (!services_.ShowHelpTopic) services_.ShowHelpTopic = ShowHelpTopic;
    if (!services_.EditFieldModel) services_.EditFieldModel = EditFieldModelSettings;
    if (!services_.Optimise)
        services_.Optimise = [](QWidget* parent, TOptimiseFrmContext context) {
            TOptimiseFrm dialog(std::move(context), parent);
            dialog.exec();
        };
    if (!services_.EditCableSet) services_.EditCableSet = RunCableFrm;
    if (!services_.ChooseCableSetFile) services_.ChooseCableSetFile = ChooseCableSetToModify;
    if (!services_.EditSequence)
        services_.EditSequence = [this](QWidget* parent, TSequence& s, bool isNew, bool editable,
                                        const TSequenceSet& set) {
            TSequenceFrm dialog(s, isNew, editable,
                                {folders_.Cable, set, *messages_, services_.ShowHelpTopic,
                                 settings_.FieldModel.Site},
                                parent);
            return dialog.exec() == QDialog::Accepted;
        };
    if (!services_.ChooseSetFolder)
        services_.ChooseSetFolder = [](QWidget* parent, const std::filesystem::path& start,
                                       TSetFolderChoice choice) {
            return choice == TSetFolderChoice::Open ? ChooseSetFolderToOpen(parent, start)
                                                    : ChooseNewSetFolder(parent, start);
        };
    if (!services_.ChooseSequenceFile) services_.ChooseSequenceFile = ChooseSequenceFileToImport;
    if (!services_.ChooseExportFolder) services_.ChooseExportFolder = ChooseExportFolder;
    if (!services_.ChooseLegacyTemplate) services_.ChooseLegacyTemplate = ChooseLegacyTemplate;
    if (!services_.MakeExportProgress)
        services_.MakeExportProgress = [](QWidget* parent) {
            return std::make_unique<TQtExportProgress>(parent);
        };
    if (!services_.MakePhoneDirectory)
        services_.MakePhoneDirectory = [](QWidget* parent, const std::filesystem::path& dataFolder,
                                          TMessages& messages) {
            return std::make_unique<TNumeroFrm>(dataFolder, messages, parent);
        };
}

void TMainFrm::ReadSettings() {
    // Whatever ReadMainSettings reports is shown, and setup carries on.
    const std::string problem = ReadMainSettings(settings_);
    if (!problem.empty()) messages_->ErrorBox(problem, kSettingsCaption);
}

// The upload controls wait for an upload to use them.
void TMainFrm::FormCreate() {
    UpLoadLbl->setEnabled(false);
    ProgressBar->hide();
    StopUpLoadBtn->setEnabled(false);
}

void TMainFrm::ShowSeparator() {
    // An unknown separator is first replaced by a known one, so exactly one of Tab, Comma or Space
    // ends up checked.
    settings_.TabSeparateur = KnownSeparator(settings_.TabSeparateur);
    QAction* entry = settings_.TabSeparateur == kTabSeparator     ? Tabulation1
                     : settings_.TabSeparateur == kCommaSeparator ? Comma1
                                                                  : Space1;
    entry->setChecked(true);
}

void TMainFrm::OpttionSpreadSheetClick(QAction* entry) {
    entry->setChecked(true);
    // Each separator action carries its separator in its data.
    settings_.TabSeparateur = entry->data().toInt();
}

// The set's "Open..." runs in the argument's folder once the window is up,
// so that its chooser has the window to stand on.
void TMainFrm::FormShow() {
    if (const std::optional<std::filesystem::path> folder = ArgumentFolder(arguments_)) {
        sequenceFolder_ = *folder;
        // The zero-delay timer runs Open... after the show event has returned.
        QTimer::singleShot(0, this, [this] { OpenSeqClick(); });
    }
}

void TMainFrm::FormActivate() {
    ShowPortImage(true);
}

void TMainFrm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first showing centres the window and looks at the argument.
    if (shownOnce_) return;
    shownOnce_ = true;
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - frameGeometry().center() + pos());
    raise();
    activateWindow();
    FormShow();
}

void TMainFrm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Each time the window becomes active, it may remake the port.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

// A port that has never been opened is made again, so that a changed port
// setting takes effect; one that has been opened stays until the end. A
// command running on the port keeps it whatever: the window is activated
// again whenever one of the command's boxes closes.
void TMainFrm::ShowPortImage(bool create) {
    const int setting = settings_.Configuration.PortNumVortan;
    // A port is remade only when it is asked for, no link command is running, and either there is
    // no port or the current one has never been opened.
    if (create && !linkCommandRunning_ && (!port_ || port_->OpenedOnce() == 0)) {
        // The old object is released before the new one is made for the same setting.
        port_.reset();
        port_ = services_.MakePort(setting, settings_.Configuration.Devices);
        port_->SetHost(PortHost());
    }
    const bool usb = setting == kUsbPortNumber;
    // The converter is looked for only when the setting is USB.
    shownPicture_ = PortPictureFor(setting, usb && services_.UsbDevicePresent());
    // When no picture fits, the image is cleared.
    Image2->setPixmap(shownPicture_
                          ? PaintPortPicture(*shownPicture_, Image2->height(), devicePixelRatioF())
                          : QPixmap());
    WatchUsbDevice();
}

void TMainFrm::WatchUsbDevice() {
    // The timer runs only while the setting is USB.
    if (settings_.Configuration.PortNumVortan != kUsbPortNumber)
        usbWatch_.stop();
    else if (!usbWatch_.isActive())
        usbWatch_.start();
}

void TMainFrm::Configuration1Click() {
    // Once the port has been opened, the configuration dialog is told it is locked.
    const bool portLocked = port_ && port_->OpenedOnce() != 0;
    services_.EditConfiguration(this, settings_.Configuration, portLocked, *messages_);
    ApplyButtonStates();
    // Remakes the port for a changed setting if it has not yet been opened.
    ShowPortImage(true);
}

void TMainFrm::About1Click() {
    TAboutBoxFrm box(this);
    box.exec();
}

void TMainFrm::HelponOrdanix1Click() {
    services_.ShowHelpTopic(this, kHelpOnOrdanix);
}

void TMainFrm::Helponarraytype1Click() {
    services_.ShowHelpTopic(this, kHelpOnArrayType);
}

void TMainFrm::Homepage1Click() {
    OpenWebPage(settings_.WebPages.HomePage);
}

void TMainFrm::Productsupport1Click() {
    OpenWebPage(settings_.WebPages.ProductSupport);
}

void TMainFrm::Lastupdate1Click() {
    OpenWebPage(settings_.WebPages.LastUpdate);
}

void TMainFrm::NewCableClick() {
    services_.EditCableSet(this, false, folders_.Cable, TCable(), *messages_);
}

// A file that is no cable set is refused with its reason and nothing opens.
void TMainFrm::ModifyCableClick() {
    const std::filesystem::path file = services_.ChooseCableSetFile(this, folders_.Cable);
    if (file.empty()) return;
    TCable cable;
    // ReadCableToModify reports its own refusal, so nothing more is said here.
    if (ReadCableToModify(file, cable, *messages_))
        services_.EditCableSet(this, true, folders_.Cable, cable, *messages_);
}

void TMainFrm::OpenWebPage(const std::string& location) {
    // Locations that are not web addresses are refused with a message instead of being opened.
    if (IsWebLocation(location))
        services_.OpenWebPage(location);
    else
        messages_->ErrorBox("The web page location in the settings is not a web address: " +
                                location,
                            kSettingsCaption);
}

bool TMainFrm::FormCloseQuery() {
    // Answering No to quitting without saving starts Save as and refuses this close, so the user
    // has to close again. With no unsaved changes, no question is asked.
    if (set_.Modified &&
        messages_->Ask(kQuitWithoutSaving, kAreYouSure, {TMessageButton::Yes, TMessageButton::No},
                       TMessageButton::No, TMessageIcon::Warning) == TMessageButton::No) {
        Saveas1->trigger();
        return false;
    }
    // A failure to write the settings is reported, but the window still closes.
    const std::string problem = WriteMainSettings(settings_, folders_.Data);
    if (!problem.empty()) messages_->ErrorBox(problem, kSettingsCaption);
    ClosePortObject();
    return true;
}

void TMainFrm::ClosePortObject() {
    usbWatch_.stop();
    // The port is closed only when its state is above 0; the object is dropped either way.
    if (port_ && port_->GetState() > 0) port_->ClosePort();
    port_.reset();
}

void TMainFrm::closeEvent(QCloseEvent* event) {
    // The close is refused for now and the running command is asked to stop.
    if (linkCommandRunning_) {
        // The command's port must outlive it: stop it, and close once it ends.
        closeAfterLinkCommand_ = true;
        StopUpLoadBtnClick();
        event->ignore();
        return;
    }
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}
