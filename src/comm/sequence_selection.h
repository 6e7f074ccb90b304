#pragma once

#include <string>
#include <vector>

// The list of the sequence selection dialog: each name chosen leaves the
// list, so a command offers every sequence at most once. The dialog window
// only shows the names and forwards its clicks here.
class TSequenceSelection {
public:
    TSequenceSelection() = default;
    explicit TSequenceSelection(std::vector<std::string> names);

    const std::vector<std::string>& Names() const { return names_; }
    void SetNames(std::vector<std::string> names);
    bool Empty() const { return names_.empty(); }
    const std::string& SelectedSequenceName() const { return selectedSequenceName_; }

    // OK with the line at `selectedIndex` (-1: none selected). Returns true
    // when the dialog closes with OK; with no line selected it stays open.
    bool OkBtnClick(int selectedIndex);
    // A double click: as OK, but the dialog closes with OK in any case (with
    // nothing selected the previous name stays chosen).
    void SequenceListBoxDblClick(int selectedIndex);

private:
    std::vector<std::string> names_;
    std::string selectedSequenceName_;
};

// Stands for the modal selection dialog: shows the list and returns true when
// it closed with OK ("Quit" gives false). The OK button is hidden when the
// user may only look at the list.
class TSequenceChooser {
public:
    virtual ~TSequenceChooser() = default;
    virtual bool Show(TSequenceSelection& selection, bool okButtonVisible) = 0;
};
