/*
 * Reads and writes whole files with POSIX calls, turning each failure into a TFileStatus that
 * names the action, the quoted path and strerror(errno). WriteFileAtomically writes a hidden
 * temporary beside the target, then renames it over the target, so readers see either the old file
 * or the new one. On failure the temporary is unlinked. ReadFileBytes fills a vector, while
 * ReadImageOver fills the caller's buffer. FlushFileSystemOf syncs the file system that holds a
 * folder.
 */
#include "file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Quoted(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

std::string SystemError(const char* what, const std::filesystem::path& path) {
    // errno must still hold the failing call's code, which is why callers restore it before
    // calling.
    return std::string(what) + " " + Quoted(path) + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        // A write interrupted by a signal is retried, and a short write continues with the rest.
        // Zero bytes written counts as failure, so the loop cannot spin.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

TFileStatus ReadFileBytes(const std::filesystem::path& path, std::vector<std::byte>& bytes) {
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return TFileStatus::Fail(SystemError("Cannot open", path));
    std::byte buffer[65536];
    std::size_t got;
    // fread returns 0 both at end of file and on error; ferror below tells the two apart.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return TFileStatus::Fail(SystemError("Cannot read", path));
    return TFileStatus::Ok();
}

TFileStatus ReadImageOver(const std::filesystem::path& path, std::span<std::byte> image,
                          std::size_t& size) {
    // Straight into the record: a set opens a hundred of these at a time.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return TFileStatus::Fail(SystemError("Cannot open", path));
    size = std::fread(image.data(), 1, image.size(), file);
    std::byte beyond;
    // One extra byte is tried only when the buffer filled. size == image.size() + 1 then tells the
    // caller the file is longer than the record.
    if (size == image.size()) size += std::fread(&beyond, 1, 1, file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return TFileStatus::Fail(SystemError("Cannot read", path));
    return TFileStatus::Ok();
}

TFileStatus WriteBeside(const std::filesystem::path& target, std::span<const std::byte> bytes,
                        std::filesystem::path& temporary, TFlush flush) {
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    // Example: target "/d/a.ele" gives "/d/.a.ele.XXXXXX". mkstemp replaces the X's, and the
    // temporary stays in the same folder as the target for the rename.
    std::string name = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(name.data());
    if (fd < 0) return TFileStatus::Fail(SystemError("Cannot write", target));
    // mkstemp makes the file private; give it the mode a plain create would.
    mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = ::fchmod(fd, 0666 & ~mask) == 0 && WriteAll(fd, bytes) &&
              (flush == TFlush::Later || ::fsync(fd) == 0);
    // Saved before close, which may change errno, so the message gives the reason of the step that
    // failed.
    int writeErrno = errno;
    // A failing close is reported only when every earlier step succeeded.
    if (::close(fd) != 0 && ok) {
        ok = false;
        writeErrno = errno;
    }
    if (ok) {
        temporary = name;
        return TFileStatus::Ok();
    }
    ::unlink(name.c_str());
    errno = writeErrno;
    return TFileStatus::Fail(SystemError("Cannot write", target));
}

TFileStatus ReplaceWith(const std::filesystem::path& temporary,
                        const std::filesystem::path& target) {
    if (::rename(temporary.c_str(), target.c_str()) == 0) return TFileStatus::Ok();
    // The message is built before unlink, which may change errno.
    TFileStatus failure = TFileStatus::Fail(SystemError("Cannot write", target));
    ::unlink(temporary.c_str());
    return failure;
}

TFileStatus FlushFileSystemOf(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    bool ok = fd >= 0 && ::syncfs(fd) == 0;
    // Kept across close, so the message gives the open or syncfs failure.
    int savedErrno = errno;
    if (fd >= 0) ::close(fd);
    errno = savedErrno;
    return ok ? TFileStatus::Ok() : TFileStatus::Fail(SystemError("Cannot write", folder));
}

TFileStatus WriteFileAtomically(const std::filesystem::path& path,
                                std::span<const std::byte> bytes) {
    std::filesystem::path temporary;
    if (TFileStatus status = WriteBeside(path, bytes, temporary); !status) return status;
    return ReplaceWith(temporary, path);
}
