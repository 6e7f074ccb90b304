#pragma once

#include "cable/cable.h"
#include "design/design.h"
#include "model/grid.h"
#include "planning/design_noise.h"
#include "planning/design_sequence.h"
#include "shell/main_settings.h"
#include "shell/site_edits.h"

#include <QDialog>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TDesignJob;
class TMessages;
struct TSequence;

inline constexpr int kOptimiseHelpTopic = 1300;

// What the design dialog borrows from the main window.
struct TOptimiseFrmContext {
    std::filesystem::path CableFolder;
    // The record a design starts from: its cable set, line and acquisition
    // settings (the budget's injection time), and everything else it keeps.
    const TSequence& Start;
    std::string SuggestedName;
    TFieldModelSettings FieldModel;
    TMessages& Messages;
    std::function<void(QWidget*, int topic)> ShowHelpTopic;
    // Adds a finished design to the set and shows it; the name it got there,
    // empty when the set had no name left for it.
    std::function<std::string(std::unique_ptr<TSequence>)> Join;
};

// "Optimised sequence": a design for a line of a cable set, or for a grid of
// parallel lines laid on it, grown to a number of readings or to what a time
// in the field allows, computed on a thread of its own while the dialog
// shows its progress and offers Cancel.
// Each finished design joins the set; the dialog stays open to say how it
// compares with dipole-dipole and to make another. A design may weigh the
// receiver's noise on the site typed; it is then compared with the design
// made without the weight, made after it unless already at hand.
class TOptimiseFrm : public QDialog {
public:
    TOptimiseFrm(TOptimiseFrmContext context, QWidget* parent);
    ~TOptimiseFrm() override;

    bool Running() const { return job_ != nullptr; }
    // Starts the design of what the controls say.
    void OptimiseBtnClick();
    // Stops the run; nothing joins the set.
    void CancelBtnClick();

    // Escape and the title bar's close stop a run first.
    void reject() override;

private:
    QWidget* BuildLine();
    QWidget* BuildChoice();
    void AddGridRows();
    QWidget* BuildSize();
    QWidget* BuildNoise();
    QWidget* BuildRun();
    QLayout* BuildButtons();
    void FillCableList();
    void CableLstChange();
    void LineChange();
    void ShowChoice();
    void FitHeight();
    int TextHeight() const;
    void GrowToTexts();
    void ShowGrid(const TGridShape& shape);
    QString PlaceNote();
    QString LineNote(TDesignLine line);
    QString GridNote(const TDesignLine& grid) const;
    int Base() const;
    void ShowSize();
    void ShowNoise();
    void ShowRunning(bool running);
    void Start(const TDesignOptions& options, const QString& preparing);
    void Poll();
    std::unique_ptr<TDesignJob> Stopped();
    void Finish();
    void FinishDesign(const TDesignJob& job);
    void FinishComparison(const TDesignJob& job);
    void Compare();
    void ShowWeakReadings(TUnweightedDesign state);
    std::optional<TDesignLine> Line() const;
    std::optional<TDesignOptions> Options(std::string& why, bool* tooShort = nullptr) const;
    QString OutcomeText(const TDesignResult& result) const;
    QString ComparisonText(const TDesignResult& result) const;

    // What a design is made of besides its noise weight: the design without
    // the weight is the same for the same inputs.
    struct TDesignInputs {
        QString Cable;
        TDesignLine Line;
        int Target = 0;
        int InjectionBudget = 0;
        int Channels = 0; // of a budget; 0 without one
        bool operator==(const TDesignInputs&) const = default;
    };
    struct TUnweightedRun {
        TDesignInputs Inputs;
        std::vector<TDesignQuadripole> Quadripoles;
    };
    TDesignInputs Inputs(const TDesignOptions& options) const;

    TOptimiseFrmContext context_;
    std::unique_ptr<TSequence> start_;
    TCable cable_;
    std::unique_ptr<TDesignJob> job_;
    std::optional<TDesignLine> runLine_;
    std::optional<TDesignOptions> runOptions_;
    TDesignInputs runInputs_;
    TSiteModel runSite_;
    bool comparing_ = false;                   // the job is the design without the weight
    std::optional<TUnweightedRun> unweighted_; // the last one made
    TSignalSummary runSignals_;                // of the design that joined
    QString joinedText_, resultText_;          // said of it
    bool closeWhenStopped_ = false;
    bool loaded_ = false;
    bool opening_ = true;
    int shownBase_ = -1; // the base the readings count was last shown for; none yet
    int wantedElectrodes_ = kMaxDesignElectrodes; // shown when the line holds them
    QTimer poll_;

    QLineEdit* nameEdt_ = nullptr;
    QComboBox* cableLst_ = nullptr;
    QSpinBox* firstElectrodeUD_ = nullptr;
    QSpinBox* electrodesUD_ = nullptr;
    QLineEdit* spacingTxt_ = nullptr;
    QRadioButton* lineRd_ = nullptr;
    QRadioButton* gridRd_ = nullptr;
    QSpinBox* linesUD_ = nullptr;
    QSpinBox* perLineUD_ = nullptr;
    QLineEdit* lineSpacingTxt_ = nullptr;
    QCheckBox* snakeChk_ = nullptr;
    QFormLayout* lineForm_ = nullptr;
    QLabel* lineLbl_ = nullptr;
    QRadioButton* readingsRd_ = nullptr;
    QSpinBox* readingsUD_ = nullptr;
    QRadioButton* budgetRd_ = nullptr;
    QSpinBox* minutesUD_ = nullptr;
    QSpinBox* channelsUD_ = nullptr;
    QLabel* sizeLbl_ = nullptr;
    TSiteEdits siteEdits_;
    QCheckBox* weighNoiseChk_ = nullptr;
    QLabel* noiseLbl_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QLabel* statusLbl_ = nullptr;
    QLabel* resultLbl_ = nullptr;
    QPushButton* optimiseBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    QPushButton* closeBtn_ = nullptr;
    // Every input, locked while a design runs.
    QWidget* settings_ = nullptr;
    QWidget* noiseBox_ = nullptr;
};
