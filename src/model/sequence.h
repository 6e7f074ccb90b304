#pragma once

#include "cable/cable.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

inline constexpr int kElectrodeSlots = 2000; // numbers 1..1999, slot 0 is the remote
inline constexpr int kMaxElectrodeNumber = kElectrodeSlots - 1;
inline constexpr int kMaxQuadripoles = 16000;
inline constexpr int kLengths = 3;
inline constexpr int kMaxLevels = 32;
inline constexpr int kSequenceVersion = 1;
inline constexpr float kNotLaidOut = -1.0e7f;  // MaxX, LineY before any layout
inline constexpr float kNoRollLimit = -1.0e7f; // RollLimitX of a length with no limit
inline constexpr float kRemoteCoordinate = 999999.0f;
// How near a point must lie to an electrode to stand on it, in metres, in X
// and in Y.
inline constexpr double kElectrodeReach = 0.01;

enum TElectrodeKind : int16_t {
    ekAbsent = 0,
    ekOnCable = 1,
    ekActive = 2,
    ekRemote = 3,
    ekSkipped = 4,
};

enum TArrayType : int32_t {
    atDipoleDipole = 0,
    atPoleDipole = 1,
    atPolePole = 2,
    atWennerSchlumberger = 4,
    atWenner = 6,
    // A set of quadripoles chosen one by one for the resolution they add,
    // not an array: drawn at each reading's median depth of investigation.
    // The code is one the record format defines and never stored before,
    // which the instrument images already send as "no array".
    atOptimised = 8,
    atNone = 9,
};

struct TElectrode {
    int16_t Kind;
    int16_t Number;
    float X;
    float Y;
    float Z;

    // Active and skipped electrodes are the ones a sequence lists and exports.
    bool IsListed() const { return Kind == ekActive || Kind == ekSkipped; }
    // An active electrode within 0.01 of the point, in X and in Y.
    bool IsActiveAt(float x, float y) const;
};

struct TQuadripole {
    int16_t A;
    int16_t B;
    int16_t M;
    int16_t N;
    int8_t SpacingIndex;
    int8_t Level;
    int16_t Reserved;

    static TQuadripole Cleared() { return {0, 0, 0, 0, 0, 0, -1}; }
};

// One measurement sequence. The struct is also the 225608-byte file image:
// padding is spelled out as fields so that copying the struct copies the
// image exactly and nothing uninitialised reaches a file.
struct TSequence {
    TCable Cable;
    int32_t Version;
    char Name[32];
    float Area;
    float Line;
    int32_t QMax;
    int32_t StackMin;
    int32_t StackMax;
    int32_t Time;
    uint8_t Mode;
    uint8_t ModePadding[3];
    int32_t VmnRange;
    int32_t ArrayType;
    float Spacing[kLengths];
    uint32_t LevelMask[kLengths];
    float RollLimitX[kLengths];
    float DeepEndX[kLengths];
    float DeepEndY[kLengths];
    float MaxX;
    float LineY;
    int32_t GridLineX;
    int32_t GridLineY;
    TElectrode Electrodes[kElectrodeSlots];
    int32_t NbElectrode;
    int32_t FirstElectrode;
    int32_t LastElectrode;
    TQuadripole Quadripoles[kMaxQuadripoles];
    int32_t NbQuadripole;

    TSequence();

    std::string Title() const;
    void SetTitle(std::string_view title); // cut to 31 characters

    // True when no electrode of the line can lie within reach of (x, y).
    // A search position built by float32 additions may land a hair past the
    // last electrode, which must still be found.
    bool IsOffLine(float x, float y) const;

    // Finds the active electrode within 0.01 of (x, y). The scan starts at
    // hint (or the lowest node when hint is -1) and wraps once; on success
    // hint receives the electrode's number.
    bool FindElectrodeAt(float x, float y, int& hint) const;

    // Copies the cable set into the record and resets the electrode table to
    // its nodes (Kind ekOnCable), FirstElectrode to the first node of
    // segment 0 and NbElectrode to the total node count. Nodes outside
    // 1..1999 have no slot and are left out.
    void ChooseCableSet(const TCable& cable);

    void ClearQuadripoles();
    const TElectrode& ElectrodeOf(int number) const;

    // Made by the generation from an array and its settings, which a new
    // sequence may start from and the sequence dialog regenerates with; an
    // imported or optimised sequence has none.
    bool HasArraySettings() const { return ArrayType != atNone && ArrayType != atOptimised; }
};

static_assert(sizeof(TElectrode) == 16);
static_assert(offsetof(TElectrode, Number) == 2);
static_assert(offsetof(TElectrode, X) == 4);
static_assert(offsetof(TElectrode, Y) == 8);
static_assert(offsetof(TElectrode, Z) == 12);
static_assert(sizeof(TQuadripole) == 12);
static_assert(offsetof(TQuadripole, B) == 2);
static_assert(offsetof(TQuadripole, M) == 4);
static_assert(offsetof(TQuadripole, N) == 6);
static_assert(offsetof(TQuadripole, SpacingIndex) == 8);
static_assert(offsetof(TQuadripole, Level) == 9);
static_assert(offsetof(TQuadripole, Reserved) == 10);
static_assert(offsetof(TSequence, Version) == 1444);
static_assert(offsetof(TSequence, Name) == 1448);
static_assert(offsetof(TSequence, Area) == 1480);
static_assert(offsetof(TSequence, Line) == 1484);
static_assert(offsetof(TSequence, QMax) == 1488);
static_assert(offsetof(TSequence, StackMin) == 1492);
static_assert(offsetof(TSequence, StackMax) == 1496);
static_assert(offsetof(TSequence, Time) == 1500);
static_assert(offsetof(TSequence, Mode) == 1504);
static_assert(offsetof(TSequence, VmnRange) == 1508);
static_assert(offsetof(TSequence, ArrayType) == 1512);
static_assert(offsetof(TSequence, Spacing) == 1516);
static_assert(offsetof(TSequence, LevelMask) == 1528);
static_assert(offsetof(TSequence, RollLimitX) == 1540);
static_assert(offsetof(TSequence, DeepEndX) == 1552);
static_assert(offsetof(TSequence, DeepEndY) == 1564);
static_assert(offsetof(TSequence, MaxX) == 1576);
static_assert(offsetof(TSequence, LineY) == 1580);
static_assert(offsetof(TSequence, GridLineX) == 1584);
static_assert(offsetof(TSequence, GridLineY) == 1588);
static_assert(offsetof(TSequence, Electrodes) == 1592);
static_assert(offsetof(TSequence, NbElectrode) == 33592);
static_assert(offsetof(TSequence, FirstElectrode) == 33596);
static_assert(offsetof(TSequence, LastElectrode) == 33600);
static_assert(offsetof(TSequence, Quadripoles) == 33604);
static_assert(offsetof(TSequence, NbQuadripole) == 225604);
static_assert(sizeof(TSequence) == 225608);
static_assert(std::numeric_limits<float>::is_iec559, "records hold IEEE 754 singles");
