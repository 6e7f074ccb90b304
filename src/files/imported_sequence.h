#pragma once

#include "model/sequence.h"

#include <cstddef>
#include <optional>
#include <vector>

// What an importer read from a file, before it becomes a sequence record.
struct TImportedElectrode {
    int Number;
    float X;
    float Y;
    float Z;
};

struct TImportedQuadripole {
    int A;
    int B;
    int M;
    int N;
};

// A quadripole naming an electrode that has no coordinates (neither the
// remote electrode 0 nor one of the electrodes read): it would point at
// nothing on the instrument and in the exports.
struct TUnplacedElectrode {
    std::size_t Quadripole; // index in the list read
    int Electrode;
};
std::optional<TUnplacedElectrode>
FindUnplacedElectrode(const std::vector<TImportedQuadripole>& quadripoles,
                      const std::vector<TImportedElectrode>& electrodes);

// Builds an imported sequence (ArrayType atNone) in a freshly constructed
// record whose title is already set: the electrodes (numbers outside 1..1999
// are passed over), a from the two lowest electrode numbers, a cable part of
// one segment named after the title, and the quadripoles (at most 16000) with
// their length index and level derived from the positions.
void BuildImportedSequence(TSequence& s, const std::vector<TImportedElectrode>& electrodes,
                           const std::vector<TImportedQuadripole>& quadripoles);

// Sets SpacingIndex and Level of an imported quadripole from the electrode
// positions.
void DeriveSpacingAndLevel(TSequence& s, int index);
