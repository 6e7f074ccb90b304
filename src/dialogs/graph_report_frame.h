#pragma once

#include "chart/chart_choice.h"
#include "chart/chart_model.h"
#include "chart/chart_texts.h"
#include "common/file_status.h"
#include "model/generation.h"
#include "model/sequence.h"

#include <QPrinter>
#include <QWidget>
#include <filesystem>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QToolBar;
class QToolButton;
class TChartArea;
class TMessages;

// The pseudo-section chart: a tool bar (view list, undo zoom, print, save
// image, the readout and a button the hosting window gives an action) over
// the plot. Generation draws into it point by point; DrawSequence redraws a
// whole sequence for the chosen view. A sequence laid on the ground (a grid,
// an imported 3D file) adds the plan view to the list, with its depth band
// list, and a list of its lines and columns for the pseudo-sections; the
// frame keeps one choice for such sequences and one for lines, so that
// going from one kind to the other and back finds each as it was left. The
// signal view judges the readings on the site the host gives.
class TGraphReportFrame : public QWidget, public TQuadripoleSink {
    Q_OBJECT
public:
    explicit TGraphReportFrame(QWidget* parent = nullptr);
    ~TGraphReportFrame() override;

    // Throws std::out_of_range for a series number below 1.
    void AddPoint(int seriesNo, int colourCode, float x, float y, const std::string& label,
                  bool invertDepthAxis) override;
    void ClearChart() override;
    // An index of kChartViews, or kPlanView.
    int CurrentView() const override { return Choice().View; }
    const TChartChoice& Choice() const { return onGround_ ? groundChoice_ : lineChoice_; }
    const TSiteModel& Site() const override { return site_; }
    // For the next drawing: the host redraws when the signal view shows.
    void SetSite(const TSiteModel& site) { site_ = site; }
    void DrawSequence(const TSequence& s);
    // Offers the sequence's views in the tool bar, titles the axes and
    // explains the colours for the sequence about to be drawn point by
    // point; DrawSequence does it itself.
    void DescribeSequence(const TSequence& s);

    // Where "Error on Quadripole" and file errors go; message boxes unless
    // the host or a test gives its own.
    void SetMessages(TMessages& messages) { messages_ = &messages; }
    // Gives ToolButton7 the host's action and shows it.
    void SetToolButton7Action(QAction* action);

    const TChartModel& Model() const { return model_; }
    TChartArea* Chart() const { return chart_; }
    // The text of the hint last shown; empty while no point is under the mouse.
    const QString& HintText() const { return hint_; }
    // Prints the chart on the printer in landscape and puts the printer's
    // orientation back.
    void PrintChart(QPrinter& printer);
    // Saves what the chart shows as .png, .svg or .pdf.
    TFileStatus SaveImage(const std::filesystem::path& path);

signals:
    // After the view, the depth band or the line changed; the host redraws.
    void ViewChanged(int view);

private slots:
    void ComboBox1Change(int index);
    void LineComboBoxChange(int index);
    void DepthBandComboBoxChange(int index);
    void ToolButton2Click();
    void ToolButton3Click();
    void SaveImageBtnClick();
    void Chart1HintFound(const QString& hint, const QString& readout, QPoint globalPos);
    void Chart1HintCleared();

private:
    QWidget* MakeToolBar();
    QComboBox* AddHiddenList(QToolBar* bar, const QString& name, const QString& tip,
                             void (TGraphReportFrame::*changed)(int), QAction*& slot);
    TChartChoice& ChoiceToChange() { return onGround_ ? groundChoice_ : lineChoice_; }
    void ShowChoice();
    void FillLineList();
    void FillBandList();
    void ChoiceChanged();

    TChartModel model_;
    TChartOffer offer_;
    bool onGround_ = false;
    TChartChoice lineChoice_;
    TChartChoice groundChoice_{kPlanView, 0, {}};
    TSiteModel site_;
    QString hint_;
    std::unique_ptr<TMessages> ownMessages_;
    TMessages* messages_;
    QPrinter printer_;
    QComboBox* comboBox1_ = nullptr;
    QComboBox* lineList_ = nullptr;
    QAction* lineListSlot_ = nullptr;
    QComboBox* bandList_ = nullptr;
    QAction* bandListSlot_ = nullptr;
    QLabel* readout_ = nullptr;
    QToolButton* toolButton7_ = nullptr;
    QAction* toolButton7Slot_ = nullptr; // where the tool bar holds ToolButton7
    TChartArea* chart_ = nullptr;
};
