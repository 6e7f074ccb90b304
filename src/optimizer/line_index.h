#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

// The remaining quadripole lines, split once, with their electrodes as
// small numbers (equal texts, equal numbers) and, per injection, the lines
// sharing it in file order: a scan that only matters within one injection
// walks that injection's lines instead of the whole file.
struct TIndexedLine {
    std::vector<std::string> Fields;
    int M = 0, N = 0;
    int Injection = 0;
};

class TLineIndex {
public:
    explicit TLineIndex(std::vector<std::string> lines);

    std::size_t Remaining() const { return remaining_; }
    // The first remaining line in file order; only while some remain.
    std::size_t First();
    const TIndexedLine& Line(std::size_t line) const { return lines_[line]; }
    const std::vector<std::size_t>& Group(int injection) const { return groups_[injection]; }
    void Remove(std::size_t line);
    int Electrode(const std::string& text);
    std::vector<std::string> RemainingLines() const;

private:
    int Injection(const std::string& a, const std::string& b);

    std::vector<std::string> texts_;
    std::vector<TIndexedLine> lines_;
    std::vector<bool> removed_;
    std::vector<std::vector<std::size_t>> groups_;
    std::unordered_map<std::string, int> electrodes_;
    std::unordered_map<long long, int> injections_;
    std::size_t first_ = 0;
    std::size_t remaining_ = 0;
};
