/*
 * Copies the application's arguments after the program name into standard strings, encoded by
 * QFile::encodeName as the file system expects.
 */
#include "window_arguments.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

std::vector<std::string> WindowArguments() {
    const QStringList all = QCoreApplication::arguments();
    std::vector<std::string> arguments;
    for (qsizetype i = 1; i < all.size(); ++i)
        arguments.push_back(QFile::encodeName(all[i]).toStdString());
    return arguments;
}
