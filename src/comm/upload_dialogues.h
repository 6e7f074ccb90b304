#pragma once

#include "comm/dialogue_ui.h"
#include "comm/port_virt.h"
#include "comm/sequence_selection.h"
#include "files/sequence_set.h"

#include <filesystem>

// What the main window lends to an upload or modem command.
struct TDialogueContext {
    TPortVirt& Port;
    TMessages& Messages;
    TSequenceChooser& Chooser;
    TUploadProgress& Progress;
    std::filesystem::path VortanFolder; // the stored single-channel images
    int32_t InstrumentPort = 1;         // 1-4 serial, 5 USB
    int32_t ModemPort = 3;
};

inline constexpr int32_t kSingleChannelFamily = 1;
inline constexpr int32_t kMultiChannelFamily = 2;

// Sends one sequence as the family's image. Single-channel: 1 done, 0 failed.
// Multi-channel: the memory number, -1 when the memory is full, 0 failed. A
// sequence that cannot be sent (none or too many quadripoles) is refused with
// its message before anything of it goes out, and a block that cannot be
// sent fails the upload.
// Port errors (a closed or lost link) leave as TPortError; a stored image that
// cannot be read or written as std::runtime_error.
int32_t UploadSequence(TSequence& sequence, int32_t family, int32_t versionWord,
                       TDialogueContext& context);

// Wakes a multi-channel instrument (identification lines not kept) and reads
// its version word.
int32_t WakeInstrument(TPortVirt& port);

// "Vortan Zentil,T5,T6": the chosen sequences one after the other to a
// single-channel instrument, at 9600 baud. Returns how many the instrument
// took.
int VortanUpLoad(TDialogueContext& context, TSequenceSet& set);

// "Vortan Kor, Tamsa Kor": wakes the instrument at 115200 baud, reads its
// version word, then stores the chosen sequences in its memory. Returns how
// many were stored.
int VortanTamsaKor1Click(TDialogueContext& context, TSequenceSet& set);
