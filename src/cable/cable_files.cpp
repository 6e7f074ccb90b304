/*
 * Reads and writes cable set files and the segment library as raw record images, checking each
 * image before any of it is kept. SegmentProblem and CableProblem return the first reason an image
 * is damaged, or empty text when there is none. Reads stop at that first reason and pass it to
 * NotA. Writes go through WriteFileAtomically with the struct bytes as they are.
 */
#include "cable_files.h"

#include "common/file_io.h"
#include "common/fixed_text.h"
#include "common/record_image.h"

#include <algorithm>

namespace {

constexpr const char* kCableFile = "cable set file";
constexpr const char* kSegmentLibrary = "segment library";

bool IsNodeNumber(int node) {
    return node >= 0 && node <= kMaxNodeNumber;
}

std::string NodeRange() {
    return "outside 0 to " + std::to_string(kMaxNodeNumber);
}

} // namespace

std::string SegmentProblem(const TSegment& segment) {
    // The name is checked first, so a segment with both an unterminated name and a bad node
    // reports only the name.
    if (!HasTextEnd(segment.SegName)) return "its name does not end within 32 bytes";
    if (!IsNodeNumber(segment.FirstNode))
        return "first node " + std::to_string(segment.FirstNode) + " is " + NodeRange();
    if (!IsNodeNumber(segment.LastNode))
        return "last node " + std::to_string(segment.LastNode) + " is " + NodeRange();
    // An empty segment skips the order test: first node 5 with last node 0 passes as an empty
    // slot.
    if (!segment.IsEmpty() && segment.LastNode < segment.FirstNode)
        return "last node " + std::to_string(segment.LastNode) + " is below first node " +
               std::to_string(segment.FirstNode);
    return "";
}

std::string CableProblem(const TCable& cable) {
    if (!HasTextEnd(cable.CableName)) return "the cable set's name does not end within 32 bytes";
    for (int i = 0; i < kMaxSegments; ++i)
        if (std::string problem = SegmentProblem(cable.Segments[i]); !problem.empty())
            return "segment " + std::to_string(i + 1) + ": " + problem;
    return "";
}

TFileStatus ReadCableFile(const std::filesystem::path& path, TCable& cable) {
    return ReadRecordImage(path, cable, kCableFile, CableProblem);
}

TFileStatus WriteCableFile(const std::filesystem::path& path, const TCable& cable) {
    return WriteFileAtomically(path, BytesOf(cable));
}

TFileStatus ReadSegmentLibrary(const std::filesystem::path& path, std::vector<TSegment>& segments) {
    std::vector<std::byte> bytes;
    if (TFileStatus status = ReadFileBytes(path, bytes); !status) return status;
    // A 100-byte file fails because 100 is not a multiple of 44; a 0-byte file passes and yields
    // no segments.
    if (bytes.size() % sizeof(TSegment) != 0)
        return NotA(path, kSegmentLibrary,
                    std::to_string(bytes.size()) + " bytes, not a whole number of " +
                        std::to_string(sizeof(TSegment)) + "-byte segments");
    std::vector<TSegment> read(bytes.size() / sizeof(TSegment));
    // The bytes are copied straight into the TSegment storage, which relies on the struct being
    // exactly the 44-byte image.
    std::copy(bytes.begin(), bytes.end(), std::as_writable_bytes(std::span(read)).begin());
    for (std::size_t i = 0; i < read.size(); ++i)
        if (std::string problem = SegmentProblem(read[i]); !problem.empty())
            return NotA(path, kSegmentLibrary, "segment " + std::to_string(i + 1) + ": " + problem);
    // The caller's vector is replaced only after every record has passed, so a failure leaves it
    // as it was.
    segments = std::move(read);
    return TFileStatus::Ok();
}

TFileStatus WriteSegmentLibrary(const std::filesystem::path& path,
                                const std::vector<TSegment>& segments) {
    return WriteFileAtomically(path, std::as_bytes(std::span(segments)));
}
