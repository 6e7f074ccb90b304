#pragma once

#include <string>

// How long a sequence keeps a crew in the field: a model, not a measurement.
// Every injection costs a fixed switching overhead plus its stacks, each
// stack one cycle of Time x a factor: 2 in resistivity mode (a positive and a
// negative pulse), 4 with IP (each pulse followed by an equal off-time).
struct TFieldTimeModel {
    float OverheadSeconds = 0.5f;
    float ResistivityCycleFactor = 2.0f;
    float IpCycleFactor = 4.0f;
};

// What a user may set, shared by the settings dialog and the command line.
inline constexpr float kMaxOverheadSeconds = 60.0f;
inline constexpr float kMinCycleFactor = 1.0f;
inline constexpr float kMaxCycleFactor = 20.0f;

// Empty when every value is in range, else what is wrong, for the user.
std::string FieldTimeModelProblem(const TFieldTimeModel& model);

// The acquisition settings of a sequence that the model reads.
struct TAcquisition {
    int TimeMs = 1000;
    int StackMin = 3;
    int StackMax = 6;
    bool Ip = false;
};

// Seconds with StackMin (good ground, the instrument stops early) and with
// StackMax (the worst case).
struct TFieldTime {
    double WithStackMin = 0;
    double WithStackMax = 0;
};

TFieldTime FieldTime(long long injections, const TAcquisition& acquisition,
                     const TFieldTimeModel& model);

// Seconds of one stack: Time x the factor of the mode.
double CycleSeconds(const TAcquisition& acquisition, const TFieldTimeModel& model);

// "18-34 min": both figures in the unit the longer one needs (seconds below
// two minutes, minutes below two hours, else hours to a tenth), each rounded
// to the nearest unit, one figure when both round alike.
std::string DurationText(const TFieldTime& time);

// What the figures of one sequence rest on, for a person:
// "0.5 s per injection + 3-6 stacks x 2 s (1000 ms x 2, Rho)".
std::string FieldTimeBasisText(const TAcquisition& acquisition, const TFieldTimeModel& model);

// The model's settings alone: "0.5 s per injection, cycle Time x 2 (Rho),
// Time x 4 (Rho and Ip)".
std::string FieldTimeModelText(const TFieldTimeModel& model);
