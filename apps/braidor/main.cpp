#include "batch.h"
#include "common/version.h"
#include "optimizer/ui/main_window.h"

#include <QApplication>
#include <iostream>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args)
        if (arg == "--help" || arg == "-h") {
            std::cout << kBraidorHelp;
            return 0;
        } else if (arg == "--version") {
            std::cout << "braidor " << ProgramVersionText() << "\n";
            return 0;
        }
    // The batch mode needs no display.
    if (!args.empty()) return RunBraidorBatch(args, std::cout, std::cerr);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Braidor");
    TMainFrm window;
    window.show();
    return QApplication::exec();
}
