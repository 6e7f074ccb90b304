#pragma once

#include "sim/vortan_sim.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

// The simulated instrument acts on its own thread: what it received or did
// last may be filed a moment after the program has seen its answer.

inline std::vector<std::vector<uint8_t>> ReceivedImages(const TVortanSim& sim,
                                                        std::size_t expected) {
    for (int wait = 0; wait < 300 && sim.Received().size() < expected; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return sim.Received();
}

// True once an event contains the text.
inline bool SawEvent(const TVortanSim& sim, const std::string& text) {
    for (int wait = 0; wait < 300; ++wait) {
        const TSimEvents events = sim.Events();
        if (std::any_of(events.begin(), events.end(), [&](const std::string& event) {
                return event.find(text) != std::string::npos;
            }))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}
