#include "report.h"

#include "common/display_text.h"

std::string CountOf(int count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

std::string SequenceCounts(const TSequence& s) {
    return CountOf(s.NbElectrode, "electrode") + ", " + CountOf(s.NbQuadripole, "quadripole");
}

std::string SequenceSummary(const TSequence& s) {
    return s.Title() + ": " + SequenceCounts(s);
}

// Names in these lines come from files: escaped once here for every command.
void TReport::Line(const std::string& text) const {
    if (!quiet_) *out_ << DisplayText(text) << "\n";
}

void TReport::Written(const std::string& path, const std::string& detail) const {
    Line("Written: " + path + (detail.empty() ? "" : " (" + detail + ")"));
}
