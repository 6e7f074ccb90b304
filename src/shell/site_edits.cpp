/*
 * Builds the form's spin boxes for the four site values and moves a site model into and out of
 * them. Each edit is paired by index with kSiteRanges, which gives its limits and the member of
 * TSiteModel it maps to. AddRows must run before Show, Site or OnChange, which use the boxes it
 * stores.
 */
#include "shell/site_edits.h"

#include "common/numbers.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLocale>

namespace {

class TShortestSpinBox : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;

protected:
    // Shows the shortest decimal that reads back as the same float rather than a fixed count of
    // decimals, with the locale's decimal point.
    QString textFromValue(double value) const override {
        return QString::fromStdString(ShortestDecimal(static_cast<float>(value)))
            .replace('.', locale().decimalPoint());
    }
};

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
// Keeps the two tables the same length, since edits are matched to ranges by index.
static_assert(std::size(kSiteEdits) == std::size(kSiteRanges));

} // namespace

QDoubleSpinBox* ShortestSpinBox(const char* name, float low, float high, const QString& suffix,
                                int decimals) {
    auto* edit = new TShortestSpinBox;
    edit->setObjectName(name);
    edit->setDecimals(decimals);
    edit->setRange(low, high);
    edit->setSingleStep(0.1);
    edit->setSuffix(suffix);
    return edit;
}

void TSiteEdits::AddRows(QFormLayout* form) {
    for (std::size_t i = 0; i < std::size(kSiteEdits); ++i) {
        const TSiteEdit& edit = kSiteEdits[i];
        edits_[i] = ShortestSpinBox(edit.Name, kSiteRanges[i].Low, kSiteRanges[i].High, edit.Suffix,
                                    edit.Decimals);
        form->addRow(edit.Label, edits_[i]);
    }
}

void TSiteEdits::Show(const TSiteModel& site) {
    for (std::size_t i = 0; i < std::size(kSiteRanges); ++i)
        edits_[i]->setValue(site.*kSiteRanges[i].Value);
}

TSiteModel TSiteEdits::Site() const {
    TSiteModel site;
    for (std::size_t i = 0; i < std::size(kSiteRanges); ++i)
        site.*kSiteRanges[i].Value = static_cast<float>(edits_[i]->value());
    return site;
}

void TSiteEdits::OnChange(QObject* context, const std::function<void()>& changed) {
    for (QDoubleSpinBox* edit : edits_)
        QObject::connect(edit, &QDoubleSpinBox::valueChanged, context, [changed] { changed(); });
}
