/*
 * Keeps stored separator codes to tab, comma or space, and accepts only http or https locations.
 */
#include "shell/main_settings.h"

int KnownSeparator(int code) {
    return code == kTabSeparator || code == kCommaSeparator ? code : kSpaceSeparator;
}

bool IsWebLocation(const std::string& location) {
    return location.starts_with("https://") || location.starts_with("http://");
}
