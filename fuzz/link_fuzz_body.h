#pragma once

#include <cstddef>
#include <cstdint>

// The instrument link's fuzz body: the input is what an instrument or a modem
// says on the line (see TPlayedLine for its cutting into turns), played
// through the real port, link protocol and dialogues. The first byte picks
// the dialogue: even, a multi-channel upload (wake-up, identification and
// version word, store command, memory number, the blocks' requests); odd, a
// modem session (AT answers, wake-up, greeting block, the stored-sequence
// list, start, delete, disconnect).
void FuzzInstrumentLink(const uint8_t* data, size_t size);
