/*
 * Redirects the native-format QSettings files for both user and system scope into subfolders of
 * the given folder. Static helpers then open the program's settings store to report its file name,
 * write a value under the initialisation prefix, and read a value back by short or full key. The
 * redirect applies only to settings objects made after construction, so the fixture must exist
 * before any helper or code under test opens the store.
 */
#pragma once

#include "support/temp_folder.h"

#include <QSettings>
#include <QString>
#include <filesystem>

// Points the user's settings at a fresh folder for the test, so nothing
// reads or writes the real ones.
class TSettingsFolder {
public:
    explicit TSettingsFolder(const std::filesystem::path& folder) {
        const QString path = QString::fromStdString(folder.string());
        // Each scope gets a subfolder named by its enum's number, so the user and system files
        // stay apart.
        for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(QSettings::NativeFormat, scope, path + "/" + QString::number(scope));
    }

    static QString FileName() { return QSettings("Kelm Instruments", "OrdanixII").fileName(); }

    static void Store(const QString& key, const QVariant& value) {
        QSettings store("Kelm Instruments", "OrdanixII");
        store.setValue("Vortan/Initialisation/OrdanixII/" + key, value);
    }

    static QVariant Stored(const QString& key) {
        return StoredAt("Vortan/Initialisation/OrdanixII/" + key);
    }

    static QVariant StoredAt(const QString& fullKey) {
        return QSettings("Kelm Instruments", "OrdanixII").value(fullKey);
    }
};
