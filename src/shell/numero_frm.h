#pragma once

#include "comm/modem_dialogues.h"
#include "comm/phone_directory.h"
#include "common/messages.h"

#include <QDialog>
#include <filesystem>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

// The phone directory: the numbers a modem may dial, kept in the directory
// file of the data folder. Its rules are TPhoneDirectory's; the window only
// shows them and forwards the edits and clicks.
class TNumeroFrm : public QDialog, public TPhoneDirectoryDialog {
public:
    TNumeroFrm(std::filesystem::path dataFolder, TMessages& messages, QWidget* parent);
    ~TNumeroFrm() override;

    // Loads the directory (showing dialNumber when it is not empty), shows
    // the window modally and, on OK, gives the number to dial.
    bool Show(std::string& dialNumber) override;
    // The directory loaded into the controls, without showing the window.
    void Load(const std::string& dialNumber);

    void DialCBChange(const QString& text);
    void SauverBtnClick();
    void EffacerBtnClick();
    void OkBtnClick();

private:
    void ShowEntries();
    void ShowNumber();
    void ReportFileProblem();

    std::filesystem::path dataFolder_;
    TMessages& messages_;
    std::unique_ptr<TPhoneDirectory> directory_;
    bool loading_ = false;
    QComboBox* DialCB = nullptr;
    QLabel* NumLbl = nullptr;
    QPushButton* SauverBtn = nullptr;
    QPushButton* EffacerBtn = nullptr;
};
