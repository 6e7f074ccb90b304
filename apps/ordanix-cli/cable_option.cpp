/*
 * Reads a --segment text into a TSegment and assembles segments into a TCable. ParseSegmentOption
 * splits on ':' and then splits the node part on '-'. It checks each piece and reports through
 * FailOption with the whole text. CableFromSegments appends in the given order and throws at the
 * first overlapping or surplus segment. Example: "S2:48-25:5:rev" gives segment S2 with nodes 25
 * to 48, spacing 5, reversible.
 */
#include "cable_option.h"

#include "cli_args.h"
#include "model/sequence.h"

#include <algorithm>

TSegment ParseSegmentOption(const std::string& text) {
    const std::string option = "--segment";
    std::vector<std::string> parts = Split(text, ':');
    // Example: "S1:1-24" has two parts and is refused, as is a text of five parts.
    if (parts.size() < 3 || parts.size() > 4)
        FailOption(option, text, "expected NAME:FIRST-LAST:SPACING[:rev]");
    TSegment segment;
    if (parts[0].empty() || parts[0].find(kNoName) != std::string::npos)
        FailOption(option, text, "a segment needs a name, and the name may not contain NoName");
    // A name of 31 characters is accepted and one of 32 refused.
    if (parts[0].size() > 31) FailOption(option, text, "the name is longer than 31 characters");
    segment.SetName(parts[0]);
    std::vector<std::string> nodes = Split(parts[1], '-');
    if (nodes.size() != 2) FailOption(option, text, "nodes must read FIRST-LAST, e.g. 1-24");
    // A sequence has electrodes 1 to 1999: a node above would be counted in
    // the file's electrode count but could never be listed or measured.
    const int first =
        IntegerOption(option + " " + text + ": first node", nodes[0], 1, kMaxElectrodeNumber);
    const int last =
        IntegerOption(option + " " + text + ": last node", nodes[1], 1, kMaxElectrodeNumber);
    // Like the segment editor, the smaller number becomes the first node.
    segment.FirstNode = static_cast<int16_t>(std::min(first, last));
    segment.LastNode = static_cast<int16_t>(std::max(first, last));
    segment.NodeSpacing = DecimalOption(option + " " + text + ": spacing", parts[2]);
    // The negated test also refuses NaN, for which any comparison is false.
    if (!(segment.NodeSpacing > 0)) FailOption(option, text, "the spacing must be above 0");
    if (parts.size() == 4) {
        if (parts[3] != "rev") FailOption(option, text, "the fourth part can only be 'rev'");
        segment.Reversible = 1;
    }
    return segment;
}

TCable CableFromSegments(const std::vector<TSegment>& segments, std::string_view name) {
    TCable cable(name);
    for (const TSegment& segment : segments) {
        // The conflict is checked before Append, so the message can name the segment already
        // holding the nodes; the first bad segment stops the whole build.
        if (const TSegment* taken = cable.IncludeConflict(segment))
            throw TUsageError("--segment " + segment.Name() + ": nodes " +
                              std::to_string(segment.FirstNode) + "-" +
                              std::to_string(segment.LastNode) + " overlap segment " +
                              taken->Name() + " (" + std::to_string(taken->FirstNode) + "-" +
                              std::to_string(taken->LastNode) + ")");
        // A false Append is reported as the cable set being full at kMaxSegments.
        if (!cable.Append(segment))
            throw TUsageError("--segment " + segment.Name() + ": a cable set holds at most " +
                              std::to_string(kMaxSegments) + " segments");
    }
    return cable;
}
