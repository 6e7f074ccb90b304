#pragma once

// Builds survey lines for the generation tests: a cable set chosen into a
// fresh sequence, with the array, lengths, levels and first electrode set the
// way the parameters and electrodes-used dialogs leave them.

#include "model/sequence.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

namespace line_fixture {

struct TSegmentSpec {
    int first;
    int last;
    float spacing;
};

inline TCable MakeCable(const std::vector<TSegmentSpec>& segments) {
    TCable cable("Line");
    for (std::size_t i = 0; i < segments.size(); ++i) {
        TSegment& segment = cable.Segments[i];
        segment.SetName("Seg");
        segment.FirstNode = static_cast<int16_t>(segments[i].first);
        segment.LastNode = static_cast<int16_t>(segments[i].last);
        segment.NodeSpacing = segments[i].spacing;
    }
    return cable;
}

struct TLineSpec {
    std::vector<TSegmentSpec> segments{{1, 48, 5.0f}};
    int arrayType = atDipoleDipole;
    std::array<float, kLengths> spacing{5.0f, 0.0f, 0.0f};
    std::array<uint32_t, kLengths> levels{1u, 0u, 0u};
    int firstElectrode = 1;
    int nbElectrode = 0; // 0 keeps the node count the cable set gives
    float x0 = 0.0f;
    float y0 = 0.0f;
    float z0 = 0.0f;
};

inline std::unique_ptr<TSequence> MakeLine(const TLineSpec& shape) {
    auto s = std::make_unique<TSequence>();
    s->ChooseCableSet(MakeCable(shape.segments));
    s->ArrayType = shape.arrayType;
    for (int i = 0; i < kLengths; ++i) {
        s->Spacing[i] = shape.spacing[i];
        s->LevelMask[i] = shape.levels[i];
    }
    s->FirstElectrode = shape.firstElectrode;
    if (shape.nbElectrode != 0) s->NbElectrode = shape.nbElectrode;
    TElectrode& first = s->Electrodes[shape.firstElectrode];
    first.X = shape.x0;
    first.Y = shape.y0;
    first.Z = shape.z0;
    return s;
}

// A stored quadripole reduced to what the tests compare.
struct TQuad {
    int A, B, M, N;
    int Length = 0;
    int Level = 1;
    bool operator==(const TQuad&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TQuad& q) {
    return out << "(" << q.A << "," << q.B << "," << q.M << "," << q.N << " len " << q.Length
               << " lvl " << q.Level << ")";
}

inline TQuad QuadOf(const TQuadripole& q) {
    return {q.A, q.B, q.M, q.N, q.SpacingIndex, q.Level};
}

inline std::vector<TQuad> Quads(const TSequence& s) {
    std::vector<TQuad> quads;
    for (int i = 0; i < s.NbQuadripole; ++i)
        quads.push_back(QuadOf(s.Quadripoles[i]));
    return quads;
}

// Runs work on its own thread and tells whether it ended in time. A run that
// never ends is abandoned with whatever it holds, so that the test reports a
// hang instead of becoming one.
inline bool FinishesWithin(std::chrono::seconds limit, std::function<void()> work) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([done, work = std::move(work)] {
        work();
        done->set_value();
    }).detach();
    return finished.wait_for(limit) == std::future_status::ready;
}

} // namespace line_fixture
