#pragma once

#include "design/quadripole_row.h"
#include "model/sequence.h"

#include <cstdint>
#include <string>
#include <vector>

// Where a design is laid: the cable set, its node taken as electrode 1 of
// the design, and the electrode spacing a; for a grid, Lines such lines laid
// as the grid generation lays them, LineSpacing metres apart, design
// electrode iy x Electrodes + ix on the node of line iy at column ix.
struct TDesignLine {
    int FirstElectrode = 0;
    int Electrodes = 0; // of the line, or of each line of a grid
    float A = 1.0f;
    int Lines = 1;
    float LineSpacing = 0;
    bool Snake = false;

    bool IsGrid() const { return Lines > 1; }
    int Total() const { return Lines * Electrodes; }
    bool operator==(const TDesignLine&) const = default;
};

// How many electrodes the cable set holds a apart from the line's first
// node, up to the line's count: a design needs them all. A grid holds all
// of its electrodes or none.
int DesignElectrodesAvailable(const TDesignLine& line, const TSequence& s);

// The cable's numbers of the design's electrodes, in order; empty when the
// line does not fit the cable set.
std::vector<int16_t> DesignElectrodeNumbers(const TDesignLine& line, const TSequence& s);

// A design reading with the cable's numbers, as the sequence stores it.
TQuadripole OnCable(const TDesignQuadripole& d, const std::vector<int16_t>& numbers);

// Makes the design a sequence on the cable: the line's electrodes laid out
// as generation lays them, design electrode i on the i-th of them, array
// type "optimised" (drawn at each reading's median depth, whose nearest
// whole number of a is also the reading's level, so that the level views
// and tables show where it looks). The record's other settings are kept.
// Empty when done, else what prevents it; the record is then unchanged.
std::string LayDesignOnCable(const TDesignLine& line,
                             const std::vector<TDesignQuadripole>& quadripoles, TSequence& s);
