#include "cable/cable_files.h"
#include "cli.h"
#include "cli_args.h"
#include "cli_messages.h"
#include "common/display_text.h"
#include "common/numbers.h"
#include "model/generation.h"
#include "model/texts.h"
#include "report.h"
#include "sequence_source.h"

#include <ostream>

namespace {

constexpr const char* kInfoHelp = R"(Usage: ordanix-cli info PATH

Describes a sequence file (.sqx, .txt, .seq, .ohm, .shm), a set folder (each of
its sequences) or a cable set file (.cbl): name, array, spacings, levels,
electrode and quadripole counts.
)";

// Selected levels as ranges: 1-6,8
std::string LevelRanges(uint32_t mask) {
    std::string text;
    for (int level = 1; level <= kMaxLevels; ++level) {
        if (!((mask >> (level - 1)) & 1u)) continue;
        int last = level;
        while (last < kMaxLevels && ((mask >> last) & 1u))
            ++last;
        if (!text.empty()) text += ",";
        text += std::to_string(level) + (last > level ? "-" + std::to_string(last) : "");
        level = last;
    }
    return text.empty() ? "none" : text;
}

void DescribeSequence(const TSequence& s, std::ostream& out) {
    out << DisplayText(s.Title()) << "\n";
    out << "  array:       " << ArrayTypeText(s) << "\n";
    out << "  spacing:     a = " << ShortestDecimal(s.Spacing[0]);
    for (int i = 1; i < kLengths; ++i)
        if (s.Spacing[i] != 0) out << ", D" << i + 1 << " = " << ShortestDecimal(s.Spacing[i]);
    out << "\n  levels:      ";
    for (int i = 0; i < std::max(1, LengthsInUse(s)); ++i)
        out << (i ? " / " : "") << LevelRanges(s.LevelMask[i]);
    out << "\n  electrodes:  " << s.NbElectrode << " (first " << s.FirstElectrode << ", last "
        << s.LastElectrode << ")\n";
    out << "  quadripoles: " << s.NbQuadripole << "\n";
    out << "  cable set:   " << DisplayText(s.Cable.Name()) << " ("
        << CountOf(s.Cable.UsedSegmentCount(), "segment") << ")\n";
}

void DescribeCable(const TCable& cable, std::ostream& out) {
    out << DisplayText(cable.Name()) << "\n";
    for (const TSegment& segment : cable.Segments)
        if (!segment.IsEmpty())
            out << "  " << DisplayText(segment.Name()) << ": nodes " << segment.FirstNode << "-"
                << segment.LastNode << ", spacing " << ShortestDecimal(segment.NodeSpacing)
                << (segment.Reversible ? ", reversible" : "") << "\n";
}

void Describe(const std::filesystem::path& path, std::ostream& out, std::ostream& err) {
    if (path.extension() == kCableExtension) {
        TCable cable;
        if (TFileStatus status = ReadCableFile(path, cable); !status)
            throw TUsageError(status.Error());
        DescribeCable(cable, out);
        return;
    }
    TCliMessages messages(err, "info");
    const TSequenceSet set = LoadSequences(path, messages);
    for (int i = 0; i < set.Count(); ++i)
        DescribeSequence(set.At(i), out);
}

} // namespace

int RunInfoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        std::vector<std::string> paths;
        if (!ScanArguments(args, {}, "info", paths)) {
            out << kInfoHelp;
            return kExitOk;
        }
        if (paths.size() != 1) throw TUsageError("give one PATH (see 'ordanix-cli info --help')");
        Describe(paths.front(), out, err);
        return kExitOk;
    } catch (const TAlreadyShown&) {
        return kExitUsage;
    } catch (const TUsageError& e) {
        err << "ordanix-cli info: " << e.what() << "\n";
        return kExitUsage;
    }
}
