#pragma once

#include "cable/cable.h"
#include "comm/modem_dialogues.h"
#include "comm/port_virt.h"
#include "common/messages.h"
#include "files/sequence_set.h"
#include "planning/injection_cache.h"
#include "shell/configuration.h"
#include "shell/data_folders.h"
#include "shell/export_session.h"
#include "shell/main_settings.h"
#include "shell/optimise_frm.h"
#include "shell/port_picture.h"
#include "shell/upload_progress.h"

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
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QToolButton;
class TGraphReportFrame;

enum class TSetFolderChoice {
    Open,  // an existing folder
    SaveAs // a new folder, its name typed by the user
};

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
    // The sequence parameters dialog, shown modally on the record; true when
    // the user accepted and the record holds the result.
    std::function<bool(QWidget*, TSequence&, bool isNew, bool editable, const TSequenceSet&)>
        EditSequence;
    // The folder of a set, starting in start; empty when the user cancels.
    std::function<std::filesystem::path(QWidget*, const std::filesystem::path& start,
                                        TSetFolderChoice)>
        ChooseSetFolder;
    // The sequence file to import, starting in start; empty when the user cancels.
    std::function<std::filesystem::path(QWidget*, const std::filesystem::path& start)>
        ChooseSequenceFile;
    // The phone directory window on the directory file of dataFolder.
    std::function<std::unique_ptr<TPhoneDirectoryDialog>(
        QWidget*, const std::filesystem::path& dataFolder, TMessages&)>
        MakePhoneDirectory;
    // The exports: the folder to write into, starting in start; the legacy
    // file serving as template; the progress window. Empty paths: cancelled.
    std::function<std::filesystem::path(QWidget*, const std::filesystem::path& start)>
        ChooseExportFolder;
    std::function<std::filesystem::path(QWidget*, const std::filesystem::path& start)>
        ChooseLegacyTemplate;
    std::function<std::unique_ptr<TExportProgress>(QWidget*)> MakeExportProgress;
    // The field-time model dialog, shown modally; true when the user accepted
    // and the settings hold the choice.
    std::function<bool(QWidget*, TFieldModelSettings&)> EditFieldModel;
    // The design dialog, shown modally; its designs join the set through
    // the context while it is open.
    std::function<void(QWidget*, TOptimiseFrmContext)> Optimise;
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
    // The set of sequences; its list box shows the names in the same order.
    const TSequenceSet& Set() const { return set_; }
    // Closing asks before unsaved work is lost.
    void SetModified(bool modified) { set_.Modified = modified; }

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
    void FieldModel1Click();
    const TFieldModelSettings& FieldModelSettings() const { return settings_.FieldModel; }
    const TInjectionCache& InjectionCache() const { return injectionCache_; }

    // The set window.
    void ShowSequence(int index);
    void NewSeqBtnClick();
    void ModifySeqBtnClick();
    void DeleteSeqBtnClick();
    void ReciprocalBtnClick();
    void OptimiseBtnClick();
    void ImportSeqBtnClick();
    void SequenceListBoxClick(int row);
    void ToolButton6Click();
    void TGraphReportFrame1ComboBox1Change();
    void TGraphReportFrame1ToolButton7Click();
    void NewSeqClick();
    void OpenSeqClick();
    void SaveSeqClick();
    void Saveas1Click();

    // The exports.
    void Dexlan1Click();
    void Spreadsheet1Click();
    void Seq1Click();
    void UnifiedData1Click();

    // Uploads, the modem and Stop upload.
    void VortanUpLoad();
    void VortanTamsaKor1Click();
    void Connect1Click();
    void Viewsequence1Click();
    void Startsequence1Click();
    void Deletesequence1Click();
    void Disconnect1Click();
    void StopUpLoadBtnClick();
    // True while an upload or modem command holds the port.
    bool LinkCommandRunning() const { return linkCommandRunning_; }
    const TModemSession& Modem() const { return modem_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The exports.
    void RunExport(TExportFormat format);
    TExportDesk ExportDesk(TSequenceChooser& chooser, TExportProgress& progress);

    void TakeDefaultServices();
    void ReadSettings();
    void BuildControls();
    void BuildMenus();
    QWidget* BuildToolPanel();
    QWidget* BuildSetBox();
    QWidget* BuildSequenceBar();
    QWidget* BuildChartPlace();
    // A command present and disabled until its work is built.
    QAction* AddCommand(class QMenu* menu, const char* name, const QString& text);
    // A command that runs the handler.
    QAction* AddCommand(class QMenu* menu, const char* name, const QString& text,
                        void (TMainFrm::*handler)());
    void ConnectSetCommands();
    void ApplyButtonStates();
    void ApplySequenceCommands();
    // Adds a made sequence under its name, made unique, and shows it; the
    // name it got, empty (and said) when none was left.
    std::string JoinSet(std::unique_ptr<TSequence> s);
    int SelectedIndex() const;
    int IndexOfShownName() const;
    void ShowSetNames();
    void ShowSetBox();
    void ClearShownSequence();
    void DrawChartOf(const TSequence& s);
    void Memo1Change();
    void FormCreate();
    void ShowSeparator();
    void OpenWebPage(const std::string& location);
    void WatchUsbDevice();
    void ClosePortObject();
    // The field time and the expected signal of the shown sequence and of
    // the whole set.
    QWidget* BuildFieldTimeRow();
    void ShowFieldFigures();
    void ShowSequenceFieldTime();
    void ShowSetFieldTime();
    void ShowSequenceSignal();
    void ShowSetSignal();

    TMainFrmServices services_;
    std::unique_ptr<TMessages> ownMessages_;
    TMessages* messages_ = nullptr;
    std::vector<std::string> arguments_;
    TDataFolders folders_;
    std::filesystem::path sequenceFolder_;
    TMainSettings settings_;
    bool ready_ = false;
    bool shownOnce_ = false;
    TSequenceSet set_;
    std::string shownName_; // of the sequence the sequence bar shows
    std::unique_ptr<TPortVirt> port_;
    std::optional<TPortPicture> shownPicture_;
    QTimer usbWatch_;

    QAction* Saveas1 = nullptr;
    QActionGroup* separatorGroup_ = nullptr;
    QAction* Comma1 = nullptr;
    QAction* Space1 = nullptr;
    QAction* Tabulation1 = nullptr;
    // Uploads and the modem.
    void RunLinkCommand(const std::function<void(TDialogueContext&)>& command);
    void LockForLinkCommand(bool locked);
    void ApplyModemMenu();
    void CarryOutStop();
    TLinkHost PortHost();
    std::unique_ptr<TQtUploadProgress> uploadProgress_;
    TModemSession modem_;
    bool linkCommandRunning_ = false;
    bool stopPending_ = false;
    bool closeAfterLinkCommand_ = false;
    std::vector<std::pair<QWidget*, bool>> lockedControls_;

    QToolButton* StopUpLoadBtn = nullptr;
    QLabel* UpLoadLbl = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* Image2 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QListWidget* SequenceListBox = nullptr;
    QLabel* NbOfSequenceLbl = nullptr;
    QToolButton* NewSeqBtn = nullptr;
    QToolButton* ImportSeqBtn = nullptr;
    QToolButton* ModifySeqBtn = nullptr;
    QToolButton* DeleteSeqBtn = nullptr;
    QToolButton* ReciprocalBtn = nullptr;
    QToolButton* OptimiseBtn = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QToolButton* ToolButton6 = nullptr;
    QLabel* SequenceNameLbl = nullptr;
    QLabel* SpacingLbl = nullptr;
    QLabel* CableLbl = nullptr;
    QLabel* ArrayLbl = nullptr;
    TGraphReportFrame* TGraphReportFrame1 = nullptr;
    TInjectionCache injectionCache_;
    QLabel* FieldTimeLbl = nullptr;
    QLabel* FieldTimeDetailLbl = nullptr;
    QLabel* SetFieldTimeLbl = nullptr;
    QLabel* SignalLbl = nullptr;
    QLabel* SetSignalLbl = nullptr;
};
