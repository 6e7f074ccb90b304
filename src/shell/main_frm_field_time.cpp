// The field time of the shown sequence and of the whole set, under the model
// of the settings. The estimate is the planning core's; the grouping behind
// it is remembered per quadripole table, so a click in a large set only
// looks the tables up.
#include "common/ui/qt_text.h"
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
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(8, 0, 8, 2);
    layout->setSpacing(0);
    layout->addWidget(FieldTimeLbl);
    layout->addWidget(FieldTimeDetailLbl);
    return row;
}

void TMainFrm::FieldTimeModel1Click() {
    if (!services_.EditFieldTime(this, settings_.FieldTime)) return;
    ShowFieldTimes();
}

void TMainFrm::ShowFieldTimes() {
    ShowSequenceFieldTime();
    ShowSetFieldTime();
}

void TMainFrm::ShowSequenceFieldTime() {
    const int shown = IndexOfShownName();
    if (shown < 0) {
        FieldTimeLbl->clear();
        FieldTimeDetailLbl->clear();
        return;
    }
    const TFieldTimeSettings& settings = settings_.FieldTime;
    const TSequenceInjections injections = injectionCache_.Of(set_.At(shown), settings.Channels);
    FieldTimeLbl->setText(Text("Field time: " + FieldTimeText(injections, settings.Model)));
    FieldTimeDetailLbl->setText(Text(InjectionCountsText(injections) + "; model: " +
                                     FieldTimeBasisText(injections.Acquisition, settings.Model)));
    FieldTimeLbl->setToolTip(
        Text("Settings in \"Field time model...\": " + FieldTimeModelText(settings.Model)));
}

void TMainFrm::ShowSetFieldTime() {
    if (set_.Count() == 0) {
        SetFieldTimeLbl->clear();
        return;
    }
    const TFieldTimeSettings& settings = settings_.FieldTime;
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
