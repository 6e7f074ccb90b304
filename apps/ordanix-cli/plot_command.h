#pragma once

#include <QCoreApplication>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

// The application object for the command line: plotting draws text, which
// needs the graphical one, on the offscreen platform so that no display is
// needed; every other command needs only the core one.
std::unique_ptr<QCoreApplication> MakeCliApplication(int& argc, char** argv);

int RunPlotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
