#include "comm/data_folder.h"
#include "common/version.h"
#include "shell/main_frm.h"

#include <QApplication>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char* const kHelp = R"(Usage: ordanix2 [FILE]
       ordanix2 --version

Opens the sequence maker. With FILE, the set of sequences is looked for in
FILE's folder. Cable sets, sets of sequences and stored instrument images are
kept in $ORDANIX_HOME when it is set, else in the user's data folder.
)";

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    for (const std::string& argument : arguments)
        if (argument == "--help" || argument == "-h") {
            std::cout << kHelp;
            return 0;
        } else if (argument == "--version") {
            std::cout << "ordanix2 " << ProgramVersionText() << "\n";
            return 0;
        }
    QApplication application(argc, argv);
    QApplication::setApplicationName("OrdanixII");
    QApplication::setOrganizationName("Kelm Instruments");
    QApplication::setApplicationDisplayName("Ordanix II");
    TMainFrm window(DataFolder(), arguments);
    if (!window.Ready()) return 1;
    window.show();
    return QApplication::exec();
}
