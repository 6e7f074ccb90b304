#pragma once

#include "sequence.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Why the electrodes-used dialog was opened; also its help topic family.
enum TElectrodesUsedMode {
    emRollAlong = 1011,
    emCreate = 1012,
    emMoveAlong = 1013,
};

struct TSpinRange {
    int Min = 0;
    int Max = 0;
    int Clamp(int value) const;
};

// Everything the electrodes-used dialog computes, without the window: which
// electrodes a generation may use, where the line lies and, for roll-along
// and move-along, how the previous sequence limits the new one. The window
// copies these texts, ranges and flags into its controls and passes the
// user's edits back; the command line drives it the same way.
//
// Works on a private copy of the sequence; only OkBtnClick writes back.
//
// A grid (GridLineX set) is laid out whole from its first electrode: its
// lines take GridLineX x GridLineY nodes from there on in cable order, the
// first line from X = 0, Y = 0. So the grid, not this dialog, sets how many
// nodes are used (the count is shown, fixed); the first electrodes offered end
// at the last one from which that many nodes still follow; and no coordinate
// of the first electrode is asked for.
class TElectrodesUsed {
public:
    static constexpr int kNoRollStart = 9999999;

    TElectrodesUsed(TSequence& given, TElectrodesUsedMode mode);

    // Fills the controls; setNames are the sequences a continuation may follow.
    void FormShow(const std::vector<std::string>& setNames);
    // The user typed a first electrode number.
    void FirstElectrodeTxtChange(std::string_view text);
    // n when it is a node of the working copy, else the next node above it;
    // -1 when no node follows.
    int NodeAtOrAfter(int n) const;
    // The user picked the previous sequence; false (nothing changed) when it
    // offers no roll-along start. A grid offers none: see
    // NoContinuationReason.
    bool SequenceListBoxChange(const TSequence& previous);
    // Why the sequence cannot be continued, as a sentence; empty when it can
    // or when it simply has no start (a sequence never laid out).
    static std::string NoContinuationReason(const TSequence& previous);
    // Message 109 text when a coordinate does not read as a number; then the
    // given sequence is unchanged and the dialog stays open. Empty on success.
    std::string OkBtnClick();

    void SetNumberElectrodeText(std::string text) { numberElectrodeText_ = std::move(text); }
    void SetCoordinateTexts(std::string x, std::string y, std::string z);
    void SetEdit1Text(std::string text) { edit1Text_ = std::move(text); }

    TElectrodesUsedMode Mode() const { return mode_; }
    const TSequence& WorkingCopy() const { return *working_; }
    int RollStart() const { return rollStart_; }
    const std::string& FirstElectrodeText() const { return firstElectrodeText_; }
    const std::string& NumberElectrodeText() const { return numberElectrodeText_; }
    const std::string& EditXText() const { return editX_; }
    const std::string& EditYText() const { return editY_; }
    const std::string& EditZText() const { return editZ_; }
    const std::string& Edit1Text() const { return edit1Text_; }
    const std::string& OverlappingText() const { return overlappingText_; }
    const std::vector<std::string>& SequenceNames() const { return sequenceNames_; }
    TSpinRange FirstElectrodeRange() const { return firstRange_; }
    TSpinRange NumberElectrodeRange() const { return numberRange_; }
    bool FirstElectrodeEnabled() const { return firstElectrodeEnabled_; }
    bool OkEnabled() const { return okEnabled_; }
    bool CoordinatesShown() const { return mode_ == emCreate && !grid_; }
    bool NumberElectrodeEnabled() const { return !grid_; }
    // For a grid, how its nodes are taken; empty for a line.
    std::string GridNote() const;
    bool SetOfSequenceShown() const { return mode_ != emCreate; }
    bool Edit1Enabled() const { return mode_ == emMoveAlong; }
    int HelpTopic() const { return mode_ == emCreate ? 1010 : 1011; }

private:
    void OfferFirstElectrodes(int lowest, int highest);
    void OfferGridStarts();
    void ChooseFirstElectrode(int typed);
    void OfferRollAlongStarts();
    // n when it is a node of the working copy, else the next node below it;
    // -1 when none lies below.
    int NodeAtOrBefore(int n) const;
    int SharedElectrodes(int first) const;
    void ShowCoordinatesOf(int electrode);
    void PlaceRollStartAt(const TElectrode& target);
    float OverlapDistance() const;

    TSequence& given_;
    std::unique_ptr<TSequence> working_;
    TElectrodesUsedMode mode_;
    const bool grid_;
    int rollStart_ = kNoRollStart;
    bool loaded_ = false;
    bool firstElectrodeEnabled_;
    bool okEnabled_;
    TSpinRange firstRange_{1, 2000};
    TSpinRange numberRange_;
    std::string firstElectrodeText_, numberElectrodeText_;
    std::string editX_, editY_, editZ_, edit1Text_, overlappingText_;
    std::vector<std::string> sequenceNames_;
};

// How far below the highest node the first electrode must stay so that one
// array still fits; 0 for a type without an array.
int FirstElectrodeMargin(int arrayType);
