/*
 * A dialog that edits the field-time model and the number of receiver channels shown. The
 * constructor builds the edits and fills them from the settings in force. Defaults refills them
 * from default-constructed settings. Choice reads the edits back into a new settings value. The
 * model edits show each number as its shortest decimal, written with the locale's decimal point.
 * EditFieldTimeSettings runs the dialog modally and writes the choice back only when the user
 * accepts.
 */
#include "shell/field_time_frm.h"

#include "common/numbers.h"
#include "common/ui/help.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kFieldTimeHelpTopic = 110;

// Shows a value as its shortest decimal, as every number a person reads.
class TShortestSpinBox : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;

protected:
    // The value is narrowed to float first, the width that Choice stores, so the text shows the
    // value that will be kept. Its '.' becomes the locale's decimal point: in a comma locale, 1.5
    // reads as "1,5".
    QString textFromValue(double value) const override {
        return QString::fromStdString(ShortestDecimal(static_cast<float>(value)))
            .replace('.', locale().decimalPoint());
    }
};

// Decimals are set before the range because QDoubleSpinBox rounds the range and later values to
// them; for example, 1.2346 is kept as 1.235. The step is 0.1.
QDoubleSpinBox* ModelEdit(const char* name, float low, float high, const QString& suffix) {
    auto* edit = new TShortestSpinBox;
    edit->setObjectName(name);
    edit->setDecimals(3);
    edit->setRange(low, high);
    edit->setSingleStep(0.1);
    edit->setSuffix(suffix);
    return edit;
}

} // namespace

TFieldTimeFrm::TFieldTimeFrm(const TFieldTimeSettings& inForce, QWidget* parent) : QDialog(parent) {
    setObjectName("FieldTimeFrm");
    setWindowTitle("Field time model");
    // The overhead runs from 0 to kMaxOverheadSeconds with an " s" suffix; both cycle factors
    // share the cycle-factor range.
    overheadEdt_ = ModelEdit("OverheadEdt", 0, kMaxOverheadSeconds, " s");
    resistivityCycleEdt_ = ModelEdit("ResistivityCycleEdt", kMinCycleFactor, kMaxCycleFactor, "");
    ipCycleEdt_ = ModelEdit("IpCycleEdt", kMinCycleFactor, kMaxCycleFactor, "");
    channelsEdt_ = new QSpinBox;
    channelsEdt_->setObjectName("ChannelsEdt");
    // The channel count is an integer, so it takes a plain QSpinBox.
    channelsEdt_->setRange(kMinReceiverChannels, kMaxReceiverChannels);

    auto* note = new QLabel(
        "Each injection takes the overhead plus, per stack, a cycle of the sequence's "
        "injection time times the factor of its mode. Time one real line and adjust these "
        "values until the estimate matches it.");
    note->setObjectName("FieldTimeNoteLbl");
    // The note wraps so that the 60-character width set below shapes it.
    note->setWordWrap(true);
    auto* form = new QFormLayout;
    form->addRow("Overhead per injection :", overheadEdt_);
    form->addRow("Cycle factor, Rho :", resistivityCycleEdt_);
    form->addRow("Cycle factor, Rho and Ip :", ipCycleEdt_);
    form->addRow("Receiver channels shown :", channelsEdt_);

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OkBtn");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelBtn");
    QPushButton* defaults = buttons->addButton("Defaults", QDialogButtonBox::ResetRole);
    defaults->setObjectName("DefaultsBtn");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Defaults only refills the edits; the dialog stays open, and Cancel still discards them.
    connect(defaults, &QPushButton::clicked, this, [this] { DefaultsBtnClick(); });
    // The help button goes under HelpRole, which places it apart from the OK and Cancel buttons.
    buttons->addButton(AddHelpButton(this, kFieldTimeHelpTopic), QDialogButtonBox::HelpRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The height is what the layout needs at a width of 60 average characters, with the note
    // wrapped to that width.
    resize(fontMetrics().averageCharWidth() * 60, sizeHint().height());
    // Filled last, once every edit exists.
    Show(inForce);
}

void TFieldTimeFrm::Show(const TFieldTimeSettings& settings) {
    overheadEdt_->setValue(settings.Model.OverheadSeconds);
    resistivityCycleEdt_->setValue(settings.Model.ResistivityCycleFactor);
    ipCycleEdt_->setValue(settings.Model.IpCycleFactor);
    channelsEdt_->setValue(settings.Channels);
}

void TFieldTimeFrm::DefaultsBtnClick() {
    // Default-constructed settings supply every value the dialog shows.
    Show(TFieldTimeSettings{});
}

TFieldTimeSettings TFieldTimeFrm::Choice() const {
    TFieldTimeSettings choice;
    // The spin boxes hold doubles; the model keeps floats.
    choice.Model.OverheadSeconds = static_cast<float>(overheadEdt_->value());
    choice.Model.ResistivityCycleFactor = static_cast<float>(resistivityCycleEdt_->value());
    choice.Model.IpCycleFactor = static_cast<float>(ipCycleEdt_->value());
    choice.Channels = channelsEdt_->value();
    return choice;
}

bool EditFieldTimeSettings(QWidget* parent, TFieldTimeSettings& settings) {
    TFieldTimeFrm dialog(settings, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The caller's settings change only on OK.
    settings = dialog.Choice();
    return true;
}
