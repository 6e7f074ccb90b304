/*
 * Remembers the grouped injection counts of sequences by their electrode table and channel count,
 * so the grouping runs once for each distinct table. Of hashes the table into a multimap key,
 * matches entries on the exact table and channels so that hash collisions cannot mix them up, and
 * runs the grouping only on a miss. ForgetUnused drops the entries that no Of call touched since
 * it last ran and clears the marks on the rest.
 */
#include "injection_cache.h"

#include <algorithm>
#include <iterator>

namespace {

std::vector<int16_t> TableOf(const TSequence& s) {
    std::vector<int16_t> table;
    // The count is clamped to the table's range, so a negative count gives an empty table.
    const int count = std::clamp(s.NbQuadripole, 0, kMaxQuadripoles);
    table.reserve(static_cast<std::size_t>(count) * 4);
    for (int i = 0; i < count; ++i) {
        const TQuadripole& q = s.Quadripoles[i];
        table.insert(table.end(), {q.A, q.B, q.M, q.N});
    }
    return table;
}

// FNV-1a over the electrode numbers and the channel count.
std::uint64_t KeyOf(const std::vector<int16_t>& table, int channels) {
    // The channel count is folded into the offset basis, and each electrode goes in as its 16-bit
    // pattern, so -1 hashes as 65535.
    std::uint64_t hash = 14695981039346656037ull ^ static_cast<std::uint64_t>(channels);
    for (int16_t electrode : table) {
        hash ^= static_cast<std::uint16_t>(electrode);
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

TSequenceInjections TInjectionCache::Of(const TSequence& s, int channels) {
    TSequenceInjections injections = UngroupedInjections(s, channels);
    std::vector<int16_t> table = TableOf(s);
    // The key uses the channel count UngroupedInjections settled on, not the raw argument, so
    // requests that resolve to the same count share an entry.
    const std::uint64_t key = KeyOf(table, injections.Channels);
    auto [first, last] = entries_.equal_range(key);
    // Equal hashes do not prove equal tables, so an entry must match on both fields.
    auto found = std::find_if(first, last, [&](const auto& entry) {
        return entry.second.Channels == injections.Channels && entry.second.Table == table;
    });
    if (found == last) {
        const TSequenceInjections grouped = SequenceInjections(s, channels);
        ++groupingRuns_;
        // A new entry starts marked as used, so the next ForgetUnused keeps it.
        found = entries_.emplace(key, TEntry{injections.Channels, std::move(table), grouped.Grouped,
                                             grouped.Ungroupable, true});
    }
    found->second.Used = true;
    // Only the grouped counts come from the cache; the rest of the result is the freshly computed
    // ungrouped one.
    injections.Grouped = found->second.Grouped;
    injections.Ungroupable = found->second.Ungroupable;
    return injections;
}

void TInjectionCache::ForgetUnused() {
    std::erase_if(entries_, [](const auto& entry) { return !entry.second.Used; });
    for (auto& [key, entry] : entries_)
        entry.Used = false;
}
