#include "shell/field_model_frm.h"

#include "common/numbers.h"
#include "common/ui/help.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kFieldTimeHelpTopic = 110;

// Shows a value as its shortest decimal, as every number a person reads.
class TShortestSpinBox : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;

protected:
    QString textFromValue(double value) const override {
        return QString::fromStdString(ShortestDecimal(static_cast<float>(value)))
            .replace('.', locale().decimalPoint());
    }
};

QDoubleSpinBox* ModelEdit(const char* name, float low, float high, const QString& suffix,
                          int decimals = 3) {
    auto* edit = new TShortestSpinBox;
    edit->setObjectName(name);
    edit->setDecimals(decimals);
    edit->setRange(low, high);
    edit->setSingleStep(0.1);
    edit->setSuffix(suffix);
    return edit;
}

// The site's edits, in the order of kSiteRanges.
struct TSiteEdit {
    const char* Name;
    const char* Label;
    const char* Suffix;
    int Decimals;
};
constexpr TSiteEdit kSiteEdits[] = {
    {"ResistivityEdt", "Typical resistivity :", " ohm m", 1},
    {"CurrentEdt", "Injected current :", " mA", 1},
    {"NoiseFloorEdt", "Noise floor of the receiver :", " mV", 3},
    {"RelativeErrorEdt", "Relative error of a reading :", " %", 1},
};
static_assert(std::size(kSiteEdits) == std::size(kSiteRanges));

QGroupBox* Group(const char* name, const char* title, QLabel* note, QFormLayout* form) {
    auto* group = new QGroupBox(title);
    group->setObjectName(name);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(note);
    layout->addLayout(form);
    return group;
}

QLabel* Note(const char* name, const char* text) {
    auto* note = new QLabel(text);
    note->setObjectName(name);
    note->setWordWrap(true);
    return note;
}

} // namespace

TFieldModelFrm::TFieldModelFrm(const TFieldModelSettings& inForce, QWidget* parent)
    : QDialog(parent), inForce_(inForce) {
    setObjectName("FieldModelFrm");
    setWindowTitle("Field model");
    overheadEdt_ = ModelEdit("OverheadEdt", 0, kMaxOverheadSeconds, " s");
    resistivityCycleEdt_ = ModelEdit("ResistivityCycleEdt", kMinCycleFactor, kMaxCycleFactor, "");
    ipCycleEdt_ = ModelEdit("IpCycleEdt", kMinCycleFactor, kMaxCycleFactor, "");
    channelsEdt_ = new QSpinBox;
    channelsEdt_->setObjectName("ChannelsEdt");
    channelsEdt_->setRange(kMinReceiverChannels, kMaxReceiverChannels);

    auto* form = new QFormLayout;
    form->addRow("Overhead per injection :", overheadEdt_);
    form->addRow("Cycle factor, Rho :", resistivityCycleEdt_);
    form->addRow("Cycle factor, Rho and Ip :", ipCycleEdt_);
    form->addRow("Receiver channels shown :", channelsEdt_);
    QGroupBox* time = Group(
        "FieldTimeGB", "Field time",
        Note("FieldTimeNoteLbl",
             "Each injection takes the overhead plus, per stack, a cycle of the sequence's "
             "injection time times the factor of its mode. Time one real line and adjust these "
             "values until the estimate matches it."),
        form);

    auto* siteForm = new QFormLayout;
    for (std::size_t i = 0; i < std::size(kSiteEdits); ++i) {
        const TSiteEdit& edit = kSiteEdits[i];
        siteEdt_[i] = ModelEdit(edit.Name, kSiteRanges[i].Low, kSiteRanges[i].High, edit.Suffix,
                                edit.Decimals);
        siteForm->addRow(edit.Label, siteEdt_[i]);
    }
    QGroupBox* site = Group(
        "SiteGB", "Site",
        Note("SiteNoteLbl",
             "A reading's expected signal is its potential on a uniform ground of the typical "
             "resistivity. Readings below 10 x the noise floor are counted as weak; the "
             "relative error and the floor weigh the noise in an optimised design."),
        siteForm);

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OkBtn");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelBtn");
    QPushButton* defaults = buttons->addButton("Defaults", QDialogButtonBox::ResetRole);
    defaults->setObjectName("DefaultsBtn");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(defaults, &QPushButton::clicked, this, [this] { DefaultsBtnClick(); });
    buttons->addButton(AddHelpButton(this, kFieldTimeHelpTopic), QDialogButtonBox::HelpRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(time);
    layout->addWidget(site);
    layout->addWidget(buttons);
    resize(fontMetrics().averageCharWidth() * 60, sizeHint().height());
    Show(inForce);
}

void TFieldModelFrm::Show(const TFieldModelSettings& settings) {
    overheadEdt_->setValue(settings.Model.OverheadSeconds);
    resistivityCycleEdt_->setValue(settings.Model.ResistivityCycleFactor);
    ipCycleEdt_->setValue(settings.Model.IpCycleFactor);
    channelsEdt_->setValue(settings.Channels);
    for (std::size_t i = 0; i < std::size(kSiteRanges); ++i)
        siteEdt_[i]->setValue(settings.Site.*kSiteRanges[i].Value);
}

void TFieldModelFrm::DefaultsBtnClick() {
    Show(TFieldModelSettings{});
}

TFieldModelSettings TFieldModelFrm::Choice() const {
    TFieldModelSettings choice;
    choice.Model.OverheadSeconds = static_cast<float>(overheadEdt_->value());
    choice.Model.ResistivityCycleFactor = static_cast<float>(resistivityCycleEdt_->value());
    choice.Model.IpCycleFactor = static_cast<float>(ipCycleEdt_->value());
    choice.Channels = channelsEdt_->value();
    for (std::size_t i = 0; i < std::size(kSiteRanges); ++i)
        choice.Site.*kSiteRanges[i].Value = static_cast<float>(siteEdt_[i]->value());
    // A site typed in is the user's own from then on; merely passing through
    // the dialog does not make the defaults so.
    const TSiteModel& before = inForce_.Site;
    choice.SiteChosen =
        inForce_.SiteChosen || std::ranges::any_of(kSiteRanges, [&](const TSiteRange& range) {
            return choice.Site.*range.Value != before.*range.Value;
        });
    return choice;
}

bool EditFieldModelSettings(QWidget* parent, TFieldModelSettings& settings) {
    TFieldModelFrm dialog(settings, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    settings = dialog.Choice();
    return true;
}
