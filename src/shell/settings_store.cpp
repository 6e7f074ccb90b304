/*
 * Keeps the main window's settings in the platform's QSettings store and reads them back. Reading
 * builds a table of readers, each bound by reference to one field of the caller's settings, that
 * parse a stored text, check it against the setting's range and write it only when it fits. The
 * first value that does not fit stops the reading. Writing puts out every value, with booleans as
 * 0 or 1 and floats as their shortest text so that the readers take them back. It writes the site
 * only once the user has chosen one, and the data folder under a second group, then flushes and
 * reports the store's status.
 */
#include "shell/settings_store.h"

#include "common/numbers.h"

#include <QSettings>
#include <functional>
#include <vector>

namespace {

// Together the organisation and application names select the file that QSettings opens; kGroup
// holds the keys of the main window.
const char* const kOrganisation = "Kelm Instruments";
const char* const kApplication = "OrdanixII";
const char* const kGroup = "Vortan/Initialisation/OrdanixII";
// Written by WriteMainSettings only, and never read here.
const char* const kInvrexGroup = "Vortan/Initialisation/Invrex";

std::string FileOf(const QSettings& store) {
    return store.fileName().toStdString();
}

// Empty when the store reports no error; the caller passes "read" or "written" to complete the
// sentence.
std::string StatusProblem(const QSettings& store, const std::string& doing) {
    switch (store.status()) {
    case QSettings::NoError:
        return {};
    case QSettings::AccessError:
        return "The settings file " + FileOf(store) + " cannot be " + doing + ": access denied.";
    case QSettings::FormatError:
        return "The settings file " + FileOf(store) +
               " is not in the settings format; it was not read.";
    }
    // Reached only for a status the switch does not list.
    return {};
}

// One stored value: its key and where its text goes; false when the text
// does not fit the setting.
struct TValueReader {
    const char* Key;
    std::function<bool(const QString&)> Take;
};

// Spaces around the number are ignored; text that is not a whole number leaves target unchanged
// and returns false.
std::function<bool(const QString&)> Integer(int& target) {
    return [&target](const QString& text) {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        if (ok) target = value;
        return ok;
    };
}

// Stored as 0 or 1; any other number reads as true.
std::function<bool(const QString&)> Boolean(bool& target) {
    return [&target](const QString& text) {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        if (ok) target = value != 0;
        return ok;
    };
}

// A whole number of a range, such as the receiver's channels.
std::function<bool(const QString&)> Integer(int& target, int low, int high) {
    // A value outside low to high is refused whole and target keeps its old value, so one past
    // high returns false.
    return [&target, low, high](const QString& text) {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        if (!ok || value < low || value > high) return false;
        target = value;
        return true;
    };
}

// A value of the field-time model, in the model's own range.
std::function<bool(const QString&)> ModelValue(TFieldTimeModel& model,
                                               float TFieldTimeModel::*value) {
    return [&model, value](const QString& text) {
        const std::optional<double> parsed = ParseDecimal(text.toStdString());
        if (!parsed) return false;
        // Works on a copy, so a value that makes the model invalid leaves the model as it was.
        TFieldTimeModel changed = model;
        changed.*value = static_cast<float>(*parsed);
        if (!FieldTimeModelProblem(changed).empty()) return false;
        model = changed;
        return true;
    };
}

// A value of the site, in its range; reading one marks the site as the
// user's own.
std::function<bool(const QString&)> SiteValue(TFieldModelSettings& settings,
                                              float TSiteModel::*value) {
    return [&settings, value](const QString& text) {
        const std::optional<double> parsed = ParseDecimal(text.toStdString());
        if (!parsed) return false;
        TSiteModel changed = settings.Site;
        changed.*value = static_cast<float>(*parsed);
        if (!SiteModelProblem(changed).empty()) return false;
        settings.Site = changed;
        // Set only after a value passes, so a store with no site values leaves SiteChosen as the
        // caller had it.
        settings.SiteChosen = true;
        return true;
    };
}

// Accepts any text as it is; blank text never reaches it, because ReadMainSettings skips it.
std::function<bool(const QString&)> Text(std::string& target) {
    return [&target](const QString& text) {
        target = text.toStdString();
        return true;
    };
}

// The readers hold references into s, so the vector must not outlive it; its order is the reading
// order and decides which settings keep their values after a bad one.
std::vector<TValueReader> ValueReaders(TMainSettings& s) {
    TConfiguration& c = s.Configuration;
    return {
        {"New", Boolean(c.NewEnabled)},
        {"Modify", Boolean(c.ModifyEnabled)},
        {"Import", Boolean(c.ImportEnabled)},
        {"Delete", Boolean(c.DeleteEnabled)},
        {"TabSeparateur", Integer(s.TabSeparateur)},
        {"PortNumVortan", Integer(c.PortNumVortan)},
        {"PortNumModem", Integer(c.PortNumModem)},
        {"ComDevice1", Text(c.Devices.Paths[0])},
        {"ComDevice2", Text(c.Devices.Paths[1])},
        {"ComDevice3", Text(c.Devices.Paths[2])},
        {"ComDevice4", Text(c.Devices.Paths[3])},
        {"HomePage", Text(s.WebPages.HomePage)},
        {"ProductSupport", Text(s.WebPages.ProductSupport)},
        {"LastUpdate", Text(s.WebPages.LastUpdate)},
        {"FieldTimeOverhead", ModelValue(s.FieldModel.Model, &TFieldTimeModel::OverheadSeconds)},
        {"FieldTimeResistivityCycle",
         ModelValue(s.FieldModel.Model, &TFieldTimeModel::ResistivityCycleFactor)},
        {"FieldTimeIpCycle", ModelValue(s.FieldModel.Model, &TFieldTimeModel::IpCycleFactor)},
        {"FieldTimeChannels",
         Integer(s.FieldModel.Channels, kMinReceiverChannels, kMaxReceiverChannels)},
        {"SiteResistivity", SiteValue(s.FieldModel, &TSiteModel::Resistivity)},
        {"SiteCurrent", SiteValue(s.FieldModel, &TSiteModel::CurrentMa)},
        {"SiteNoiseFloor", SiteValue(s.FieldModel, &TSiteModel::NoiseFloorMv)},
        {"SiteRelativeError", SiteValue(s.FieldModel, &TSiteModel::RelativeErrorPercent)},
    };
}

} // namespace

std::string ReadMainSettings(TMainSettings& settings) {
    // A status problem on opening means nothing is read and every setting keeps the value it had.
    QSettings store(kOrganisation, kApplication);
    if (std::string problem = StatusProblem(store, "read"); !problem.empty()) return problem;
    store.beginGroup(kGroup);
    for (const TValueReader& reader : ValueReaders(settings)) {
        const QVariant stored = store.value(reader.Key);
        // An absent key gives an invalid variant and keeps the value already in settings.
        if (!stored.isValid()) continue;
        // An empty text (a value left blank by hand) keeps the default too.
        if (stored.canConvert<QString>() && stored.toString().isEmpty()) continue;
        // For example, a stored "abc" for PortNumVortan stops the loop after the earlier keys were
        // taken, so PortNumModem and everything after it keep their old values.
        if (!stored.canConvert<QString>() || !reader.Take(stored.toString()))
            return "The setting " + std::string(reader.Key) + " in " + FileOf(store) +
                   " does not hold a value of its kind; it and the settings after it keep "
                   "their defaults.";
    }
    return {};
}

std::string WriteMainSettings(const TMainSettings& settings,
                              const std::filesystem::path& dataFolder) {
    QSettings store(kOrganisation, kApplication);
    const TConfiguration& c = settings.Configuration;
    store.beginGroup(kGroup);
    store.setValue("TabSeparateur", settings.TabSeparateur);
    store.setValue("PortNumVortan", c.PortNumVortan);
    store.setValue("PortNumModem", c.PortNumModem);
    // Booleans go out as 1 or 0, the form Boolean reads back.
    store.setValue("New", c.NewEnabled ? 1 : 0);
    store.setValue("Modify", c.ModifyEnabled ? 1 : 0);
    store.setValue("Import", c.ImportEnabled ? 1 : 0);
    store.setValue("Delete", c.DeleteEnabled ? 1 : 0);
    // Keys are numbered from 1 for index 0, matching the readers' keys ComDevice1 to ComDevice4.
    for (std::size_t i = 0; i < c.Devices.Paths.size(); ++i)
        store.setValue(QString("ComDevice%1").arg(i + 1),
                       QString::fromStdString(c.Devices.Paths[i]));
    store.setValue("HomePage", QString::fromStdString(settings.WebPages.HomePage));
    store.setValue("ProductSupport", QString::fromStdString(settings.WebPages.ProductSupport));
    store.setValue("LastUpdate", QString::fromStdString(settings.WebPages.LastUpdate));
    // The shortest text reads back as the very same float.
    const TFieldTimeModel& model = settings.FieldModel.Model;
    store.setValue("FieldTimeOverhead",
                   QString::fromStdString(ShortestDecimal(model.OverheadSeconds)));
    store.setValue("FieldTimeResistivityCycle",
                   QString::fromStdString(ShortestDecimal(model.ResistivityCycleFactor)));
    store.setValue("FieldTimeIpCycle",
                   QString::fromStdString(ShortestDecimal(model.IpCycleFactor)));
    // Written as a plain number; on reading, the ranged Integer refuses it if it falls outside the
    // receiver's channel range.
    store.setValue("FieldTimeChannels", settings.FieldModel.Channels);
    // Written only once the user has chosen a site, so that a first run's
    // defaults do not read back as the user's own.
    if (settings.FieldModel.SiteChosen) {
        const TSiteModel& site = settings.FieldModel.Site;
        store.setValue("SiteResistivity",
                       QString::fromStdString(ShortestDecimal(site.Resistivity)));
        store.setValue("SiteCurrent", QString::fromStdString(ShortestDecimal(site.CurrentMa)));
        store.setValue("SiteNoiseFloor",
                       QString::fromStdString(ShortestDecimal(site.NoiseFloorMv)));
        store.setValue("SiteRelativeError",
                       QString::fromStdString(ShortestDecimal(site.RelativeErrorPercent)));
    }
    store.endGroup();
    store.beginGroup(kInvrexGroup);
    // The key holds the data folder's path as text.
    store.setValue("OrdanixII", QString::fromStdString(dataFolder.string()));
    store.endGroup();
    // Flushes to storage now, so the status checked next reflects this write.
    store.sync();
    // A refused write is reported as access denied, with "written" in the sentence.
    return StatusProblem(store, "written");
}
