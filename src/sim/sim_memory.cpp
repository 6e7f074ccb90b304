/*
 * Keeps the simulated instrument's numbered sequence memory in a map guarded by one mutex, so the
 * instrument thread can store and delete while the caller takes a listing. ListBlock builds the
 * bytes sent on the line from Listing.
 */
#include "sim/sim_memory.h"

#include <cstdio>

namespace {

constexpr uint8_t kPad = 0xFF;

std::string ListLine(int place, const std::string& name) {
    char number[16];
    // "%3d " pads the number to three characters and adds a blank, so place 3 gives "  3 " before
    // the name.
    std::snprintf(number, sizeof number, "%3d ", place);
    return number + name;
}

} // namespace

TSimMemory::TSimMemory(const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i)
        names_[static_cast<int>(i) + 1] = names[i];
}

int TSimMemory::FreePlace() const {
    std::lock_guard lock(mutex_);
    // Scans upward from 1, so with places 1 and 3 taken it returns 2; with all twelve taken it
    // returns kFull.
    for (int place = 1; place <= kPlaces; ++place) {
        if (!names_.contains(place)) return place;
    }
    return kFull;
}

void TSimMemory::Store(int place, const std::string& name) {
    std::lock_guard lock(mutex_);
    names_[place] = name;
}

void TSimMemory::Delete(int place) {
    std::lock_guard lock(mutex_);
    names_.erase(place);
}

std::vector<std::string> TSimMemory::Listing() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    for (const auto& [place, name] : names_)
        lines.push_back(ListLine(place, name));
    return lines;
}

TBytes TSimMemory::ListBlock() const {
    TBytes block;
    for (const auto& line : Listing()) {
        AppendText(block, line);
        block.push_back(0);
        block.push_back(kPad);
    }
    return block;
}
