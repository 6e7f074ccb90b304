/*
 * A dialog that edits the field-time model, the number of receiver channels shown and the site
 * model, in two titled groups. The constructor builds the edits and fills them from the settings
 * in force. Defaults refills them with default-constructed settings. Choice reads the edits back
 * and also decides whether the site now counts as the user's own, by comparing it with the
 * settings in force. EditFieldModelSettings runs the dialog modally and copies the choice only on
 * OK.
 */
#include "shell/field_model_frm.h"

#include "common/ui/help.h"
#include "shell/site_edits.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kFieldTimeHelpTopic = 110;

// Builds a titled box with a wrapped note above its form; the box takes ownership of both.
QGroupBox* Group(const char* name, const char* title, QLabel* note, QFormLayout* form) {
    auto* group = new QGroupBox(title);
    group->setObjectName(name);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(note);
    layout->addLayout(form);
    return group;
}

// The note wraps so that the dialog's width, not the length of the text, decides its shape.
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
    // The overhead runs from 0 to kMaxOverheadSeconds and shows an " s" suffix; the two cycle
    // factors share one range.
    overheadEdt_ = ShortestSpinBox("OverheadEdt", 0, kMaxOverheadSeconds, " s");
    resistivityCycleEdt_ =
        ShortestSpinBox("ResistivityCycleEdt", kMinCycleFactor, kMaxCycleFactor, "");
    ipCycleEdt_ = ShortestSpinBox("IpCycleEdt", kMinCycleFactor, kMaxCycleFactor, "");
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
    // The site edits add their own rows, so this form holds only what TSiteEdits puts in it.
    siteEdits_.AddRows(siteForm);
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
    // Defaults only refills the edits; the dialog stays open, and Cancel still leaves the settings
    // untouched.
    connect(defaults, &QPushButton::clicked, this, [this] { DefaultsBtnClick(); });
    buttons->addButton(AddHelpButton(this, kFieldTimeHelpTopic), QDialogButtonBox::HelpRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(time);
    layout->addWidget(site);
    layout->addWidget(buttons);
    // The width is set to 60 average characters and the height to what the layout asks at that
    // width, so the notes wrap to it.
    resize(fontMetrics().averageCharWidth() * 60, sizeHint().height());
    // Filled last, once every edit exists.
    Show(inForce);
}

void TFieldModelFrm::Show(const TFieldModelSettings& settings) {
    overheadEdt_->setValue(settings.Model.OverheadSeconds);
    resistivityCycleEdt_->setValue(settings.Model.ResistivityCycleFactor);
    ipCycleEdt_->setValue(settings.Model.IpCycleFactor);
    channelsEdt_->setValue(settings.Channels);
    siteEdits_.Show(settings.Site);
}

void TFieldModelFrm::DefaultsBtnClick() {
    // inForce_ is not changed, so Choice still compares the site against the settings the dialog
    // opened with.
    Show(TFieldModelSettings{});
}

TFieldModelSettings TFieldModelFrm::Choice() const {
    TFieldModelSettings choice;
    // The spin boxes hold doubles; the model keeps floats.
    choice.Model.OverheadSeconds = static_cast<float>(overheadEdt_->value());
    choice.Model.ResistivityCycleFactor = static_cast<float>(resistivityCycleEdt_->value());
    choice.Model.IpCycleFactor = static_cast<float>(ipCycleEdt_->value());
    choice.Channels = channelsEdt_->value();
    choice.Site = siteEdits_.Site();
    // A site typed in is the user's own from then on; merely passing through
    // the dialog does not make the defaults so.
    const TSiteModel& before = inForce_.Site;
    // Once the site has been chosen it stays chosen. Otherwise it becomes chosen only when some
    // field listed in kSiteRanges differs from its value in force. For example, opening the dialog
    // on the default site and pressing OK leaves it unchosen, while typing a new value into one
    // site field marks it chosen.
    choice.SiteChosen =
        inForce_.SiteChosen || std::ranges::any_of(kSiteRanges, [&](const TSiteRange& range) {
            return choice.Site.*range.Value != before.*range.Value;
        });
    return choice;
}

bool EditFieldModelSettings(QWidget* parent, TFieldModelSettings& settings) {
    TFieldModelFrm dialog(settings, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The caller's settings are overwritten only after OK.
    settings = dialog.Choice();
    return true;
}
