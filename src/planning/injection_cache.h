#pragma once

#include "planning/sequence_field_time.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

// Remembers how each quadripole table groups, so that showing a sequence of
// a large set (16000 quadripoles take tens of milliseconds to group) does not
// group it again. Entries are found by the table's content, so a modified
// sequence is grouped afresh however it was changed.
class TInjectionCache {
public:
    TSequenceInjections Of(const TSequence& s, int channels);

    // Drops every table not asked for since the last call: called after a
    // pass over a whole set, the cache holds that set and nothing else.
    void ForgetUnused();

    // How many times the optimizer grouped a table.
    int GroupingRuns() const { return groupingRuns_; }

private:
    struct TEntry {
        int Channels = 0;
        std::vector<int16_t> Table; // A, B, M, N of each quadripole in use
        int Grouped = 0;
        bool Ungroupable = false;
        bool Used = true;
    };

    std::unordered_multimap<std::uint64_t, TEntry> entries_;
    int groupingRuns_ = 0;
};
