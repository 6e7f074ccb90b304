#include "electrodes_used.h"

#include "common/numbers.h"
#include "generation.h"
#include "grid.h"
#include "roll_along.h"
#include "three_d_texts.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr const char* kOverlapSuffix = " ovelapping line(s)";
constexpr const char* kInvalidNumber = "One of the numeric values is unvalide !!!";

} // namespace

int TSpinRange::Clamp(int value) const {
    return std::max(Min, std::min(value, Max));
}

int FirstElectrodeMargin(int arrayType) {
    switch (arrayType) {
    case atDipoleDipole:
        return 4;
    case atPoleDipole:
        return 3;
    case atPolePole:
        return 2;
    case atWennerSchlumberger:
        return 3;
    case atWenner:
        return 3;
    default:
        return 0; // no array has to fit after the first electrode
    }
}

TElectrodesUsed::TElectrodesUsed(TSequence& given, TElectrodesUsedMode mode)
    : given_(given), working_(std::make_unique<TSequence>(given)), mode_(mode),
      grid_(IsGrid(given)), firstElectrodeEnabled_(mode == emCreate), okEnabled_(mode == emCreate) {
}

void TElectrodesUsed::FormShow(const std::vector<std::string>& setNames) {
    const TCable& cable = working_->Cable;
    OfferFirstElectrodes(
        cable.LowestNode(),
        NodeAtOrBefore(cable.HighestNode() - FirstElectrodeMargin(working_->ArrayType)));
    if (grid_) OfferGridStarts();
    ChooseFirstElectrode(working_->FirstElectrode);
    firstElectrodeText_ = std::to_string(working_->FirstElectrode);
    ShowCoordinatesOf(working_->FirstElectrode);
    edit1Text_ = "0";
    sequenceNames_ = setNames;
    numberElectrodeText_ = std::to_string(working_->NbElectrode);
    // Nodes above the electrode table have no electrode to count: the file
    // would announce more electrodes than it lists.
    const int highest = std::min(cable.HighestNode(), kMaxElectrodeNumber);
    numberRange_ = {4, highest - cable.LowestNode() + 1};
    if (grid_) {
        const int nodes = working_->GridLineX * working_->GridLineY;
        numberRange_ = {nodes, nodes};
        numberElectrodeText_ = std::to_string(nodes);
    }
    loaded_ = true;
}

// The nodes from which the whole grid still fits, asked of the grid itself;
// a grid that fits nowhere leaves the range as it is, and Create then says
// why.
void TElectrodesUsed::OfferGridStarts() {
    const TCable& cable = working_->Cable;
    std::vector<int> nodes;
    for (int n = NodeAtOrAfter(cable.LowestNode()); n >= 1 && n <= cable.HighestNode();
         n = NodeAtOrAfter(n + 1))
        nodes.push_back(n);
    const TGridShape shape{working_->GridLineX, working_->GridLineY};
    const int kept = working_->FirstElectrode;
    // A grid fits from every node below one it fits from.
    const auto beyond = std::partition_point(nodes.begin(), nodes.end(), [&](int n) {
        working_->FirstElectrode = n;
        return GridShapeProblem(*working_, shape).empty();
    });
    working_->FirstElectrode = kept;
    if (beyond != nodes.begin()) OfferFirstElectrodes(nodes.front(), *(beyond - 1));
}

std::string TElectrodesUsed::GridNote() const {
    if (!grid_) return {};
    const TSequence& w = *working_;
    return "A grid of " + std::to_string(w.GridLineX) + " lines x " + std::to_string(w.GridLineY) +
           " takes " + std::to_string(w.GridLineX * w.GridLineY) +
           " nodes from the first electrode on, in cable order; its first line starts at X = 0, "
           "Y = 0";
}

void TElectrodesUsed::ShowCoordinatesOf(int electrode) {
    const TElectrode& e = working_->ElectrodeOf(electrode);
    editX_ = FormatFixed2(e.X);
    editY_ = FormatFixed2(e.Y);
    editZ_ = FormatFixed2(e.Z);
}

void TElectrodesUsed::FirstElectrodeTxtChange(std::string_view text) {
    if (!loaded_) return;
    ChooseFirstElectrode(ParseInteger(text).value_or(firstRange_.Min));
    const int n = working_->FirstElectrode;
    firstElectrodeText_ = std::to_string(n);
    ShowCoordinatesOf(n);
    if (rollStart_ < kNoRollStart && mode_ != emMoveAlong)
        overlappingText_ = std::to_string(SharedElectrodes(n)) + kOverlapSuffix;
    edit1Text_ = editX_;
}

// Both ends of the offered range are nodes (a number in a gap has no
// electrode), so that the up-down never shows a number the working copy
// does not use.
void TElectrodesUsed::OfferFirstElectrodes(int lowest, int highest) {
    firstRange_ = {lowest, std::max(lowest, highest)};
}

// A number in a gap between segments moves up to the next node; a gap at the
// top of the range moves it down instead, since the range ends on a node.
void TElectrodesUsed::ChooseFirstElectrode(int typed) {
    const int n = firstRange_.Clamp(typed);
    int node = NodeAtOrAfter(n);
    if (node < 0 || node > firstRange_.Max) node = NodeAtOrBefore(n);
    if (node >= 1 && node >= firstRange_.Min) {
        working_->FirstElectrode = node;
        return;
    }
    // No node is offered at all: the first electrode stays, and the range
    // holds it so that the up-down shows it.
    const int kept = working_->FirstElectrode;
    firstRange_ = {std::min(firstRange_.Min, kept), std::max(firstRange_.Max, kept)};
}

int TElectrodesUsed::NodeAtOrAfter(int n) const {
    n = std::max(n, 1);
    while (n <= kMaxElectrodeNumber && working_->ElectrodeOf(n).Kind == ekAbsent)
        ++n;
    return n <= kMaxElectrodeNumber ? n : -1;
}

int TElectrodesUsed::NodeAtOrBefore(int n) const {
    n = std::min(n, kMaxElectrodeNumber);
    while (n >= 1 && working_->ElectrodeOf(n).Kind == ekAbsent)
        --n;
    return n >= 1 ? n : -1;
}

// The electrodes from the first one to the roll start are measured by both
// sequences; a gap in the numbering holds none of them.
int TElectrodesUsed::SharedElectrodes(int first) const {
    int shared = 0;
    for (int n = std::max(first, 1); n <= std::min(rollStart_, kMaxElectrodeNumber); ++n)
        if (working_->ElectrodeOf(n).Kind != ekAbsent) ++shared;
    return shared;
}

std::string TElectrodesUsed::NoContinuationReason(const TSequence& previous) {
    return IsGrid(previous) ? "\"" + previous.Title() + "\" is a grid. " + kGridContinuationText
                            : std::string();
}

bool TElectrodesUsed::SequenceListBoxChange(const TSequence& previous) {
    if (!NoContinuationReason(previous).empty()) return false;
    const int k = RollAlongStart(previous);
    if (k < 1) return false;
    int deepEnd[kLengths];
    for (int i = 0; i < kLengths; ++i) {
        deepEnd[i] = 0;
        previous.FindElectrodeAt(previous.DeepEndX[i], previous.DeepEndY[i], deepEnd[i]);
    }
    rollStart_ = k;
    const TSegment* segment = previous.Cable.SegmentOf(k);
    if (segment && segment->Reversible != 0) {
        // A reversible segment is laid again from its own first node.
        rollStart_ = k - segment->FirstNode + 1;
        if (previous.Cable.SegmentIndexOf(rollStart_) == -1) rollStart_ = segment->FirstNode;
    }
    PlaceRollStartAt(previous.Electrodes[k]);
    // A length the previous sequence did not use, or with no electrode at its
    // deep end, sets no limit: the remote electrode's X would drop all of it,
    // and a stale deep end at X 0 could meet an electrode there.
    const int previousLengths = LengthsInUse(previous);
    for (int i = 0; i < kLengths; ++i)
        working_->RollLimitX[i] = i < previousLengths && deepEnd[i] > 0
                                      ? previous.Electrodes[deepEnd[i]].X
                                      : kNoRollLimit;
    firstElectrodeEnabled_ = true;
    if (mode_ == emRollAlong) {
        firstElectrodeText_ = std::to_string(rollStart_);
        OfferRollAlongStarts();
    } else {
        const TSegment* holding = previous.Cable.SegmentOf(working_->FirstElectrode);
        firstElectrodeText_ =
            std::to_string(holding ? holding->FirstNode : working_->FirstElectrode);
    }
    FirstElectrodeTxtChange(firstElectrodeText_);
    okEnabled_ = true;
    return true;
}

// Up to three electrodes before the roll start, measured again, or the one
// after it; counted in nodes, so that a gap in the numbering next to the roll
// start still offers them.
void TElectrodesUsed::OfferRollAlongStarts() {
    int lowest = rollStart_;
    for (int before = 0; before < 3; ++before) {
        const int node = NodeAtOrBefore(lowest - 1);
        if (node < 0) break;
        lowest = node;
    }
    int highest = NodeAtOrAfter(rollStart_ + 1);
    if (highest < 0) highest = NodeAtOrBefore(rollStart_ + 1);
    OfferFirstElectrodes(std::max(working_->Cable.LowestNode(), lowest), highest);
}

// The new line continues the previous one's frame: its electrode at the roll
// start lies where the previous sequence's electrode target lies. A working
// copy that was never laid out (its cable set freshly chosen) has no
// positions to shift, so it is first laid out from its first node, on the
// previous line's Y and Z.
void TElectrodesUsed::PlaceRollStartAt(const TElectrode& target) {
    TSequence& w = *working_;
    if (!w.ElectrodeOf(rollStart_).IsListed() && w.FirstElectrode >= 1 &&
        w.FirstElectrode <= kMaxElectrodeNumber) {
        TElectrode& first = w.Electrodes[w.FirstElectrode];
        first.Y = target.Y;
        first.Z = target.Z;
        LayOutElectrodes(w);
    }
    ShiftLineTo(w, rollStart_, target.X);
}

void TElectrodesUsed::SetCoordinateTexts(std::string x, std::string y, std::string z) {
    editX_ = std::move(x);
    editY_ = std::move(y);
    editZ_ = std::move(z);
}

// How far along the line the first electrode lies before the roll start.
// Measured on the line, not counted in electrode numbers: across a gap in
// the numbering (24, then 31) the count would lift the limit past columns
// that neither sequence measures. A roll start the working copy does not
// hold has no place to measure from, and counts a per number.
float TElectrodesUsed::OverlapDistance() const {
    const TSequence& w = *working_;
    const TElectrode& start = w.ElectrodeOf(rollStart_);
    const TElectrode& first = w.ElectrodeOf(w.FirstElectrode);
    if (start.IsListed() && first.IsListed()) return start.X - first.X;
    return float(rollStart_ - w.FirstElectrode) * w.Spacing[0];
}

std::string TElectrodesUsed::OkBtnClick() {
    const std::optional<double> x = ParseDecimal(editX_);
    const std::optional<double> y = ParseDecimal(editY_);
    const std::optional<double> z = ParseDecimal(editZ_);
    const std::optional<double> moveX =
        mode_ == emMoveAlong ? ParseDecimal(edit1Text_) : std::optional<double>(0);
    if (!x || !y || !z || !moveX) return kInvalidNumber;

    TSequence& w = *working_;
    const float overlap = OverlapDistance();
    if (!grid_ && w.FirstElectrode >= 0 && w.FirstElectrode <= kMaxElectrodeNumber) {
        TElectrode& first = w.Electrodes[w.FirstElectrode];
        first.X = static_cast<float>(mode_ == emMoveAlong ? *moveX : *x);
        first.Y = static_cast<float>(*y);
        first.Z = static_cast<float>(*z);
    }
    if (mode_ == emRollAlong)
        for (float& limit : w.RollLimitX)
            limit -= overlap;
    const int m = std::max(4, numberRange_.Clamp(ParseInteger(numberElectrodeText_).value_or(1)));
    w.NbElectrode = m;
    numberElectrodeText_ = std::to_string(m);
    given_ = w;
    return {};
}
