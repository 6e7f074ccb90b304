#pragma once

#include "comm/dialogue_ui.h"
#include "comm/port_virt.h"
#include "comm/sequence_selection.h"
#include "files/sequence_set.h"

#include <array>
#include <filesystem>
#include <string>

// How the user chooses the upload of each family (single-channel first):
// where a failure points to the other family, it names the way there.
using TFamilyChoices = std::array<std::string, 2>;
inline const TFamilyChoices kMenuFamilyChoices{"\"Vortan Zentil,T5,T6\"",
                                               "\"Vortan Kor, Tamsa Kor\""};

// What the main window lends to an upload or modem command.
struct TDialogueContext {
    TPortVirt& Port;
    TMessages& Messages;
    TSequenceChooser& Chooser;
    TUploadProgress& Progress;
    std::filesystem::path VortanFolder; // the stored single-channel images
    int32_t InstrumentPort = 1;         // 1-4 serial, 5 USB
    int32_t ModemPort = 3;
    TFamilyChoices FamilyChoices = kMenuFamilyChoices;
};

inline constexpr int32_t kSingleChannelFamily = 1;
inline constexpr int32_t kMultiChannelFamily = 2;

// What to check when an instrument does not play the family's dialogue:
// "check that it is a single-channel instrument (a multi-channel one takes
// ...), that its upload menu is selected, and the cable."
std::string InstrumentCheckHint(int32_t family, const TFamilyChoices& choices);

// Sends one sequence as the family's image. Single-channel: 1 done, 0 failed.
// Multi-channel: the memory number, -1 when the memory is full, 0 failed. A
// sequence that cannot be sent (none or too many quadripoles) is refused with
// its message before anything of it goes out, and a block that cannot be
// sent fails the upload. Every failure is told with its reason (a stored
// image that cannot be read or written names its file); a stored image made
// for a sequence the instrument never fully received is removed again. Done,
// the bar stands at its end.
// Port errors (a closed or lost link) leave as TPortError.
int32_t UploadSequence(TSequence& sequence, int32_t family, int32_t versionWord,
                       TDialogueContext& context);

// Wakes a multi-channel instrument (identification lines not kept) and reads
// its version word. An instrument that does not answer while the port stays
// in use raises a TPortError too, which the upload tells as such, naming the
// port and what to check.
int32_t WakeInstrument(TPortVirt& port);

// "Vortan Zentil,T5,T6": the chosen sequences one after the other to a
// single-channel instrument, at 9600 baud. Returns how many the instrument
// took.
int VortanUpLoad(TDialogueContext& context, TSequenceSet& set);

// "Vortan Kor, Tamsa Kor": wakes the instrument at 115200 baud, reads its
// version word, then stores the chosen sequences in its memory. Returns how
// many were stored.
int VortanTamsaKor1Click(TDialogueContext& context, TSequenceSet& set);
