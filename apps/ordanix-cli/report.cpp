/*
 * Builds the one-line summaries the commands print. TReport sends each line to its stream, passed
 * through DisplayText, unless it has been made quiet.
 */
#include "report.h"

#include "common/display_text.h"

std::string SequenceCounts(const TSequence& s) {
    return CountOf(s.NbElectrode, "electrode") + ", " + CountOf(s.NbQuadripole, "quadripole");
}

std::string SequenceSummary(const TSequence& s) {
    return s.Title() + ": " + SequenceCounts(s);
}

std::string AddedLine(const TSequenceSet& set, const std::string& origin) {
    const TSequence& s = set.At(set.Count() - 1);
    const std::string name = s.Title();
    std::string line = "Added: " + name + " (" + origin + ": " + SequenceCounts(s);
    // For a name "L1~" the clash looked for is "L1". The note is added only when "L1" sits earlier
    // in the set than the sequence just added.
    const std::string clashed = name.substr(0, name.size() - 1);
    if (name.ends_with('~') && set.IndexOf(clashed) >= 0 && set.IndexOf(clashed) < set.Count() - 1)
        line += "; \"~\" added, as the set holds " + clashed;
    return line + ")";
}

// Names in these lines come from files: escaped once here for every command.
void TReport::Line(const std::string& text) const {
    if (!quiet_) *out_ << DisplayText(text) << "\n";
}

void TReport::Written(const std::string& path, const std::string& detail) const {
    Line("Written: " + path + (detail.empty() ? "" : " (" + detail + ")"));
}
