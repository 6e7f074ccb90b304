/*
 * Test doubles for the modem dialogue interfaces. The chooser answers each sequence selection from
 * a queue of names, the progress view and its bar record what they were told, and the directory
 * hands back one fixed number. Each double keeps its calls in public fields, which tests read
 * after running the code under test.
 */
#pragma once

#include "comm/dialogue_ui.h"
#include "comm/modem_dialogues.h"
#include "comm/sequence_selection.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

// Picks the scripted names one per showing, then quits.
class TScriptedChooser : public TSequenceChooser {
public:
    // Each showing is recorded even once the queue is empty. A pick that is not among the names is
    // passed as index -1, and OkBtnClick's result becomes the return value.
    bool Show(TSequenceSelection& selection, bool okButtonVisible) override {
        shown.push_back(selection.Names());
        okVisible.push_back(okButtonVisible);
        if (picks.empty()) return false;
        const std::string pick = picks.front();
        picks.pop_front();
        const auto& names = selection.Names();
        const auto found = std::find(names.begin(), names.end(), pick);
        return selection.OkBtnClick(found == names.end() ? -1 : int(found - names.begin()));
    }

    std::deque<std::string> picks;
    std::vector<std::vector<std::string>> shown;
    std::vector<bool> okVisible;
};

class TRecordingBar : public TProgressBar {
public:
    void SetRange(int minimum, int maximum) override {
        minimum_ = minimum;
        maximum_ = maximum;
    }
    void SetPosition(int position) override {
        position_ = position;
        // This counts every call, repeats included. onMove receives the count after the increment,
        // so the first call passes 1.
        ++moves;
        if (onMove) onMove(moves);
    }
    int Position() const override { return position_; }
    int Maximum() const override { return maximum_; }

    long moves = 0;
    std::function<void(long moves)> onMove;

private:
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
};

// Records how the label, bar and Stop button were left.
class TRecordingProgress : public TUploadProgress {
public:
    void BeginTransfer() override {
        stopEnabled = true;
        ++begun;
    }
    void EndTransfer() override {
        stopEnabled = false;
        ++ended;
    }
    TProgressBar& Bar() override { return bar; }

    TRecordingBar bar;
    bool stopEnabled = false;
    int begun = 0;
    int ended = 0;
};

class TFixedDirectory : public TPhoneDirectoryDialog {
public:
    explicit TFixedDirectory(std::string number) : number_(std::move(number)) {}
    bool Show(std::string& dialNumber) override {
        ++shows;
        dialNumber = number_;
        // An empty number makes Show return false, but dialNumber is still overwritten.
        return !number_.empty();
    }

    int shows = 0;

private:
    std::string number_;
};
