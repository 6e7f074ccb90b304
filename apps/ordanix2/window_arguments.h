#pragma once

#include <string>
#include <vector>

// The arguments the window reads: those after the program name that Qt has
// left once it took its own (-style, -platform, ...), file names in the
// bytes the system gave them. Valid once the application object exists.
std::vector<std::string> WindowArguments();
