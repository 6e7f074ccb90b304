/*
 * Formats version numbers as "V" followed by three zero-padded two-digit parts, taking this
 * build's numbers from its version macros.
 */
#include "version.h"

#include <cstdio>

std::string VersionText(int major, int minor, int release) {
    char text[32];
    std::snprintf(text, sizeof text, "V%02d.%02d.%02d", major, minor, release);
    return text;
}

std::string ProgramVersionText() {
    return VersionText(ORDANIX_VERSION_MAJOR, ORDANIX_VERSION_MINOR, ORDANIX_VERSION_PATCH);
}
