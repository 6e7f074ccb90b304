/*
 * Builds the index once from the quadripole texts. Each line is split, its electrode texts are
 * mapped to dense ids, and its current pair is mapped, in either order, to an injection group.
 * Remove marks a line and drops it from its group, and First moves a forward-only cursor past
 * removed lines.
 */
#include "line_index.h"

#include "fields.h"

#include <algorithm>
#include <utility>

TLineIndex::TLineIndex(std::vector<std::string> lines)
    : texts_(std::move(lines)), removed_(texts_.size(), false), remaining_(texts_.size()) {
    lines_.reserve(texts_.size());
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        TIndexedLine line{SplitFields(texts_[i])};
        // Fields 1 to 4 are read without a check, so each line needs at least five fields, as
        // CheckLine requires of loaded lines.
        line.M = Electrode(line.Fields[3]);
        line.N = Electrode(line.Fields[4]);
        line.Injection = Injection(line.Fields[1], line.Fields[2]);
        // Injection has just grown groups_ for a new pair, so this index is in range.
        groups_[line.Injection].push_back(i);
        lines_.push_back(std::move(line));
    }
}

int TLineIndex::Electrode(const std::string& text) {
    // try_emplace inserts only a new text, with the current size as its id: the first text gets 0,
    // the next new one 1, and repeats get their existing id.
    return electrodes_.try_emplace(text, static_cast<int>(electrodes_.size())).first->second;
}

// The same pair of current electrodes in either order is one injection.
int TLineIndex::Injection(const std::string& a, const std::string& b) {
    const int first = Electrode(a), second = Electrode(b);
    const auto [low, high] = std::minmax(first, second);
    // Both ids are non-negative ints, so low in the upper 32 bits and high in the lower gives one
    // key per pair: ids 3 and 1 give (1 << 32) | 3.
    const long long key = (static_cast<long long>(low) << 32) | static_cast<unsigned>(high);
    const auto [place, added] = injections_.try_emplace(key, static_cast<int>(groups_.size()));
    // A new injection takes the id groups_.size(), so emplace_back keeps groups_ indexable by
    // every id handed out.
    if (added) groups_.emplace_back();
    return place->second;
}

std::size_t TLineIndex::First() {
    while (removed_[first_])
        ++first_;
    return first_;
}

void TLineIndex::Remove(std::size_t line) {
    removed_[line] = true;
    --remaining_;
    std::vector<std::size_t>& group = groups_[lines_[line].Injection];
    // erase keeps the remaining lines of the group in file order.
    group.erase(std::ranges::find(group, line));
}

std::vector<std::string> TLineIndex::RemainingLines() const {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < texts_.size(); ++i)
        if (!removed_[i]) lines.push_back(texts_[i]);
    return lines;
}
