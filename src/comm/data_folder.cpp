#include "comm/data_folder.h"

#include <QStandardPaths>
#include <cstdlib>

std::filesystem::path DataFolder() {
    if (const char* home = std::getenv("ORDANIX_HOME"); home && *home) return home;
    const QString shared = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return std::filesystem::path(shared.toStdString()) / "Kelm Instruments" / "OrdanixII";
}

std::filesystem::path VortanFolder() {
    const std::filesystem::path folder = DataFolder() / "Vortan";
    std::error_code ignored; // a folder that cannot be made shows up as a file error later
    std::filesystem::create_directories(folder, ignored);
    return folder;
}
