#include "common/ui/qt_text.h"
#include "design/design_job.h"
#include "dialogs/sequence_parameters.h"
#include "shell/optimise_frm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>

// The noise weight of the Optimise dialog's designs, and the comparison of a
// weighted design's weak readings with those of the design without it.

// The weight follows the site and the spacing a the design is laid at; it
// is shown greyed while the tick is off.
void TOptimiseFrm::ShowNoise() {
    const std::optional<float> a = ReadSpacing(spacingTxt_->text().toStdString());
    noiseLbl_->setEnabled(weighNoiseChk_->isChecked());
    noiseLbl_->setText(a ? Text(NoiseWeightNote(NoiseWeightK(siteEdits_.Site(), *a))) : QString());
    GrowToTexts();
}

TOptimiseFrm::TDesignInputs TOptimiseFrm::Inputs(const TDesignOptions& options) const {
    const bool budget = options.InjectionBudget > 0;
    return {cableLst_->currentText(), *Line(), options.Target, options.InjectionBudget,
            budget ? channelsUD_->value() : 0};
}

// The design without the weight: on the same line, to the same size or
// time.
void TOptimiseFrm::Compare() {
    TDesignOptions options = *runOptions_;
    options.KNoise = 0;
    comparing_ = true;
    ShowWeakReadings(TUnweightedDesign::Making);
    Start(options, joinedText_ + " Without the noise weight, to compare: preparing...");
}

// The weighted design stays in the set whatever becomes of its comparison.
void TOptimiseFrm::FinishComparison(const TDesignJob& job) {
    progressBar_->setValue(1);
    if (!job.Error().empty() || job.Result().Cancelled) {
        statusLbl_->setText(joinedText_ +
                            (job.Error().empty()
                                 ? " The design without the noise weight was cancelled."
                                 : " No design without the noise weight: " + Text(job.Error())));
        ShowWeakReadings(TUnweightedDesign::Missing);
        return;
    }
    statusLbl_->setText(joinedText_);
    unweighted_ = TUnweightedRun{runInputs_, job.Result().Quadripoles};
    ShowWeakReadings(TUnweightedDesign::Made);
}

// Both counts on the site and the line of the run, each design laid as the
// one that joined the set.
void TOptimiseFrm::ShowWeakReadings(TUnweightedDesign state) {
    std::optional<TSignalSummary> unweighted;
    if (state == TUnweightedDesign::Made)
        unweighted = LaidDesignSignals(*runLine_, unweighted_->Quadripoles, *start_, runSite_);
    if (state == TUnweightedDesign::Made && !unweighted) state = TUnweightedDesign::Missing;
    resultLbl_->setText(
        resultText_ + " " +
        Text(WeakReadingsText(runSignals_, state, unweighted.value_or(TSignalSummary{}))));
}
