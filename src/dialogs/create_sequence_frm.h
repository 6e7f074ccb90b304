#pragma once

#include "common/messages.h"
#include "model/sequence.h"

#include <QDialog>
#include <functional>

class TGraphReportFrame;
class TQuadripoleSink;

// "Automatic sequence creation": the pseudo-section of one sequence. Shown
// without waiting while generation draws into it, or modally to look at a
// sequence under every view, zoom, print and open its tables.
class TCreateSequenceFrm : public QDialog {
    Q_OBJECT
public:
    TCreateSequenceFrm(QWidget* parent, TSequence& s, TMessages& messages);

    // Shows the window, then fills the sequence's quadripole table drawing
    // every quadripole on the chart as it is made, in batches of one
    // displayed frame each. The window is disabled meanwhile and cannot be
    // closed; when it was not shown yet it opens application-modal, so
    // nothing else starts while events are handled. Returns what
    // GenerateQuadripoles does.
    bool Generate(bool continuation);
    // Runs work that draws through the given sink the same way, for the
    // generations of roll-along and move-along.
    void DrawWhile(const std::function<void(TQuadripoleSink&)>& work);

    // The View command: the sequence under every view, until closed.
    int View() { return exec(); }

    TGraphReportFrame* Chart() const { return tGraphReportFrame1_; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void FormShow();
    void TGraphReportFrame1ComboBox1Change();
    void TGraphReportFrame1ToolButton7Click();

private:
    void Redraw();

    TSequence& sequence_;
    TGraphReportFrame* tGraphReportFrame1_ = nullptr;
    bool showing_ = false;
    bool generating_ = false;
};
