#pragma once

#include "cable/cable.h"
#include "comm/port_virt.h"
#include "common/messages.h"
#include "shell/configuration.h"
#include "shell/data_folders.h"
#include "shell/main_settings.h"
#include "shell/port_picture.h"

#include <QMainWindow>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QToolButton;

// What the main window borrows from the desktop. Each piece left empty takes
// the real one; tests put recorders in their place.
struct TMainFrmServices {
    TMessages* Messages = nullptr;
    std::function<std::unique_ptr<TPortVirt>(int portSetting, const TComDevices&)> MakePort;
    std::function<bool()> UsbDevicePresent;
    std::function<bool(QWidget*, TConfiguration&, bool portLocked, TMessages&)> EditConfiguration;
    std::function<void(const std::string& location)> OpenWebPage;
    std::function<void(QWidget*, int topic)> ShowHelpTopic;
    // The cable set editor, shown modally: New on an empty cable set, Modify
    // on a cable set read from its file.
    std::function<void(QWidget*, bool modify, const std::filesystem::path& cableFolder,
                        const TCable&, TMessages&)>
        EditCableSet;
    // The cable set file to modify, chosen in the cable folder; empty when
    // the user cancels.
    std::function<std::filesystem::path(QWidget*, const std::filesystem::path& cableFolder)>
        ChooseCableSetFile;
};

// The sequence maker's main window: the set of sequences, the menus and
// tool bars, the settings kept between runs and the instrument port.
class TMainFrm : public QMainWindow {
public:
    // dataFolder holds the Vortan, Cable and Sequence folders; arguments are
    // the command-line arguments after the program name.
    TMainFrm(const std::filesystem::path& dataFolder, std::vector<std::string> arguments,
             TMainFrmServices services = {});
    ~TMainFrm() override;

    // False when a data folder could neither be found nor made: "Directory
    // Error" has been shown and the program must end.
    bool Ready() const { return ready_; }

    const TDataFolders& Folders() const { return folders_; }
    const std::filesystem::path& SequenceFolder() const { return sequenceFolder_; }
    TPortVirt* Port() const { return port_.get(); }
    std::optional<TPortPicture> ShownPortPicture() const { return shownPicture_; }
    // Set by the set commands; closing asks before unsaved work is lost.
    void SetModified(bool modified) { modified_ = modified; }

    void FormShow();
    void FormActivate();
    // True when the window may close; the settings are then written back and
    // the port closed.
    bool FormCloseQuery();
    void ShowPortImage(bool create);
    void Configuration1Click();
    void OpttionSpreadSheetClick(QAction* entry);
    void About1Click();
    void HelponOrdanix1Click();
    void Helponarraytype1Click();
    void Homepage1Click();
    void Productsupport1Click();
    void Lastupdate1Click();
    void NewCableClick();
    void ModifyCableClick();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void TakeDefaultServices();
    void ReadSettings();
    void BuildControls();
    void BuildMenus();
    QWidget* BuildToolPanel();
    QWidget* BuildSetBox();
    QWidget* BuildSequenceBar();
    QWidget* BuildChartPlace();
    QAction* AddCommand(class QMenu* menu, const char* name, const QString& text);
    void FormCreate();
    void ShowSeparator();
    void OpenWebPage(const std::string& location);
    void WatchUsbDevice();
    void ClosePortObject();

    TMainFrmServices services_;
    std::unique_ptr<TMessages> ownMessages_;
    TMessages* messages_ = nullptr;
    std::vector<std::string> arguments_;
    TDataFolders folders_;
    std::filesystem::path sequenceFolder_;
    TMainSettings settings_;
    bool ready_ = false;
    bool shownOnce_ = false;
    bool modified_ = false;
    std::unique_ptr<TPortVirt> port_;
    std::optional<TPortPicture> shownPicture_;
    QTimer usbWatch_;

    QAction* Saveas1 = nullptr;
    QActionGroup* separatorGroup_ = nullptr;
    QAction* Comma1 = nullptr;
    QAction* Space1 = nullptr;
    QAction* Tabulation1 = nullptr;
    QToolButton* StopUpLoadBtn = nullptr;
    QLabel* UpLoadLbl = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* Image2 = nullptr;
};
