#pragma once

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
