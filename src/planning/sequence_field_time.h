#pragma once

#include "common/field_time.h"
#include "model/sequence.h"

#include <optional>
#include <string>
#include <vector>

// Channel counts a multi-channel receiver may have.
inline constexpr int kMinReceiverChannels = 2;
inline constexpr int kMaxReceiverChannels = 10;

// How many injections a sequence takes on one channel (one per quadripole)
// and on a receiver of Channels channels (the optimizer's grouping, with
// its default options: dummies on, no sort).
struct TSequenceInjections {
    int Quadripoles = 0;
    int Channels = kMaxReceiverChannels;
    int Grouped = 0;
    // The optimizer refuses the sequence (mixed pole and dipole, say): the
    // receiver then makes one injection per quadripole too.
    bool Ungroupable = false;
    TAcquisition Acquisition;
};

TSequenceInjections SequenceInjections(const TSequence& s, int channels);

// The same before any grouping: one injection per quadripole on both.
TSequenceInjections UngroupedInjections(const TSequence& s, int channels);

// Time, stacks and mode of the record.
TAcquisition AcquisitionOf(const TSequence& s);

// Injections of text lines as the optimizer reads them, on channels (2 to
// 10); none when it cannot group them.
std::optional<int> GroupedInjections(std::vector<std::string> lines, int channels);

// Field time on one channel and on the receiver.
TFieldTime SingleChannelTime(const TSequenceInjections& injections, const TFieldTimeModel& model);
TFieldTime ReceiverTime(const TSequenceInjections& injections, const TFieldTimeModel& model);

// "18-34 min on 1 channel, 4-7 min on 10 channels".
std::string FieldTimeText(const TFieldTime& single, const TFieldTime& receiver, int channels);
std::string FieldTimeText(const TSequenceInjections& injections, const TFieldTimeModel& model);

// "1200 injections on 1 channel, 180 on 10 channels", saying when the
// optimizer could not group the sequence.
std::string InjectionCountsText(const TSequenceInjections& injections);

// Sums of several sequences' times.
TFieldTime operator+(const TFieldTime& a, const TFieldTime& b);
