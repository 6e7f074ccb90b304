/*
 * Helpers shared by the picture programs. They switch Qt to the offscreen platform, pin the style,
 * palette and settings location, and read the target folder from the command line. They also grab
 * a shown widget into a PNG after letting it settle. TPictureMessages replaces the message boxes:
 * it writes each message to the error output and counts it, so a run can fail when any window
 * spoke.
 */
#include "picture_shot.h"

#include <QApplication>
#include <QPixmap>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <iostream>

namespace {

// Long enough for every pending layout and paint of a freshly shown window.
constexpr int kSettleMs = 200;

} // namespace

void UseOffscreenPlatform() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

void FixLook(const std::filesystem::path& settingsFolder) {
    const QString path = QString::fromStdString(settingsFolder.string());
    // Each scope gets its own subfolder, named by the scope's enum value, so user and system
    // settings never share a file.
    for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
        QSettings::setPath(QSettings::NativeFormat, scope, path + "/" + QString::number(scope));
    QStyle* style = QStyleFactory::create("Fusion");
    QApplication::setStyle(style);
    QApplication::setPalette(style->standardPalette());
}

std::filesystem::path PictureFolder(int argc, char** argv) {
    // Exactly one argument is taken, and it may not start with '-', so "--help" gets the usage
    // instead of becoming a folder.
    if (argc == 2 && argv[1][0] != '-') return argv[1];
    std::cerr << "Usage: " << argv[0] << " FOLDER\n"
              << "Draws the program's windows on a sample survey into FOLDER as PNG files.\n";
    return {};
}

bool SavePicture(QWidget& window, QSize size, const std::filesystem::path& file) {
    // expandedTo keeps the larger of each side: {640, 0} with a hint of 500 by 480 gives 640 by
    // 480.
    window.resize(size.expandedTo(window.sizeHint()));
    window.show();
    // The condition never holds, so this waits the whole kSettleMs.
    WaitFor([] { return false; }, kSettleMs);
    const QString path = QString::fromStdString(file.string());
    if (window.grab().save(path, "PNG")) {
        std::cout << "Written " << file.string() << "\n";
        return true;
    }
    std::cerr << file.string() << ": the picture could not be written\n";
    return false;
}

void TPictureMessages::Tell(const std::string& text) {
    ++told_;
    std::cerr << text << "\n";
}

void TPictureMessages::ErrorBox(const std::string& text, const std::string& caption) {
    ++told_;
    std::cerr << caption << ": " << text << "\n";
}

TMessageButton TPictureMessages::Ask(const std::string& text, const std::string& caption,
                                     const std::vector<TMessageButton>&,
                                     TMessageButton defaultButton, TMessageIcon) {
    ++told_;
    std::cerr << caption << ": " << text << "\n";
    // The default button is returned so the window carries on, but the question still counts as
    // told.
    return defaultButton;
}
