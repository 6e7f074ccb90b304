#pragma once

#include "sim/sim_wire.h"
#include "sim/vortan_sim.h"

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// What the instrument saw and kept, read by other threads while it runs.
class TSimJournal {
public:
    TSimJournal(std::filesystem::path folder, std::function<void(const std::string&)> onEvent);

    void Note(const std::string& event);
    TSimEvents Events() const;
    // Keeps one received image, also in the folder when there is one, and
    // returns its number, counted from 1.
    int KeepImage(const TBytes& image);
    std::vector<TBytes> Images() const;

private:
    void WriteToFolder(const TBytes& image, int number) const;

    const std::filesystem::path folder_;
    const std::function<void(const std::string&)> onEvent_;
    mutable std::mutex mutex_;
    TSimEvents events_;
    std::vector<TBytes> images_;
};
