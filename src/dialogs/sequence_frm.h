#pragma once

#include "model/electrodes_used.h"
#include "model/expected_signal.h"
#include "three_d_grid_panel.h"

#include <QDialog>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TMessages;
class TSequenceSet;
struct TSequence;

// What the sequence parameters dialog borrows from the main window.
struct TSequenceFrmContext {
    std::filesystem::path CableFolder;
    const TSequenceSet& Set; // the sequences a roll-along or move-along may continue
    TMessages& Messages;
    std::function<void(QWidget*, int topic)> ShowHelpTopic;
    TSiteModel Site = {}; // what the chart's signal view judges the readings on
};

// "Sequence": the parameters of one sequence and the generation of its
// quadripoles. Works on a private copy of the record, written back only by
// OK (exec() returns Accepted then).
class TSequenceFrm : public QDialog {
    Q_OBJECT
public:
    // isNew: OK waits for quadripoles made in this dialog; editable clear:
    // read only, with Close instead of OK and Cancel.
    TSequenceFrm(TSequence& record, bool isNew, bool editable, TSequenceFrmContext context,
                 QWidget* parent);
    ~TSequenceFrm() override;

    // Reads every control into the working copy; false after message 1012
    // when the cable list is shown without a choice.
    bool CollectParameters();
    // Lists the cable sets of the cable folder and selects the record's.
    void FillCableList();
    // What OK would copy back.
    const TSequence& WorkingCopy() const { return *working_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    static constexpr int kNameLength = 24;
    static constexpr const char* kRollAlongHint = "Roll along one sequence";
    static constexpr const char* kMoveAlongHint = "Move one sequence";

    // Shows a number without running the up-down's change handler.
    static void SetNumber(QSpinBox* upDown, int value);

    QWidget* BuildTitle();
    QWidget* BuildGeometry();
    QWidget* BuildOtherSpacing();
    QWidget* BuildLengthGroup(int length);
    QWidget* BuildGrid();
    void AddGridReadings(QFormLayout* form);
    QWidget* BuildAcquisition();
    QBoxLayout* BuildGenerationButtons();
    QLayout* BuildDialogButtons();
    void ConnectHandlers();
    void ConnectAcquisitionHandlers();
    void ConnectGridHandlers();

    void FormShow();
    void ViewSequence();
    void ViewAcquisition();
    void ViewGeometry();
    void ShowFirstLengthAvailable(bool available, bool settled = true);
    void EnableGeneration(bool available);
    void ViewGrid();
    void ShowGridReadingsAvailable();
    void ShowGridCounts(const QString& counts);
    void ShowRecordedGridCounts();
    void ShowLayoutWarnings();
    void ShowQuadripoleCount();
    void FollowChanges();
    void SetStale();
    void SetChecked(QCheckBox* box, bool checked);

    void CableLstChange();
    void ArrayLstChange();
    void Spacing1TxtChange();
    void ApplySpacing(float a, bool settled);
    void Depth1NumChange();
    void DepthLevelBtnClick(int length);
    void OtherSpacingBtnClick();
    void SpeedButton6Click();
    void DipoleLength2CbClick();
    void DipoleLength3CbClick();
    bool ApplyLengthBox(int length);
    void SpacingCBChange();
    void ReadOtherLengths(bool newA);
    void SeedChosenLengthLevels();
    bool CollectGeometry();
    void LineGridTxtChange(QSpinBox* upDown, int32_t& field);
    void LineSpacingTxtChange();
    void MaxKTxtChange();
    void CollectGrid();
    void IntegerFieldChange(QSpinBox* upDown, int32_t& field);
    void DecimalFieldChange(QLineEdit* edit, float& field);
    void Generate(TElectrodesUsedMode mode);
    bool MakeLine(TElectrodesUsedMode mode);
    bool MakeGrid();
    void ViewBtnClick();
    void ViewCableClick();
    void ShowHelp(int topic);
    void OkBtnClick();

    TSequence& record_;
    std::unique_ptr<TSequence> working_;
    // What the working copy's quadripoles were made from: the record as
    // opened, then as each generation left it.
    std::unique_ptr<TSequence> made_;
    // What the grid panel holds and what the quadripoles were made with: only
    // the counts of lines and nodes are in the record.
    TGridSettings grid_;
    TGridSettings madeGrid_;
    bool editable_;
    // An imported sequence has no geometry to generate from.
    const bool hasGeometry_;
    bool stale_ = false;
    bool loaded_ = false;
    bool shown_ = false;
    TSequenceFrmContext context_;

    QLineEdit* nameEdt_ = nullptr;
    QLabel* cableLbl_ = nullptr;
    QComboBox* cableLst_ = nullptr;
    QPushButton* viewCable_ = nullptr;
    QLabel* numberElectrodeSTxt_ = nullptr;
    QLabel* nbQuadripoleLbl_ = nullptr;
    QGroupBox* geometryGB_ = nullptr;
    QComboBox* arrayLst_ = nullptr;
    QLineEdit* spacing1Txt_ = nullptr;
    QLabel* spacingWarningLbl_ = nullptr;
    QLabel* depth1Lbl_ = nullptr;
    QSpinBox* depth1UD_ = nullptr;
    QPushButton* depthLevelBtn_[3] = {};
    QPushButton* otherSpacingBtn_ = nullptr;
    QGroupBox* otherSpacingGB_ = nullptr;
    QCheckBox* dipoleLengthCb_[3] = {};
    QGroupBox* spacingGB_[3] = {};
    QComboBox* spacingCB_[3] = {};
    QLabel* depthLevelTxt_[3] = {};
    QGroupBox* threeDGridGB_ = nullptr;
    QSpinBox* lineGridXUD_ = nullptr;
    QSpinBox* lineGridYUD_ = nullptr;
    QLineEdit* lineSpacingTxt_ = nullptr;
    QComboBox* gridLayoutCB_ = nullptr;
    QCheckBox* acrossLinesCb_ = nullptr;
    QSpinBox* betweenLinesUD_ = nullptr;
    QLineEdit* maxKTxt_ = nullptr;
    QLabel* gridCountsLbl_ = nullptr;
    QGroupBox* aquisitionSetUpGB_ = nullptr;
    QSpinBox* qMaxEdnUD_ = nullptr;
    QSpinBox* stackMinEdnUD_ = nullptr;
    QSpinBox* stackMaxEdnUD_ = nullptr;
    QComboBox* timeCB_ = nullptr;
    QRadioButton* resistivityRd_ = nullptr;
    QRadioButton* ipModeRd_ = nullptr;
    QComboBox* vmnCB_ = nullptr;
    QLineEdit* areaTxt_ = nullptr;
    QLineEdit* lineTxt_ = nullptr;
    QPushButton* createBtn_ = nullptr;
    QPushButton* rollAlongBtn_ = nullptr;
    QPushButton* moveAlongBtn_ = nullptr;
    QPushButton* viewBtn_ = nullptr;
    QPushButton* okBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    QPushButton* closeBtn_ = nullptr;
};
