#include "comm/data_folder.h"
#include "common/version.h"
#include "shell/main_frm.h"
#include "window_arguments.h"

#include <QApplication>
#include <iostream>
#include <string_view>

namespace {

const char* const kHelp = R"(Usage: ordanix2 [FILE]
       ordanix2 --version

Opens the sequence maker. With FILE, the set of sequences is looked for in
FILE's folder. Qt's own options (-style fusion, -platform xcb...) may come
before or after FILE. Cable sets, sets of sequences and stored instrument
images are kept in $ORDANIX_HOME when it is set, else in the user's data
folder.
)";

} // namespace

int main(int argc, char** argv) {
    // Answered before the application object, which needs a display.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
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
    TMainFrm window(DataFolder(), WindowArguments());
    if (!window.Ready()) return 1;
    window.show();
    return QApplication::exec();
}
