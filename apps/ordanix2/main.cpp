/*
 * Starts the sequence maker. It first answers --help and --version from the raw arguments.
 * Otherwise it builds the Qt application, names it, and opens the main window on the data folder
 * and on the arguments Qt left. A window that is not Ready ends the program with status 1 before
 * anything is shown.
 */
#include "comm/data_folder.h"
#include "common/version.h"
#include "common/window_options_help.h"
#include "shell/main_frm.h"
#include "window_arguments.h"

#include <QApplication>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// The usage ends with the shared text on Qt's window options, so both list the same options.
const std::string kHelp = std::string(R"(Usage: ordanix2 [WINDOW-OPTIONS] [FILE]
       ordanix2 --version

Opens the sequence maker. With FILE, the set of sequences is looked for in
FILE's folder. Cable sets, sets of sequences and stored instrument images
are kept in $ORDANIX_HOME when it is set, else in the user's data folder.

Window options, Qt's own, before or after FILE:
)") + kWindowOptionsHelp;

} // namespace

int main(int argc, char** argv) {
    // Answered before the application object, which needs a display.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The first --help or --version anywhere on the line decides, even after a file name.
        if (argument == "--help" || argument == "-h") {
            std::cout << kHelp;
            return 0;
        } else if (argument == "--version") {
            std::cout << "ordanix2 " << ProgramVersionText() << "\n";
            return 0;
        }
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName("OrdanixII");
    QApplication::setOrganizationName("Kelm Instruments");
    QApplication::setApplicationDisplayName("Ordanix II");
    // Both are read here, after QApplication has taken its own options out of argv.
    TMainFrm window(DataFolder(), WindowArguments());
    if (!window.Ready()) return 1;
    window.show();
    return QApplication::exec();
}
