#pragma once

#include "common/display_text.h"
#include "files/sequence_set.h"
#include "model/sequence.h"

#include <ostream>
#include <string>
#include <string_view>

// "48 electrodes, 132 quadripoles".
std::string SequenceCounts(const TSequence& s);
// "NAME: 48 electrodes, 132 quadripoles".
std::string SequenceSummary(const TSequence& s);

// "Added: L1~ (ORIGIN: 48 electrodes, 132 quadripoles; ...)" for the
// sequence just added, the last of the set, saying when "~" was added.
std::string AddedLine(const TSequenceSet& set, const std::string& origin);

// The lines a command prints about what it wrote or added, one per file or
// sequence, so that a script's log shows what happened; --quiet silences them.
class TReport {
public:
    explicit TReport(std::ostream& out) : out_(&out) {}

    void SetQuiet() { quiet_ = true; }
    // Where the lines go when standard output carries the command's data.
    void MoveTo(std::ostream& other) { out_ = &other; }
    void Line(const std::string& text) const;
    // "Written: PATH (DETAIL)"
    void Written(const std::string& path, const std::string& detail) const;

private:
    std::ostream* out_;
    bool quiet_ = false;
};

// The help line of --quiet, the same for every command that reports.
inline constexpr const char* kQuietHelp =
    "  --quiet               print nothing on success (by default one line per file\n"
    "                        written or sequence added)\n";
