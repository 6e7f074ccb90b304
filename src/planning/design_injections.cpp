/*
 * Builds an injection counter for a design: it maps the readings to the cable's electrode numbers,
 * writes them as the tab-separated lines of a text sequence file, and asks the grouping how many
 * injections those lines take on the receiver's channels.
 */
#include "design_injections.h"

#include "files/text_sequence_writer.h"
#include "planning/sequence_field_time.h"

#include <algorithm>

namespace {

class TReceiverInjections : public TInjectionCounter {
public:
    TReceiverInjections(std::vector<int16_t> numbers, int channels)
        : numbers_(std::move(numbers)), channels_(channels) {}

    // The lines the text sequence file holds, as the field time reads them.
    int Count(const std::vector<TDesignQuadripole>& readings) const override {
        std::vector<TQuadripole> table;
        table.reserve(readings.size());
        for (const TDesignQuadripole& d : readings)
            table.push_back(OnCable(d, numbers_));
        const int count = static_cast<int>(table.size());
        // When the grouping gives no value, each reading counts as one injection, so 144 readings
        // give 144.
        return GroupedInjections(QuadripoleLines(table, "\t"), channels_).value_or(count);
    }

private:
    std::vector<int16_t> numbers_;
    int channels_;
};

} // namespace

std::shared_ptr<const TInjectionCounter> DesignInjectionCounter(const TDesignLine& line,
                                                                const TSequence& s, int channels) {
    std::vector<int16_t> numbers = DesignElectrodeNumbers(line, s);
    // A line that does not fit the cable set yields null rather than a counter.
    if (numbers.empty()) return nullptr;
    // Channels outside the receiver's range are clamped to it before the counter keeps them.
    return std::make_shared<TReceiverInjections>(
        std::move(numbers), std::clamp(channels, kMinReceiverChannels, kMaxReceiverChannels));
}
