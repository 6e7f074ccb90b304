// Draws the optimizer's window after it grouped the sample dipole-dipole
// sequence, exported as the sequence maker exports it. Apart from the
// sequence maker's pictures: both programs' windows are called TMainFrm.
#include "files/exports.h"
#include "optimizer/ui/main_window.h"
#include "picture_shot.h"
#include "sample_set.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <iostream>

namespace fs = std::filesystem;

namespace {

const QSize kWindowSize{640, 0}; // at its layout's own height

} // namespace

int main(int argc, char** argv) {
    UseOffscreenPlatform();
    QApplication application(argc, argv);
    const fs::path given = PictureFolder(argc, argv);
    if (given.empty()) return 2;
    // Taken before the run moves into its working folder.
    const fs::path pictures = fs::absolute(given);
    QTemporaryDir work;
    if (!work.isValid()) return 1;
    FixLook(fs::path(work.path().toStdString()) / "settings");
    fs::create_directories(pictures);
    // The window shows the paths as given: relative ones keep the temporary
    // folder's name out of the picture.
    QDir::setCurrent(work.path());
    const fs::path folder = "Survey";
    fs::create_directories(folder);
    const auto sequence = SampleDipoleDipole();
    if (!ExportSpreadsheet(*sequence, folder, "DipDip", ",")) {
        std::cerr << "braidor-pictures: the sample sequence could not be exported\n";
        return 1;
    }

    TPictureMessages messages;
    TMainFrm window;
    window.SetMessages(&messages);
    window.SetFileChooser([&] { return QString::fromStdString((folder / "DipDip.txt").string()); });
    window.resize(kWindowSize);
    window.show();
    window.BitBtnOpenFileClick();
    window.BitBtnProceedClick();
    // The run is over when Proceed returns; its caption says how it ended.
    const bool finished = window.windowTitle() == "Braidor - Finished !";
    if (!finished)
        std::cerr << "braidor-pictures: the run did not finish: "
                  << window.windowTitle().toStdString() << "\n";
    const bool saved = finished && SavePicture(window, kWindowSize, pictures / "braidor.png");
    return saved && messages.Told() == 0 ? 0 : 1;
}
