/*
 * Counts the injections a sequence needs on one channel and on a multi-channel receiver, then
 * turns those counts into field time and text. SequenceInjections starts from the ungrouped
 * counts. When there are quadripoles, it writes the sequence as tab-separated lines and runs the
 * optimizer's loading, grouping and segmentation on them. If the optimizer refuses, the receiver
 * count stays at one injection per quadripole and Ungroupable is set. Time is FieldTime of the
 * quadripole count for one channel and of the grouped count for the receiver.
 */
#include "sequence_field_time.h"

#include "files/text_sequence_writer.h"
#include "optimizer/grouping.h"
#include "optimizer/load_sequence.h"
#include "optimizer/optimize_sequence.h"
#include "optimizer/segmentation.h"
#include "optimizer/unattended_ui.h"

#include <algorithm>

std::optional<int> GroupedInjections(std::vector<std::string> lines, int channels) {
    TOptimizerState state;
    TOptimizerOptions options;
    options.Channels = channels;
    TUnattendedUi ui;
    // No grouping runs when loading fails or CanOptimize rejects the loaded state; the caller then
    // gets no count.
    if (!LoadSequenceLines(state, std::move(lines), options) || !CanOptimize(state))
        return std::nullopt;
    state.GaugeMax = static_cast<int>(state.QuadLines.size());
    // Grouping runs before segmentation, and the count is read only after both have changed the
    // state.
    GroupInjections(state, options, ui);
    SegmentInjections(state, options, ui);
    return state.OptimizedInjectionCount;
}

TAcquisition AcquisitionOf(const TSequence& s) {
    return {s.Time, s.StackMin, s.StackMax, s.Mode != 0};
}

TSequenceInjections UngroupedInjections(const TSequence& s, int channels) {
    TSequenceInjections injections;
    injections.Quadripoles = std::clamp(s.NbQuadripole, 0, kMaxQuadripoles);
    // Out-of-range counts are pulled into 2..10, e.g. 1 becomes 2 and 16 becomes 10; this clamped
    // value is also what the optimizer receives.
    injections.Channels = std::clamp(channels, kMinReceiverChannels, kMaxReceiverChannels);
    // Starts equal to Quadripoles, so a sequence that is never grouped reports one injection per
    // quadripole on both.
    injections.Grouped = injections.Quadripoles;
    injections.Acquisition = AcquisitionOf(s);
    return injections;
}

TSequenceInjections SequenceInjections(const TSequence& s, int channels) {
    TSequenceInjections injections = UngroupedInjections(s, channels);
    // An empty sequence returns 0 and 0 without running the optimizer.
    if (injections.Quadripoles == 0) return injections;
    // The lines of the text sequence file, remote electrode "Rem" included,
    // are what the optimizer is given in the field.
    const std::optional<int> grouped =
        GroupedInjections(QuadripoleLines(s, "\t"), injections.Channels);
    injections.Ungroupable = !grouped;
    if (grouped) injections.Grouped = *grouped;
    return injections;
}

TFieldTime SingleChannelTime(const TSequenceInjections& injections, const TFieldTimeModel& model) {
    return FieldTime(injections.Quadripoles, injections.Acquisition, model);
}

TFieldTime ReceiverTime(const TSequenceInjections& injections, const TFieldTimeModel& model) {
    return FieldTime(injections.Grouped, injections.Acquisition, model);
}

std::string FieldTimeText(const TFieldTime& single, const TFieldTime& receiver, int channels) {
    return DurationText(single) + " on 1 channel, " + DurationText(receiver) + " on " +
           std::to_string(channels) + " channels";
}

std::string FieldTimeText(const TSequenceInjections& injections, const TFieldTimeModel& model) {
    return FieldTimeText(SingleChannelTime(injections, model), ReceiverTime(injections, model),
                         injections.Channels);
}

std::string InjectionCountsText(const TSequenceInjections& injections) {
    // Only the one-channel count takes a noun, singular for exactly 1; e.g. "1 injection on 1
    // channel, 1 on 2 channels".
    std::string text = std::to_string(injections.Quadripoles) +
                       (injections.Quadripoles == 1 ? " injection" : " injections") +
                       " on 1 channel, " + std::to_string(injections.Grouped) + " on " +
                       std::to_string(injections.Channels) + " channels";
    if (injections.Ungroupable) text += " (not groupable: one injection per quadripole)";
    return text;
}

TFieldTime operator+(const TFieldTime& a, const TFieldTime& b) {
    // Adds each bound separately, minimum with minimum and maximum with maximum, so a sum of
    // ranges stays a range.
    return {a.WithStackMin + b.WithStackMin, a.WithStackMax + b.WithStackMax};
}
