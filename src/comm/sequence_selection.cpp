#include "sequence_selection.h"

#include <utility>

TSequenceSelection::TSequenceSelection(std::vector<std::string> names) : names_(std::move(names)) {}

void TSequenceSelection::SetNames(std::vector<std::string> names) {
    names_ = std::move(names);
}

bool TSequenceSelection::OkBtnClick(int selectedIndex) {
    // The window may report a stale index after the list changed: anything
    // that names no line is treated as no selection at all.
    if (selectedIndex < 0 || static_cast<size_t>(selectedIndex) >= names_.size()) return false;
    const auto selected = names_.begin() + selectedIndex;
    selectedSequenceName_ = std::move(*selected);
    names_.erase(selected);
    return true;
}

void TSequenceSelection::SequenceListBoxDblClick(int selectedIndex) {
    OkBtnClick(selectedIndex);
}
