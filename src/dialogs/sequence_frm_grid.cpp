// The "3D Grid" panel of the sequence dialog: its settings shown and read,
// and a grid made from them.
#include "common/messages.h"
#include "common/numbers.h"
#include "common/ui/qt_text.h"
#include "model/grid.h"
#include "model/three_d_texts.h"
#include "sequence_frm.h"
#include "sequence_parameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

void TSequenceFrm::ConnectGridHandlers() {
    connect(lineGridXUD_, &QSpinBox::valueChanged, this,
            [this] { LineGridTxtChange(lineGridXUD_, working_->GridLineX); });
    connect(lineGridYUD_, &QSpinBox::valueChanged, this,
            [this] { LineGridTxtChange(lineGridYUD_, working_->GridLineY); });
    connect(lineSpacingTxt_, &QLineEdit::editingFinished, this,
            &TSequenceFrm::LineSpacingTxtChange);
    connect(gridLayoutCB_, &QComboBox::activated, this, [this](int index) {
        if (!loaded_) return;
        grid_.Shape.Layout = static_cast<TGridLayout>(index);
        FollowChanges();
    });
    connect(acrossLinesCb_, &QCheckBox::clicked, this, [this](bool checked) {
        if (!loaded_) return;
        grid_.Readings.Across = checked;
        FollowChanges();
    });
    connect(betweenLinesUD_, &QSpinBox::valueChanged, this, [this](int lines) {
        if (!loaded_) return;
        grid_.Readings.BetweenLines = lines;
        ShowGridReadingsAvailable();
        FollowChanges();
    });
    connect(maxKTxt_, &QLineEdit::editingFinished, this, &TSequenceFrm::MaxKTxtChange);
}

// The panel shows the settings it holds, not the record's: coming back from
// a sub-dialog must not drop what the user set.
void TSequenceFrm::ViewGrid() {
    SetNumber(lineGridXUD_, grid_.Shape.Lines);
    SetNumber(lineGridYUD_, grid_.Shape.NodesPerLine);
    lineSpacingTxt_->setText(Text(ShortestDecimal(grid_.Shape.LineSpacing)));
    gridLayoutCB_->setCurrentIndex(static_cast<int>(grid_.Shape.Layout));
    acrossLinesCb_->setChecked(grid_.Readings.Across);
    {
        const QSignalBlocker quiet(betweenLinesUD_);
        betweenLinesUD_->setMaximum(grid_.Shape.Lines - 1);
        betweenLinesUD_->setValue(grid_.Readings.BetweenLines);
    }
    maxKTxt_->setText(Text(MaxKText(*working_, grid_.Readings.MaxK)));
    ShowGridReadingsAvailable();
}

void TSequenceFrm::ShowGridCounts(const QString& counts) {
    gridCountsLbl_->setText(counts);
    gridCountsLbl_->setVisible(!counts.isEmpty());
}

// Between-line readings are dipole-dipole's; Max |K| only leaves out some of
// them.
void TSequenceFrm::ShowGridReadingsAvailable() {
    const bool dipoleDipole = working_->ArrayType == atDipoleDipole;
    betweenLinesUD_->setEnabled(dipoleDipole);
    maxKTxt_->setEnabled(dipoleDipole && grid_.Readings.BetweenLines > 0);
}

// What a grid's readings are, as far as its table tells.
void TSequenceFrm::ShowRecordedGridCounts() {
    const TSequence& s = *working_;
    if (!IsGrid(s) || s.NbQuadripole == 0) return ShowGridCounts({});
    ShowGridCounts(Text(GridCountsText(CountGridReadings(s), MaxKOf(s, grid_.Readings))));
}

void TSequenceFrm::LineGridTxtChange(QSpinBox* upDown, int32_t& field) {
    if (!loaded_ || threeDGridGB_->isHidden()) return;
    field = ReadIntegerField(upDown->text().toStdString(), 0, kMinGridLines, kMaxGridLines);
    SetNumber(upDown, field);
    const int oldLines = grid_.Shape.Lines;
    grid_.Shape.Lines = working_->GridLineX;
    grid_.Shape.NodesPerLine = working_->GridLineY;
    grid_.Readings = ReadingsForLines(grid_.Readings, oldLines, grid_.Shape.Lines);
    ViewGrid();
    FollowChanges();
}

// A spacing that is no number is refused at once; one that is no distance
// (0 or less) is Create's to refuse, with the grid's own sentence.
void TSequenceFrm::LineSpacingTxtChange() {
    if (!loaded_) return;
    if (const std::optional<float> spacing =
            ReadDecimalField(lineSpacingTxt_->text().toStdString())) {
        grid_.Shape.LineSpacing = *spacing;
        FollowChanges();
        return;
    }
    context_.Messages.Tell(kUnreadableNumber);
    lineSpacingTxt_->setText(Text(ShortestDecimal(grid_.Shape.LineSpacing)));
}

void TSequenceFrm::MaxKTxtChange() {
    if (!loaded_) return;
    if (const std::optional<double> maxK =
            ReadMaxK(*working_, maxKTxt_->text().toStdString(), grid_.Readings.MaxK)) {
        grid_.Readings.MaxK = *maxK;
        FollowChanges();
        return;
    }
    context_.Messages.Tell(kMaxKProblem);
    maxKTxt_->setText(Text(MaxKText(*working_, grid_.Readings.MaxK)));
}

// What is still being typed in the grid panel counts as typed.
void TSequenceFrm::CollectGrid() {
    if (!IsGrid(*working_)) return;
    LineSpacingTxtChange();
    MaxKTxtChange();
}

// A grid is made at once; the panel then says what it holds and what Max |K|
// left out and why.
bool TSequenceFrm::MakeGrid() {
    const TGridOutcome outcome = GenerateGrid(*working_, grid_.Shape, grid_.Readings);
    if (!outcome.Problem.empty()) {
        context_.Messages.Tell("No quadripole was made: " + outcome.Problem);
        return false;
    }
    ShowGridCounts(Text(GridCountsText(outcome.Counts, MaxKOf(*working_, grid_.Readings))));
    if (outcome.Counts.Total() == 0)
        context_.Messages.Tell("No quadripole was made: no reading fits on this grid with "
                               "these parameters");
    return true;
}
