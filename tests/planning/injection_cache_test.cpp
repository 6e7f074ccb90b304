#include "planning/injection_cache.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Current dipole 1-2 with potential dipoles 3-4 up to (2 + count)-(3 + count).
std::unique_ptr<TSequence> Chain(int count) {
    auto s = std::make_unique<TSequence>();
    for (int i = 0; i < count; ++i) {
        TQuadripole& q = s->Quadripoles[s->NbQuadripole++];
        q.A = 1;
        q.B = 2;
        q.M = static_cast<int16_t>(3 + i);
        q.N = static_cast<int16_t>(4 + i);
    }
    return s;
}

TEST(InjectionCache, GroupsATableOnceAndAgainWhenItChanges) {
    TInjectionCache cache;
    auto s = Chain(12);
    EXPECT_EQ(cache.Of(*s, 10).Grouped, 2);
    EXPECT_EQ(cache.Of(*s, 10).Grouped, 2);
    EXPECT_EQ(cache.GroupingRuns(), 1);

    // Acquisition settings are read afresh: they need no grouping.
    s->Mode = 1;
    EXPECT_TRUE(cache.Of(*s, 10).Acquisition.Ip);
    EXPECT_EQ(cache.GroupingRuns(), 1);

    EXPECT_EQ(cache.Of(*s, 4).Grouped, 3); // another receiver
    EXPECT_EQ(cache.GroupingRuns(), 2);

    // Same address, new content: one line injects on 5-6, its own injection.
    s->Quadripoles[5].A = 5;
    s->Quadripoles[5].B = 6;
    EXPECT_EQ(cache.Of(*s, 10).Grouped, 3);
    EXPECT_EQ(cache.GroupingRuns(), 3);

    s->NbQuadripole = 3;
    EXPECT_EQ(cache.Of(*s, 10).Quadripoles, 3);
    EXPECT_EQ(cache.Of(*s, 10).Grouped, 1);
    EXPECT_EQ(cache.GroupingRuns(), 4);
}

TEST(InjectionCache, ForgetsTablesNoLongerAskedFor) {
    TInjectionCache cache;
    const auto kept = Chain(5);
    const auto dropped = Chain(6);
    cache.Of(*kept, 10);
    cache.Of(*dropped, 10);
    cache.ForgetUnused(); // both were asked for
    cache.Of(*kept, 10);
    cache.ForgetUnused(); // the second was not
    cache.Of(*kept, 10);
    EXPECT_EQ(cache.GroupingRuns(), 2);
    cache.Of(*dropped, 10);
    EXPECT_EQ(cache.GroupingRuns(), 3);
}

} // namespace
