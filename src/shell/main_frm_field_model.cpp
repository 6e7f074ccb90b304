// The field time and the expected signal of the shown sequence and of the
// whole set, under the field model of the settings. The estimates are the
// planning core's; the grouping behind the time is remembered per
// quadripole table, so a click in a large set only looks the tables up.
#include "common/ui/qt_text.h"
#include "dialogs/graph_report_frame.h"
#include "model/expected_signal.h"
#include "model/reading_point.h"
#include "shell/main_frm.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel* WrappedLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// Under the sequence bar: the figures in navy like the bar's values, then
// what they rest on.
QWidget* TMainFrm::BuildFieldTimeRow() {
    auto* row = new QWidget(this);
    row->setObjectName("FieldTimePanel");
    FieldTimeLbl = WrappedLabel(row, "FieldTimeLbl");
    FieldTimeLbl->setStyleSheet("color: navy;");
    FieldTimeDetailLbl = WrappedLabel(row, "FieldTimeDetailLbl");
    SignalLbl = WrappedLabel(row, "SignalLbl");
    SignalLbl->setStyleSheet("color: navy;");
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(8, 0, 8, 2);
    layout->setSpacing(0);
    layout->addWidget(FieldTimeLbl);
    layout->addWidget(FieldTimeDetailLbl);
    layout->addWidget(SignalLbl);
    return row;
}

void TMainFrm::FieldModel1Click() {
    if (!services_.EditFieldModel(this, settings_.FieldModel)) return;
    // The signal view draws each reading at its signal on the site.
    const int shown = IndexOfShownName();
    if (shown >= 0 && TGraphReportFrame1->CurrentView() == kSignalView) DrawChartOf(set_.At(shown));
    ShowFieldFigures();
}

void TMainFrm::ShowFieldFigures() {
    ShowSequenceFieldTime();
    ShowSetFieldTime();
    ShowSequenceSignal();
    ShowSetSignal();
}

void TMainFrm::ShowSequenceFieldTime() {
    const int shown = IndexOfShownName();
    if (shown < 0) {
        FieldTimeLbl->clear();
        FieldTimeDetailLbl->clear();
        return;
    }
    const TFieldModelSettings& settings = settings_.FieldModel;
    const TSequenceInjections injections = injectionCache_.Of(set_.At(shown), settings.Channels);
    FieldTimeLbl->setText(Text("Field time: " + FieldTimeText(injections, settings.Model)));
    FieldTimeDetailLbl->setText(Text(InjectionCountsText(injections) + "; model: " +
                                     FieldTimeBasisText(injections.Acquisition, settings.Model)));
    FieldTimeLbl->setToolTip(
        Text("Settings in \"Field model...\": " + FieldTimeModelText(settings.Model)));
}

void TMainFrm::ShowSetFieldTime() {
    if (set_.Count() == 0) {
        SetFieldTimeLbl->clear();
        return;
    }
    const TFieldModelSettings& settings = settings_.FieldModel;
    TFieldTime single, receiver;
    int quadripoles = 0, grouped = 0;
    for (int i = 0; i < set_.Count(); ++i) {
        const TSequenceInjections injections = injectionCache_.Of(set_.At(i), settings.Channels);
        single = single + SingleChannelTime(injections, settings.Model);
        receiver = receiver + ReceiverTime(injections, settings.Model);
        quadripoles += injections.Quadripoles;
        grouped += injections.Grouped;
    }
    injectionCache_.ForgetUnused();
    SetFieldTimeLbl->setText(
        Text("Field time of the set: " + FieldTimeText(single, receiver, settings.Channels)));
    SetFieldTimeLbl->setToolTip(Text(std::to_string(quadripoles) + " injections on 1 channel, " +
                                     std::to_string(grouped) + " on " +
                                     std::to_string(settings.Channels) +
                                     " channels; model: " + FieldTimeModelText(settings.Model)));
}

namespace {

// The summary, with what its weak count rests on as the hint.
void ShowSignal(QLabel* label, const std::vector<double>& readings, const TSiteModel& site) {
    const TSignalSummary summary = SignalSummary(readings, site);
    label->setText(Text(SignalSummaryText(summary)));
    label->setToolTip(summary.Readings == 0
                          ? QString()
                          : Text(SignalBasisText(summary, site) + "; site in \"Field model...\""));
}

} // namespace

void TMainFrm::ShowSequenceSignal() {
    const int shown = IndexOfShownName();
    const TSiteModel& site = settings_.FieldModel.Site;
    ShowSignal(SignalLbl, shown < 0 ? std::vector<double>{} : ExpectedSignals(set_.At(shown), site),
               site);
}

void TMainFrm::ShowSetSignal() {
    const TSiteModel& site = settings_.FieldModel.Site;
    std::vector<double> readings;
    for (int i = 0; i < set_.Count(); ++i) {
        const std::vector<double> ofSequence = ExpectedSignals(set_.At(i), site);
        readings.insert(readings.end(), ofSequence.begin(), ofSequence.end());
    }
    ShowSignal(SetSignalLbl, readings, site);
}
