#pragma once

#include <string>

// The version as the About box shows it: "V" and the major, minor and
// release numbers with two digits each, so 2.5.1 reads "V02.05.01".
std::string VersionText(int major, int minor, int release);

// This build's version text; every program prints it for --version.
std::string ProgramVersionText();
