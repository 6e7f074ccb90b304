#include "cli.h"
#include "plot_command.h"

#include <QCoreApplication>
#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // The serial port watches its device through the application object.
    const std::unique_ptr<QCoreApplication> app = MakeCliApplication(argc, argv);
    return RunOrdanixCli(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
