/*
 * Runs six file readers on fuzz input: each body writes the bytes to a scratch file in one
 * per-process folder, passes the path to its reader and, when reading succeeds, drives the result
 * through what the program does next. UseSequence exports, measures and plots a sequence that was
 * read; the cable bodies build cables and generate on them. FuzzBodies pairs each body with a name
 * for the runners.
 */
#include "fuzz_bodies.h"

#include "cable/cable_files.h"
#include "files/exports.h"
#include "files/legacy_sequence.h"
#include "files/sequence_file.h"
#include "files/text_sequence_reader.h"
#include "files/text_sequence_writer.h"
#include "files/unified_data.h"
#include "model/generation.h"
#include "model/geometry.h"
#include "model/levels.h"
#include "model/roll_along.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// One scratch folder per process: readers take paths.
fs::path ScratchFile(const char* name) {
    // Created on the first call only; each reader gets its own file name, so the extension matches
    // its format.
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / ("ordanix-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder / name;
}

fs::path AsFile(const uint8_t* data, size_t size, const char* name) {
    const fs::path path = ScratchFile(name);
    // Truncated so that no bytes of a longer earlier input remain after a shorter one.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

// Everything the program shows or writes of a sequence it has read.
void UseSequence(const TSequence& s) {
    // Volatile, so the results added in count as used and the calls cannot be dropped.
    volatile size_t sink = 0;
    sink = sink + QuadripoleLines(s, ",").size() + ElectrodeLines(s, " ").size() +
           DescriptionLines(s, "\t").size() + ConfigurationImage(s).size();
    std::vector<std::string> unified;
    sink = sink + UnifiedDataLines(s, unified).IsOk();
    // Stops at the smaller of the read count and kMaxQuadripoles, so a count claimed above the
    // maximum is never walked.
    for (int i = 0; i < s.NbQuadripole && i < kMaxQuadripoles; ++i) {
        const TQuadripole& q = s.Quadripoles[i];
        sink = sink + static_cast<size_t>(GeometricFactor(s, i) != 0) +
               static_cast<size_t>(QuadripoleAbscissa(s, q, akPlotPosition) != 0);
        for (int view = dvLevel; view <= dvGeometricFactor; ++view)
            sink = sink + static_cast<size_t>(PseudoDepth(s, q, view) != 0);
    }
    sink = sink + static_cast<size_t>(RollAlongStart(s));
}

std::unique_ptr<TSequence> Named(const char* name) {
    auto s = std::make_unique<TSequence>();
    s->SetTitle(name);
    return s;
}

} // namespace

void FuzzTextSequence(const uint8_t* data, size_t size) {
    auto s = Named("fuzz");
    if (ImportTextSequence(AsFile(data, size, "input.txt"), *s)) UseSequence(*s);
}

void FuzzLegacySequence(const uint8_t* data, size_t size) {
    const fs::path path = AsFile(data, size, "input.seq");
    auto s = Named("fuzz");
    if (ReadLegacySequence(path, *s)) UseSequence(*s);
    // Appending trusts the file's header and records too.
    auto other = Named("other");
    (void)WriteLegacySequence(*other, path, true);
}

void FuzzSequenceImage(const uint8_t* data, size_t size) {
    auto s = std::make_unique<TSequence>();
    if (ReadSequenceFile(AsFile(data, size, "input.sqx"), *s)) UseSequence(*s);
}

void FuzzCableFile(const uint8_t* data, size_t size) {
    TCable cable;
    if (!ReadCableFile(AsFile(data, size, "input.cbl"), cable)) return;
    (void)cable.LowestNode();
    (void)cable.HighestNode();
    // A sequence built on the cable set: layout and generation trust it.
    auto s = std::make_unique<TSequence>();
    s->ChooseCableSet(cable);
    // Spacing 1 and levels 1 to 3; generation runs only when GenerationProblem reports nothing.
    s->Spacing[0] = 1;
    s->LevelMask[0] = LevelRange(1, 3);
    if (GenerationProblem(*s).empty()) GenerateQuadripoles(*s, false);
}

void FuzzSegmentLibrary(const uint8_t* data, size_t size) {
    std::vector<TSegment> segments;
    if (!ReadSegmentLibrary(AsFile(data, size, "Segments.org"), segments)) return;
    TCable cable;
    // Segments that conflict with what is already included are skipped, and the rest are appended
    // in file order.
    for (const TSegment& segment : segments)
        if (!cable.IncludeConflict(segment)) cable.Append(segment);
    (void)cable.UsedSegmentCount();
}

void FuzzUnifiedData(const uint8_t* data, size_t size) {
    auto s = Named("fuzz");
    if (ReadUnifiedData(AsFile(data, size, "input.ohm"), *s)) UseSequence(*s);
}

const std::vector<TFuzzBody>& FuzzBodies() {
    static const std::vector<TFuzzBody> bodies = {
        {"text_sequence", FuzzTextSequence},     {"legacy_sequence", FuzzLegacySequence},
        {"sequence_image", FuzzSequenceImage},   {"cable_file", FuzzCableFile},
        {"segment_library", FuzzSegmentLibrary}, {"unified_data", FuzzUnifiedData},
    };
    return bodies;
}
