#include "design/candidates.h"
#include "design/design.h"
#include "planning/design_injections.h"
#include "planning/sequence_field_time.h"
#include "support/line_record.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

// 24 nodes 2 m apart; a design of 12 electrodes on every second node.
std::unique_ptr<TSequence> Cable() {
    return RecordOnLine(24, 2.0f);
}
const TDesignLine kLine{1, 12, 4.0f};

int ByPairs(const TInjectionCounter& counter, const std::vector<TDesignQuadripole>& set) {
    std::map<std::pair<int, int>, std::vector<TDesignQuadripole>> pairs;
    for (const TDesignQuadripole& q : set)
        pairs[std::minmax(q.A, q.B)].push_back(q);
    int count = 0;
    for (const auto& [pair, readings] : pairs)
        count += counter.Count(readings);
    return count;
}

// Readings of any arrangement in any order: the candidates of the line,
// shuffled, each pair's electrodes in either order.
std::vector<std::vector<TDesignQuadripole>> Sets() {
    std::vector<std::vector<TDesignQuadripole>> sets = {
        DipoleDipole(12, 6), DipoleDipoleOfCount(12, 120), Design(12, {}).Quadripoles};
    std::mt19937 random(7);
    std::vector<TDesignQuadripole> candidates = Candidates(12);
    for (int k = 0; k < 20; ++k) {
        std::shuffle(candidates.begin(), candidates.end(), random);
        std::vector<TDesignQuadripole> set(candidates.begin(), candidates.begin() + 40 + 20 * k);
        for (TDesignQuadripole& q : set) {
            if (random() % 2) std::swap(q.A, q.B);
            if (random() % 2) std::swap(q.M, q.N);
        }
        sets.push_back(set);
    }
    return sets;
}

// The design counts injections pair by pair; the field time counts the
// sequence the design becomes. Both must agree on every set.
TEST(DesignInjectionCounter, CountsAsTheFieldTimeAndPairByPair) {
    const auto record = Cable();
    for (const int channels : {2, 4, 7, 10}) {
        const auto counter = DesignInjectionCounter(kLine, *record, channels);
        ASSERT_TRUE(counter);
        for (const std::vector<TDesignQuadripole>& set : Sets()) {
            SCOPED_TRACE(std::to_string(channels) + " channels, " + std::to_string(set.size()));
            auto s = std::make_unique<TSequence>(*record);
            ASSERT_EQ(LayDesignOnCable(kLine, set, *s), "");
            const int counted = counter->Count(set);
            EXPECT_EQ(counted, SequenceInjections(*s, channels).Grouped);
            EXPECT_EQ(counted, ByPairs(*counter, set));
        }
    }
}

TEST(DesignInjectionCounter, NoneForALineTheCableCannotHold) {
    EXPECT_FALSE(DesignInjectionCounter({3, 12, 4.0f}, *Cable(), 4));
    EXPECT_TRUE(DesignInjectionCounter({3, 11, 4.0f}, *Cable(), 4));
}

} // namespace
