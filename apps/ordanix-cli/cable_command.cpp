/*
 * Carries out the 'cable' command: it reads the options, turns each --segment text into a segment
 * and writes the resulting cable set to the one file given. Segment texts are kept raw until every
 * option is read, so --library may follow the --segment options that use it. Building the cable
 * set comes before writing, so any TUsageError ends the run with kExitUsage and no file. A write
 * failure gives kExitFailure, and success reports the file with its counts.
 */
#include "cable/cable_files.h"
#include "cable_option.h"
#include "cli.h"
#include "cli_args.h"
#include "model/sequence.h"
#include "report.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>

namespace {

namespace fs = std::filesystem;

const std::string kCableHelp =
    R"(Usage: ordanix-cli cable FILE.cbl --segment SEGMENT... [OPTIONS]

Writes a cable set file: the segments laid along the line, in cable order. The
cable set is named after the file (FILE without .cbl, at most 31 characters);
'ordanix-cli generate --cable FILE.cbl' builds sequences on it and
'ordanix-cli info FILE.cbl' shows it.

)" + std::string(kSegmentOptionHelp) +
    R"(  --segment NAME        with --library, the segment of that name in the library
  --library FILE        a segment library (Segments.org) to take named
                        segments from
)" + std::string(kQuietHelp) +
    R"(
Example:
  ordanix-cli cable MyCable.cbl --segment S1:1-24:5 --segment S2:25-48:5

Exit status: 0 done, 1 the file could not be written, 2 a bad argument
(nothing written).
)";

// Segments keeps the raw texts, because a bare name can be resolved only once --library is known.
struct TCableOptions {
    std::vector<std::string> Segments; // as given, resolved once all options are read
    std::string Library;
};

// Returns a reference into library, valid only while that vector lives, and ResolveSegments copies
// it at once. The first segment with the name wins.
const TSegment& FromLibrary(const std::string& name, const std::vector<TSegment>& library,
                            const std::string& libraryFile) {
    auto found = std::find_if(library.begin(), library.end(),
                              [&](const TSegment& s) { return s.Name() == name; });
    if (found == library.end())
        throw TUsageError("--segment " + name + ": no segment of that name in " + libraryFile);
    if (found->IsEmpty())
        throw TUsageError("--segment " + name + ": the segment in " + libraryFile +
                          " has no nodes");
    // A library segment is held to the same top electrode that ParseSegmentOption enforces for a
    // segment given in full.
    if (found->LastNode > kMaxElectrodeNumber)
        throw TUsageError("--segment " + name + ": nodes " + std::to_string(found->FirstNode) +
                          "-" + std::to_string(found->LastNode) + " in " + libraryFile +
                          " go beyond " + std::to_string(kMaxElectrodeNumber) +
                          ", the highest electrode of a sequence");
    return *found;
}

// A segment given in full is read as it stands; a bare name is looked up in
// the library.
std::vector<TSegment> ResolveSegments(const TCableOptions& o) {
    // Without --library the optional stays empty. A bare name such as "S1" then goes to
    // ParseSegmentOption, which refuses it for having fewer than three parts.
    std::optional<std::vector<TSegment>> library;
    if (!o.Library.empty()) {
        library.emplace();
        if (TFileStatus status = ReadSegmentLibrary(o.Library, *library); !status)
            throw TUsageError("--library: " + status.Error());
    }
    std::vector<TSegment> segments;
    for (const std::string& text : o.Segments) {
        // A text with a colon is always parsed in full, even when a library is given.
        if (text.find(':') == std::string::npos && library)
            segments.push_back(FromLibrary(text, *library, o.Library));
        else
            segments.push_back(ParseSegmentOption(text));
    }
    return segments;
}

// Example: "dir/MyCable.cbl" gives "MyCable"; another extension, or a stem of 32 characters,
// throws.
std::string CableNameOf(const std::string& file) {
    const fs::path path(file);
    if (path.extension() != kCableExtension)
        throw TUsageError(file + ": a cable set file ends in " + kCableExtension);
    const std::string name = path.stem().string();
    if (name.empty() || name.size() > 31)
        throw TUsageError(file +
                          ": the cable set is named after the file, which needs 1 to 31 "
                          "characters before " +
                          kCableExtension);
    return name;
}

int NodeCount(const TCable& cable) {
    int nodes = 0;
    for (const TSegment& segment : cable.Segments)
        nodes += segment.NodeCount();
    return nodes;
}

} // namespace

int RunCableCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        TCableOptions o;
        TReport report(out);
        const TOptionTable options{
            {
                {"--segment", [&](const std::string& v) { o.Segments.push_back(v); }},
                {"--library", [&](const std::string& v) { o.Library = v; }},
            },
            {{"--quiet", [&] { report.SetQuiet(); }}}};
        std::vector<std::string> files;
        // A false return prints the help and exits with kExitOk, without writing.
        if (!ScanArguments(args, options, "cable", files)) {
            out << kCableHelp;
            return kExitOk;
        }
        if (files.size() != 1)
            throw TUsageError("give one FILE.cbl (see 'ordanix-cli cable --help')");
        if (o.Segments.empty()) throw TUsageError("give the segments with --segment");
        const std::string& file = files.front();
        // Every check comes before the write, so a usage error leaves no file behind.
        const TCable cable = CableFromSegments(ResolveSegments(o), CableNameOf(file));
        if (TFileStatus status = WriteCableFile(file, cable); !status) {
            err << "ordanix-cli cable: " << status.Error() << "\n";
            return kExitFailure;
        }
        // The segment count is the cable's used segments, while the node count sums NodeCount over
        // all of its Segments.
        report.Written(file, "cable set " + cable.Name() + ": " +
                                 CountOf(cable.UsedSegmentCount(), "segment") + ", " +
                                 CountOf(NodeCount(cable), "node"));
        return kExitOk;
    } catch (const TUsageError& e) {
        err << "ordanix-cli cable: " << e.what() << "\n";
        return kExitUsage;
    }
}
