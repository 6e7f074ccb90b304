#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

struct TChartColour {
    uint8_t R;
    uint8_t G;
    uint8_t B;
    friend bool operator==(const TChartColour&, const TChartColour&) = default;
};

inline constexpr TChartColour kLime{0, 255, 0};
inline constexpr TChartColour kYellow{255, 255, 0};
inline constexpr TChartColour kBlue{0, 0, 255};
inline constexpr TChartColour kFuchsia{255, 0, 255};
inline constexpr TChartColour kGray{128, 128, 128};
inline constexpr TChartColour kOverlapRed{255, 0, 0};
inline constexpr TChartColour kOverlapWhite{255, 255, 255};

// Colour codes 0..3 are the dipole lengths; any other code is gray, the
// colour of an electrode the sequence does not use.
TChartColour ColourOfCode(int colourCode);

enum class TPointerStyle { Triangle, Circle, Rectangle, DownTriangle, Diamond };

struct TPointer {
    TPointerStyle Style;
    int Size; // half width and half height in pixels
};

// Levels of one length differ by series and so by pointer shape.
TPointer PointerOfSeries(int seriesNo);

struct TChartPoint {
    float X;
    float Y;
    TChartColour Colour;
    std::string Label;
};

struct TChartSeries {
    TPointer Pointer;
    std::vector<TChartPoint> Points;
    // The places (see TChartKey::Plane) already in the series, so that
    // overlap marking does not rescan the series at every point.
    std::unordered_set<uint64_t> Places;
};

// One colour of the chart and what it stands for; without its swatch, a
// note.
struct TLegendEntry {
    TChartColour Colour;
    std::string Text;
    bool Swatch = true;
    friend bool operator==(const TLegendEntry&, const TLegendEntry&) = default;
};

// A line across the plot at one value of the vertical axis, named on it: a
// threshold the points are seen against.
struct TChartLevel {
    float Y;
    TChartColour Colour;
    std::string Text;
};

// What the chart's axes and marker colours stand for.
struct TChartKey {
    std::string XTitle;
    std::string YTitle;
    // Every colour the drawing may use, in the order the legend shows them.
    std::vector<TLegendEntry> Legend;
    // Both axes are distances on the ground, as a map's: points stack where
    // they share X and Y (not X alone) and the axes keep one scale.
    bool Plane = false;
    // Stacked points of a series turn red and white; not where the colours
    // stand for something of each point, as the plan view's depths do.
    bool MarkOverlaps = true;
    // Y is the decimal logarithm of a signal in mV: the axis is marked in
    // decades of mV, and a point reads out in mV.
    bool SignalScale = false;
    // Drawn under the points, which keep them in view.
    std::vector<TChartLevel> Levels = {};
    // The legend's last words, such as what the points rest on or what
    // the chart leaves out.
    std::vector<std::string> Notes = {};
};

struct TChartBounds {
    float MinX;
    float MaxX;
    float MinY;
    float MaxY;
    bool Empty() const { return MinX > MaxX; }
};

// What the pseudo-section chart holds: series numbered from 1, the points
// added since the last clear, the title and the direction of the depth axis.
class TChartModel {
public:
    // Throws std::out_of_range for a series number below 1 and
    // std::invalid_argument for a coordinate that is not a finite number,
    // which would leave no extent to draw.
    void AddPoint(int seriesNo, int colourCode, float x, float y, const std::string& label,
                  bool invertDepthAxis);
    void AddPoint(int seriesNo, TChartColour colour, float x, float y, const std::string& label,
                  bool invertDepthAxis);
    // A point of the background, such as an electrode under the plan view's
    // readings: drawn and hinted as the others, neither counted nor marked.
    void AddMark(int seriesNo, TChartColour colour, float x, float y, const std::string& label);
    // Gives the series (made if missing) another pointer than its number's.
    void SetPointer(int seriesNo, TPointer pointer);
    void Clear();

    // What the sequence being drawn shows on the axes and by each colour.
    // Clear keeps it: a drawing clears the chart once its key is set.
    void SetKey(TChartKey key) { key_ = std::move(key); }
    const TChartKey& Key() const { return key_; }
    // The key's entries whose colour some point has, in the key's order,
    // then its notes.
    std::vector<TLegendEntry> Legend() const;

    const std::vector<TChartSeries>& Series() const { return series_; }
    int PointCount() const { return pointCount_; }
    const std::string& Title() const { return title_; }
    bool DepthAxisInverted() const { return depthAxisInverted_; }
    // The smallest box around every point and, with points, the key's
    // levels; Empty() when there is no point.
    TChartBounds Bounds() const;

private:
    TChartSeries& SeriesNumbered(int seriesNo);
    TChartSeries& SeriesFor(int seriesNo, float x, float y);
    void Add(TChartSeries& series, TChartPoint point);
    uint64_t PlaceOf(float x, float y) const;
    TChartColour OverlapColour(const TChartSeries& series, uint64_t place,
                               TChartColour colour) const;

    std::vector<TChartSeries> series_;
    int pointCount_ = 0;
    std::string title_ = " ";
    bool depthAxisInverted_ = false;
    TChartBounds bounds_ = EmptyBounds();
    TChartKey key_;
    std::vector<TChartColour> colours_; // every colour some point has

    static TChartBounds EmptyBounds();
};
