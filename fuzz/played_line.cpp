/*
 * Plays the far end of a serial line from fuzz bytes. NextTurn moves one length-prefixed turn into
 * the arrival queue, ReadByte hands those bytes out one at a time, and WaitForInput either lets a
 * silence pass on the played clock or brings the next turn. Line settings are stored for reading
 * back, and the in-count comes from the queue.
 */
#include "played_line.h"

#include <algorithm>

void TPlayedClock::Pause(int milliseconds, const std::function<void()>& pump) {
    Advance(milliseconds);
    if (pump) pump();
}

TPlayedLine::TPlayedLine(std::span<const uint8_t> turns, TPlayedClock& clock)
    : turns_(turns), clock_(clock) {}

bool TPlayedLine::NextTurn() {
    if (turns_.empty()) {
        lost_ = true;
        return false;
    }
    // The length is capped at what is left, so turns [5, 'a', 'b'] give 'a' and 'b' and use up the
    // input.
    const std::size_t length = std::min<std::size_t>(turns_[0], turns_.size() - 1);
    // A zero-length turn starts a second of silence, which must pass before the next turn can
    // arrive.
    if (length == 0) silenceLeftMs_ = kSilenceMs;
    arrived_.insert(arrived_.end(), turns_.begin() + 1, turns_.begin() + 1 + length);
    turns_ = turns_.subspan(1 + length);
    return true;
}

int TPlayedLine::ReadByte() {
    // A read brings the next turn itself when nothing is queued, except during a silence; it also
    // gives -1 when the new turn is empty.
    if (arrived_.empty() && (silenceLeftMs_ > 0 || !NextTurn() || arrived_.empty())) return -1;
    const uint8_t byte = arrived_.front();
    arrived_.pop_front();
    return byte;
}

void TPlayedLine::WaitForInput(int milliseconds) {
    if (!arrived_.empty() || lost_) return;
    if (silenceLeftMs_ > 0) {
        // Each wait takes at least 1 ms and at most what remains of the silence, so 1000 ms of
        // silence ends after one 1000 ms wait or after ten 100 ms waits.
        const int step = std::clamp(milliseconds, 1, silenceLeftMs_);
        clock_.Advance(step);
        silenceLeftMs_ -= step;
        return;
    }
    NextTurn();
}

int TPlayedLine::Property(int id) {
    if (id == cpInCount) return static_cast<int>(arrived_.size());
    if (id == cpOutCount) return 0;
    return id >= 0 && id < cpPropertyCount ? properties_[static_cast<std::size_t>(id)] : 0;
}

void TPlayedLine::SetProperty(int id, int value) {
    // Line settings are kept for reading back; the line errors stay clear.
    if (id >= 0 && id < cpPropertyCount && (id < cpFirstLineError || id > cpLastLineError))
        properties_[static_cast<std::size_t>(id)] = value;
}
