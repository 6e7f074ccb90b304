/*
 * Real-time link clock: Now reads steady_clock, and Pause waits in slices of at most 10 ms,
 * calling the pump before each slice.
 */
#include "comm/link_host.h"

#include <algorithm>
#include <thread>

std::chrono::steady_clock::time_point TSystemClock::Now() const {
    return std::chrono::steady_clock::now();
}

void TSystemClock::Pause(int milliseconds, const std::function<void()>& pump) {
    // Short slices keep the Stop button and repaints alive during long pauses.
    constexpr auto kSlice = std::chrono::milliseconds(10);
    const auto end = Now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (pump) pump();
        const auto left = end - Now();
        // A zero or negative pause still pumps once, then returns.
        if (left <= std::chrono::steady_clock::duration::zero()) return;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, kSlice));
    }
}
