#include "generation.h"

#include <cmath>

namespace {

// Integer part plus 1 when a fraction remains; kept in float so that a
// zero or absurd spacing in a cable file gives infinities, not overflow.
float Ceil(float value) {
    return std::ceil(value);
}

struct TLayoutWalk {
    TSequence& s;
    const TSegment& first; // segment of the first electrode
    float a;
    float x0, y0, z0;
    float skipX;
    float dist;   // distance along the cable since the last used node
    float prevSp; // spacing of the segment of the last used node
    int placed = 0;

    void Visit(int w, bool firstPart) {
        TElectrode& e = s.Electrodes[w];
        if (e.Kind == ekAbsent) return;
        const TSegment* segment = s.Cable.SegmentOf(w);
        if (!segment) return; // only a damaged record has a node outside every segment
        const float sp = segment->NodeSpacing;
        float skipStep;
        if (w == segment->FirstNode && w != first.FirstNode) {
            // Across a joint the cable runs half a spacing on each side.
            dist += prevSp * 0.5f + sp * 0.5f;
            skipStep = sp > prevSp ? a / Ceil(a / sp * 0.5f) : a / Ceil(prevSp * 0.5f);
        } else {
            dist += sp;
            skipStep = a / Ceil(a / sp);
        }
        const bool skipped = double(a) - 0.001 > double(dist) ||
                             (firstPart && w < s.FirstElectrode) || placed >= s.NbElectrode;
        if (skipped) {
            e = TElectrode{ekSkipped, static_cast<int16_t>(w), skipX, y0, z0};
            skipX += skipStep;
            return;
        }
        const float x = float(placed) * a + x0;
        e = TElectrode{ekActive, static_cast<int16_t>(w), x, y0, z0};
        if (x > s.MaxX) s.MaxX = x;
        prevSp = sp;
        skipX = x + a / Ceil(a / prevSp);
        ++placed;
        dist = 0;
        s.LastElectrode = w;
    }
};

} // namespace

void LayOutElectrodes(TSequence& s) {
    const TSegment* first = s.Cable.SegmentOf(s.FirstElectrode);
    if (!first || s.FirstElectrode < 1 || s.FirstElectrode > kMaxElectrodeNumber) return;
    s.Electrodes[0] = TElectrode{ekRemote, 0, kRemoteCoordinate, kRemoteCoordinate, 0};
    TElectrode& start = s.Electrodes[s.FirstElectrode];
    start.Kind = ekActive;
    const float a = s.Spacing[0];
    const float k = Ceil(a / first->NodeSpacing);
    TLayoutWalk walk{s,
                     *first,
                     a,
                     start.X,
                     start.Y,
                     start.Z,
                     start.X - float(s.FirstElectrode - first->FirstNode) * a / k,
                     a,
                     a};
    // From the first electrode's segment to the end of the table, then round
    // to node 1: earlier segments continue the line after the last node.
    const int firstNode = std::max<int>(first->FirstNode, 1);
    for (int w = firstNode; w <= kMaxElectrodeNumber; ++w)
        walk.Visit(w, true);
    for (int w = 1; w < firstNode; ++w)
        walk.Visit(w, false);
    s.LineY = walk.y0;
}
