#pragma once

#include "model/sequence.h"

#include <string>
#include <vector>

// What a site gives a reading to measure: a homogeneous ground of the
// typical resistivity, the current injected, and what the receiver adds.
// Floats, as every stored value a person types and reads back.
struct TSiteModel {
    float Resistivity = 100;        // ohm m
    float CurrentMa = 100;          // mA
    float NoiseFloorMv = 0.1f;      // mV, the receiver's floor
    float RelativeErrorPercent = 2; // %, of a reading well above the floor
};

// What a site may hold: from a sea-water survey to dry rock, from a weak
// battery to a large transmitter, and floors any receiver may have.
struct TSiteRange {
    const char* What;
    float TSiteModel::*Value;
    float Low, High;
};
inline constexpr TSiteRange kSiteRanges[] = {
    {"The typical resistivity (ohm m)", &TSiteModel::Resistivity, 0.1f, 100000},
    {"The injected current (mA)", &TSiteModel::CurrentMa, 0.1f, 10000},
    {"The noise floor (mV)", &TSiteModel::NoiseFloorMv, 0.001f, 1000},
    {"The relative error (%)", &TSiteModel::RelativeErrorPercent, 0.1f, 100},
};

// Empty when every value is in its range, else what is wrong, for the user.
std::string SiteModelProblem(const TSiteModel& site);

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

// The expected signal of each reading, in the sequence's order.
std::vector<double> ExpectedSignals(const TSequence& s, const TSiteModel& site);

// Of any readings' signals, such as a whole set's.
TSignalSummary SignalSummary(std::vector<double> signalsMv, const TSiteModel& site);
TSignalSummary SignalSummary(const TSequence& s, const TSiteModel& site);

// A signal in mV as a person reads it: two significant digits below 100,
// whole millivolts above ("0.47", "4.4", "41", "1060").
std::string SignalText(double mv);

// "Signal: 0.5-1060 mV (median 41 mV); 12 readings below 10 x the noise
// floor"; empty without readings.
std::string SignalSummaryText(const TSignalSummary& summary);

// "3 below the noise floor (0.1 mV) at 100 ohm m and 100 mA": what the
// summary's weak count rests on.
std::string SignalBasisText(const TSignalSummary& summary, const TSiteModel& site);
