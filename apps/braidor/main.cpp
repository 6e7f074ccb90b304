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
    if (!IsWindowCommandLine(args)) return RunBraidorBatch(args, std::cout, std::cerr);
    QApplication app(argc, argv);
    // What Qt left is no option of the window: said as the batch says it.
    if (const QStringList left = QApplication::arguments().mid(1); !left.isEmpty()) {
        std::vector<std::string> rest;
        for (const QString& argument : left)
            rest.push_back(argument.toStdString());
        return RunBraidorBatch(rest, std::cout, std::cerr);
    }
    QApplication::setApplicationName("Braidor");
    TMainFrm window;
    window.show();
    return QApplication::exec();
}
