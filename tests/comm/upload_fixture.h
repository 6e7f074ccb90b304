#pragma once

#include "comm/instrument_image.h"
#include "comm/upload_dialogues.h"
#include "common/fixed_text.h"
#include "dialogue_fakes.h"
#include "link_fixture.h"
#include "model/generation.h"
#include "model/line_fixture.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <memory>
#include <string>

// A laid-out dipole-dipole line of `electrodes` nodes 5 m apart, its
// quadripoles (every level of one length) cut down to `quadripoles`.
inline std::unique_ptr<TSequence> SurveyLine(const std::string& name, int electrodes,
                                             int quadripoles) {
    line_fixture::TLineSpec shape;
    shape.segments = {{1, electrodes, 5.0f}};
    shape.levels = {0xFFFFFFFFu, 0u, 0u};
    auto s = line_fixture::MakeLine(shape);
    SetFixedText(s->Name, name);
    GenerateQuadripoles(*s, false);
    s->NbQuadripole = std::min(s->NbQuadripole, quadripoles);
    return s;
}

using Bytes = std::vector<uint8_t>;

inline Bytes Joined(const std::vector<Bytes>& blocks) {
    Bytes all;
    for (const Bytes& block : blocks)
        all.insert(all.end(), block.begin(), block.end());
    return all;
}

// What an instrument receives for the sequence, as one image.
inline Bytes MultiChannelBytes(const TSequence& s, int32_t memory, int32_t versionWord) {
    auto copy = std::make_unique<TSequence>(s);
    return Joined(MultiChannelImage(*copy, memory, versionWord));
}

inline Bytes SingleChannelBytes(const TSequence& s, int storedNumber) {
    Bytes all = SingleChannelHeader(s, storedNumber);
    for (int i = 0; i < s.NbQuadripole; ++i) {
        const auto record = SingleChannelRecord(s, i);
        all.insert(all.end(), record.begin(), record.end());
    }
    return all;
}

// The main window's side of an upload: a set, the chooser, the progress
// controls and the stored-image folder, around a simulated link.
struct TUploadDesk {
    explicit TUploadDesk(TSimOptions options) : link(std::move(options)) {
        std::filesystem::create_directories(vortan.Path());
    }

    void Add(std::unique_ptr<TSequence> s) {
        const std::string name = FixedText(s->Name);
        set.Add(std::move(s), name);
    }

    TDialogueContext Context() {
        return {link.port, link.messages, chooser, progress, vortan.Path(), 1, 1};
    }

    TSimulatedLink link;
    TSequenceSet set;
    TScriptedChooser chooser;
    TRecordingProgress progress;
    TTempFolder vortan;
};
