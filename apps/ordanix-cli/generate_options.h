#pragma once

#include "cable/cable.h"
#include "cli_args.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct TGenerateOptions {
    bool Help = false;
    std::vector<TSegment> Segments; // --segment, in cable order
    std::string CableFile;          // --cable
    int ArrayType = -1;
    float A = 0;                        // electrode spacing
    std::vector<int> LengthMultipliers; // D2, D3 as multiples of a
    std::vector<uint32_t> LevelMasks;   // one per length
    std::optional<int> First;
    std::optional<int> Count;
    std::optional<std::array<std::string, 3>> Xyz; // as typed, read like the dialog's edits
    std::optional<std::string> Name;
    std::string Separator = ",";
    std::optional<int> Time;
    std::optional<std::array<int, 2>> Stacks;
    std::optional<int> QMax;
    bool Ip = false;
    std::optional<int> Vmn;
    std::optional<float> Area;
    std::optional<float> Line;
    std::string RollAlong; // previous sequence file
    std::string MoveAlong;
    std::optional<std::string> MoveX; // --x, as typed
    std::string Reciprocal;           // "add", "only" or empty
    std::string Out;                  // "-" for standard output
    std::string Sqx;
    bool Quiet = false;
    // A grid of parallel lines (--grid LxP) and its readings.
    std::optional<std::array<int, 2>> Grid;
    std::optional<float> LineSpacing;
    bool Snake = false;
    bool NoAcross = false;
    std::optional<int> Between;
    std::optional<double> MaxK;

    bool Continues() const { return !RollAlong.empty() || !MoveAlong.empty(); }
    bool TextOnStandardOutput() const { return Out == "-"; }
};

// Reads and checks the arguments of 'generate'; throws TUsageError.
TGenerateOptions ParseGenerateOptions(const std::vector<std::string>& args);

extern const std::string kGenerateHelp;
