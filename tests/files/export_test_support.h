#pragma once

// What the export tests share: reading and listing files, and a small
// laid-out line to export.

#include "model/sequence.h"
#include "support/file_contents.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace export_test {

namespace fs = std::filesystem;

// File names in the folder, sorted.
inline std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A cable of nodes first..last chosen into a sequence and laid out as the
// generation leaves it: every node active, `spacing` apart from X = 0.
inline std::unique_ptr<TSequence> MakeLine(std::string_view name, int first, int last,
                                           float spacing) {
    TCable cable("Line");
    cable.Segments[0].SetName("Seg");
    cable.Segments[0].FirstNode = static_cast<int16_t>(first);
    cable.Segments[0].LastNode = static_cast<int16_t>(last);
    cable.Segments[0].NodeSpacing = spacing;
    auto s = std::make_unique<TSequence>();
    s->ChooseCableSet(cable);
    s->SetTitle(name);
    s->Spacing[0] = spacing;
    for (int n = first; n <= last; ++n) {
        s->Electrodes[n].Kind = ekActive;
        s->Electrodes[n].X = spacing * static_cast<float>(n - first);
    }
    return s;
}

inline void AddQuadripole(TSequence& s, int a, int b, int m, int n) {
    s.Quadripoles[s.NbQuadripole++] = {static_cast<int16_t>(a),
                                       static_cast<int16_t>(b),
                                       static_cast<int16_t>(m),
                                       static_cast<int16_t>(n),
                                       0,
                                       1,
                                       -1};
}

} // namespace export_test
