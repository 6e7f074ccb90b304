#pragma once

#include "model/generation.h"
#include "model/levels.h"

#include <memory>

// The worst case of one sequence: a 600-node line at a = 1, dipole-dipole
// over all 32 levels, which fills the 16000-entry quadripole table once
// generated.
inline std::unique_ptr<TSequence> FullTableLine() {
    TCable cable("Bench");
    TSegment segment;
    segment.SetName("Line600");
    segment.FirstNode = 1;
    segment.LastNode = 600;
    segment.NodeSpacing = 1;
    cable.Append(segment);
    auto s = std::make_unique<TSequence>();
    s->ChooseCableSet(cable);
    s->ArrayType = atDipoleDipole;
    s->Spacing[0] = 1;
    s->LevelMask[0] = LevelRange(1, 32);
    return s;
}
