#pragma once

#include "sim/sim_wire.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

// The instrument's sequence memory: numbered places 1 to 12.
class TSimMemory {
public:
    static constexpr int kPlaces = 12;
    static constexpr int kFull = kPlaces + 1; // the number that tells the memory is full

    // The names take places 1, 2, ... in order.
    explicit TSimMemory(const std::vector<std::string>& names);

    // The lowest free place, or kFull.
    int FreePlace() const;
    void Store(int place, const std::string& name);
    void Delete(int place);
    // One line per stored sequence: its number right-aligned on three
    // characters, a blank, its name.
    std::vector<std::string> Listing() const;
    // The listing as sent: each line followed by a zero byte and a pad byte
    // that the program overwrites with a line feed.
    TBytes ListBlock() const;

private:
    mutable std::mutex mutex_;
    std::map<int, std::string> names_;
};
