#pragma once

#include "model/sequence.h"

#include <string>

// What a site gives a reading to measure: a homogeneous ground of the
// typical resistivity, the current injected, and what the receiver adds.
struct TSiteModel {
    double Resistivity = 100;        // ohm m
    double CurrentMa = 100;          // mA
    double NoiseFloorMv = 0.1;       // mV, the receiver's floor
    double RelativeErrorPercent = 2; // %, of a reading well above the floor
};

// V = rho I / |K| of the reading on that ground, in mV; 0 for a reading
// whose terms cancel (it sees no potential). A pole's remote electrode is
// at infinity, as K has it.
double ExpectedSignalMv(const TSequence& s, const TQuadripole& q, const TSiteModel& site);

// The |K| (in electrode spacings a, metres) at which the noise floor
// doubles a reading's error: KN = p rho I / (V_noise a), the weight a design
// gives its readings' noise.
double NoiseWeightK(const TSiteModel& site, double a);

struct TSignalSummary {
    int Readings = 0;
    double Smallest = 0, Median = 0, Largest = 0; // mV
    int BelowFloor = 0;                           // below the noise floor
    int BelowTenFloors = 0; // below 10 x the noise floor, those below it included
};

TSignalSummary SignalSummary(const TSequence& s, const TSiteModel& site);

// A signal in mV as a person reads it: two significant digits below 100,
// whole millivolts above ("0.47", "4.4", "41", "1060").
std::string SignalText(double mv);

// "Signal: 0.5-1060 mV (median 41 mV); 12 readings below 10 x the noise
// floor"; empty without readings.
std::string SignalSummaryText(const TSignalSummary& summary);
