/*
 * Opens a pseudo-terminal master, grants and unlocks it, then opens and holds its program side in
 * raw mode, and makes the master non-blocking and close-on-exec. Each failing call throws
 * std::system_error carrying errno.
 */
#include "sim/pseudo_terminal.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace {

// Reads errno when it throws, so it must be called right after the failing call.
[[noreturn]] void ThrowSystemError(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

void MakeRaw(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) ThrowSystemError("tcgetattr");
    cfmakeraw(&settings);
    if (tcsetattr(fd, TCSANOW, &settings) != 0) ThrowSystemError("tcsetattr");
}

} // namespace

TPseudoTerminal::TPseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) ThrowSystemError("posix_openpt");
    try {
        std::array<char, 128> name{};
        // Any of the three calls failing is reported under the name ptsname.
        if (grantpt(master_) != 0 || unlockpt(master_) != 0 ||
            ptsname_r(master_, name.data(), name.size()) != 0)
            ThrowSystemError("ptsname");
        path_ = name.data();
        held_ = open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (held_ < 0) ThrowSystemError("open");
        MakeRaw(held_);
        // Writes must never block the thread beyond what its poll allows.
        if (fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK) != 0 ||
            fcntl(master_, F_SETFD, FD_CLOEXEC) != 0)
            ThrowSystemError("fcntl");
    } catch (...) {
        // A constructor that throws gets no destructor run, so whatever was opened is closed here
        // before rethrowing.
        if (held_ >= 0) close(held_);
        close(master_);
        throw;
    }
}

TPseudoTerminal::~TPseudoTerminal() {
    close(held_);
    close(master_);
}
