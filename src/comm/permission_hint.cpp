#include "comm/permission_hint.h"

#include <cerrno>
#include <unistd.h>

std::string WithHint(const std::string& text, const char* hint) {
    return text + "\n" + hint;
}

TDeviceAccess DeviceAccessOf(const std::string& path) {
    if (access(path.c_str(), F_OK) != 0) return TDeviceAccess::Missing;
    if (access(path.c_str(), R_OK | W_OK) == 0) return TDeviceAccess::Allowed;
    // Any other refusal (a read-only file system, ...) is not the user's to mend.
    return errno == EACCES ? TDeviceAccess::Denied : TDeviceAccess::Allowed;
}
