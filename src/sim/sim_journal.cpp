/*
 * Records events and received images under one mutex so other threads can copy them while the
 * instrument runs, and writes each image to the folder when one was given.
 */
#include "sim/sim_journal.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace {

// The folder is made when missing, as a place to put results usually is.
void PrepareFolder(const std::filesystem::path& folder) {
    const std::string cannot = "cannot keep received images in " + folder.string() + ": ";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The call succeeds when the folder already exists; is_directory then rejects a file of that
    // name, and access checks that the folder can be written and entered.
    if (error) throw TSimFolderError(cannot + error.message());
    if (!std::filesystem::is_directory(folder, error))
        throw TSimFolderError(cannot + "not a folder");
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        throw TSimFolderError(cannot + std::strerror(errno));
}

} // namespace

TSimJournal::TSimJournal(std::filesystem::path folder,
                         std::function<void(const std::string&)> onEvent)
    : folder_(std::move(folder)), onEvent_(std::move(onEvent)) {
    if (!folder_.empty()) PrepareFolder(folder_);
}

void TSimJournal::Note(const std::string& event) {
    {
        std::lock_guard lock(mutex_);
        events_.push_back(event);
    }
    // The callback runs outside the lock, so it may call Events or Images without deadlocking.
    if (onEvent_) onEvent_(event);
}

TSimEvents TSimJournal::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

int TSimJournal::KeepImage(const TBytes& image) {
    int number = 0;
    {
        std::lock_guard lock(mutex_);
        images_.push_back(image);
        // The number is taken under the lock, so images kept at the same moment get distinct
        // numbers; the first is 1 and is saved as received-1.img.
        number = static_cast<int>(images_.size());
    }
    if (!folder_.empty()) WriteToFolder(image, number);
    return number;
}

std::vector<TBytes> TSimJournal::Images() const {
    std::lock_guard lock(mutex_);
    return images_;
}

void TSimJournal::WriteToFolder(const TBytes& image, int number) const {
    // Makes the folder again in case it has gone since construction.
    std::filesystem::create_directories(folder_);
    const auto path = folder_ / ("received-" + std::to_string(number) + ".img");
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
    // A failed write leaves the stream failed, which flush then reports.
    if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
}
