#include "files/exports.h"
#include "files/legacy_sequence.h"
#include "files/sequence_set.h"
#include "files/unified_data.h"
#include "support/file_contents.h"
#include "support/grid_sequence.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <functional>
#include <gtest/gtest.h>

// A grid leaves the program in every exchange format and comes back through
// the import and a saved set with every electrode where it was laid, Y and Z
// included, and every reading on the same electrodes.

namespace {

namespace fs = std::filesystem;

struct TPlace {
    int Number;
    float X, Y, Z;
    bool operator==(const TPlace&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TPlace& p) {
    return out << p.Number << " at (" << p.X << ", " << p.Y << ", " << p.Z << ")";
}

std::vector<TPlace> Places(const TSequence& s) {
    std::vector<TPlace> places;
    for (int n = 1; n <= kMaxElectrodeNumber; ++n)
        if (const TElectrode& e = s.Electrodes[n]; e.IsListed())
            places.push_back({n, e.X, e.Y, e.Z});
    return places;
}

std::vector<std::array<int, 4>> Readings(const TSequence& s) {
    std::vector<std::array<int, 4>> readings;
    for (int i = 0; i < s.NbQuadripole; ++i) {
        const TQuadripole& q = s.Quadripoles[i];
        readings.push_back({q.A, q.B, q.M, q.N});
    }
    return readings;
}

// A snake grid of three lines with a ground that is not flat: every
// coordinate differs from a plain line's, and each is written exactly with
// two decimals.
std::unique_ptr<TSequence> HillyGrid() {
    auto s = grid_fixture::MakeGrid("Grid");
    for (int n = 1; n <= kMaxElectrodeNumber; ++n)
        if (s->Electrodes[n].IsListed()) s->Electrodes[n].Z = 0.25f * float(n % 4) - 0.5f;
    return s;
}

fs::path LegacyTemplate(const fs::path& file) {
    std::string header(kLegacyHeaderSize, '\0');
    header.replace(0, 12, "_DOC_Ordanix");
    WriteText(file, header);
    return file;
}

// Writes the sequence in one format into the folder and names the file to
// import back.
using TWrite = std::function<fs::path(const TSequence&, const fs::path&)>;

TWrite Spreadsheet(std::string separator) {
    return [separator](const TSequence& s, const fs::path& folder) {
        EXPECT_TRUE(ExportSpreadsheet(s, folder, "Grid", separator));
        return folder / "Grid.txt";
    };
}

// The processing package's pair of files, its two sections joined into one
// text sequence file (the importer takes them in either order).
fs::path Dexlan(const TSequence& s, const fs::path& folder) {
    EXPECT_TRUE(ExportDexlan(s, folder, "Grid"));
    WriteText(folder / "Grid.txt",
              ReadText(folder / "Grid_Coor.txt") + ReadText(folder / "Grid_Quad.txt"));
    return folder / "Grid.txt";
}

fs::path Legacy(const TSequence& s, const fs::path& folder) {
    const fs::path file = LegacyTemplate(folder / "Grid.seq");
    EXPECT_TRUE(ExportLegacy({&s}, file));
    return file;
}

fs::path Unified(const TSequence& s, const fs::path& folder) {
    EXPECT_TRUE(WriteUnifiedData(s, folder / "Grid.ohm"));
    return folder / "Grid.ohm";
}

TEST(GridExchange, EveryFormatBringsBackTheCoordinatesAndTheReadings) {
    const struct {
        const char* format;
        TWrite write;
    } cases[] = {
        {"spreadsheet, comma", Spreadsheet(",")},
        {"spreadsheet, space", Spreadsheet(" ")},
        {"spreadsheet, tab", Spreadsheet("\t")},
        {"dexlan", Dexlan},
        {"legacy", Legacy},
        {"unified data", Unified},
    };
    const auto grid = HillyGrid();
    ASSERT_GT(CountGridReadings(*grid).Between, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const TTempFolder folder;
        const fs::path file = c.write(*grid, folder.Path());
        TScriptedMessages messages;
        TSequenceSet imported;
        ASSERT_TRUE(ImportSequenceFile(imported, file, messages));
        ASSERT_EQ(imported.Count(), 1);
        ASSERT_EQ(SaveSetAs(imported, folder / "set", messages), TSaveAsOutcome::Saved);
        TSequenceSet opened;
        ASSERT_TRUE(OpenSet(opened, folder / "set", messages));
        ASSERT_EQ(opened.Count(), 1);

        const TSequence& back = opened.At(0);
        EXPECT_EQ(Places(back), Places(*grid));
        EXPECT_EQ(Readings(back), Readings(*grid));
        EXPECT_TRUE(messages.shown.empty()) << messages.Texts().front();
    }
}

} // namespace
