/*
 * Checks, reads and writes a sequence record kept on disk as its byte image. SequenceImageProblem
 * returns the first problem as text, or an empty string. It checks the name, the cable set, the
 * counts, the list codes and then the table entries. ReadSequenceFile hands it to ReadRecordImage
 * as the check for what was read. WriteSequenceFile writes BytesOf(s) atomically and does not run
 * the check.
 */
#include "sequence_file.h"

#include "cable/cable_files.h"
#include "common/file_io.h"
#include "common/fixed_text.h"
#include "common/record_image.h"

namespace {

constexpr int kHighestArrayCode = 9;
constexpr int kVmnRanges = 12;
// Valid kinds run from 0 to ekSkipped.
constexpr int kElectrodeKinds = ekSkipped + 1;
// A cable set holds at most 32 segments of 4000 nodes.
constexpr int kMaxCableNodes = kMaxSegments * kMaxNodeNumber;

std::string Outside(const char* what, int value, int low, int high) {
    // Outside("electrode", 2500, 0, 1999) gives "electrode 2500 is outside 0 to 1999".
    return what + (" " + std::to_string(value)) + " is outside " + std::to_string(low) + " to " +
           std::to_string(high);
}

bool Within(int value, int low, int high) {
    return value >= low && value <= high;
}

std::string QuadripoleProblem(const TQuadripole& q) {
    // 0 passes, as the remote electrode's number.
    for (int electrode : {q.A, q.B, q.M, q.N})
        if (!Within(electrode, 0, kMaxElectrodeNumber))
            return Outside("electrode", electrode, 0, kMaxElectrodeNumber);
    if (!Within(q.SpacingIndex, 0, kLengths - 1))
        return Outside("length index", q.SpacingIndex, 0, kLengths - 1);
    // Level 0 passes here, though imported quadripoles get 1 to kMaxLevels.
    if (!Within(q.Level, 0, kMaxLevels)) return Outside("level", q.Level, 0, kMaxLevels);
    return "";
}

std::string CountProblem(const TSequence& s) {
    if (!Within(s.NbQuadripole, 0, kMaxQuadripoles))
        return Outside("quadripole count", s.NbQuadripole, 0, kMaxQuadripoles);
    if (!Within(s.NbElectrode, 0, kMaxCableNodes))
        return Outside("electrode count", s.NbElectrode, 0, kMaxCableNodes);
    // The first and last electrode are held to kMaxNodeNumber, not to kMaxElectrodeNumber.
    if (!Within(s.FirstElectrode, 0, kMaxNodeNumber))
        return Outside("first electrode", s.FirstElectrode, 0, kMaxNodeNumber);
    if (!Within(s.LastElectrode, 0, kMaxNodeNumber))
        return Outside("last electrode", s.LastElectrode, 0, kMaxNodeNumber);
    return "";
}

std::string ListProblem(const TSequence& s) {
    if (!Within(s.ArrayType, 0, kHighestArrayCode))
        return Outside("array type code", s.ArrayType, 0, kHighestArrayCode);
    if (!Within(s.VmnRange, 0, kVmnRanges - 1))
        return Outside("Vmn/Vab request", s.VmnRange, 0, kVmnRanges - 1);
    return "";
}

std::string TableProblem(const TSequence& s) {
    // Every slot is checked, including those no quadripole uses.
    for (int n = 0; n < kElectrodeSlots; ++n)
        if (!Within(s.Electrodes[n].Kind, 0, kElectrodeKinds - 1))
            return "electrode " + std::to_string(n) + ": " +
                   Outside("kind", s.Electrodes[n].Kind, 0, kElectrodeKinds - 1);
    // Only the first NbQuadripole entries are checked; entries beyond it are not.
    for (int i = 0; i < s.NbQuadripole; ++i)
        if (std::string problem = QuadripoleProblem(s.Quadripoles[i]); !problem.empty())
            return "quadripole " + std::to_string(i + 1) + ": " + problem;
    return "";
}

} // namespace

std::string SequenceImageProblem(const TSequence& s) {
    if (!HasTextEnd(s.Name)) return "the name does not end within 32 bytes";
    if (std::string problem = CableProblem(s.Cable); !problem.empty())
        return "cable set: " + problem;
    // The table checks trust the counts, so those come first.
    for (auto check : {CountProblem, ListProblem, TableProblem})
        if (std::string problem = check(s); !problem.empty()) return problem;
    return "";
}

TFileStatus ReadSequenceFile(const std::filesystem::path& path, TSequence& s) {
    return ReadRecordImage(path, s, "sequence image", SequenceImageProblem);
}

TFileStatus WriteSequenceFile(const std::filesystem::path& path, const TSequence& s) {
    return WriteFileAtomically(path, BytesOf(s));
}
