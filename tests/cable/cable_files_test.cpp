/*
 * Checks that cable set files and segment libraries are written and read as exact byte images. A
 * cable set file is 1444 bytes: four leading bytes, 32 segment records of 44 bytes, then a 32-byte
 * name at offset 1412 (4 + 32 × 44). The expected images are built byte by byte with little-endian
 * helpers, so they are compared against the layout itself. Each test gets its own empty temporary
 * folder, which lets a test confirm that a write leaves nothing but the target behind. Reads of
 * damaged images must fail with an error naming the path and the reason, and must leave the object
 * being read into untouched.
 */
#include "cable/cable_files.h"
#include "common/file_io.h"
#include "support/file_contents.h"
#include "support/segments.h"

#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// Little-endian writer, independent of the record structs, so that the tests
// check the file layout and not the struct against itself.
void PutText(Bytes& image, std::size_t offset, const std::string& text) {
    // Copies only the characters, with no terminator, so the name ends only because the image was
    // zero-filled beforehand; the text must fit within the image from offset onward.
    std::memcpy(image.data() + offset, text.data(), text.size());
}
void PutInt16(Bytes& image, std::size_t offset, int value) {
    // Low byte first; a negative value goes in as two's complement, so -3 is written as FD FF.
    image[offset] = static_cast<unsigned char>(value & 0xFF);
    image[offset + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}
void PutFloat(Bytes& image, std::size_t offset, float value) {
    // The float's bits are copied into an integer with memcpy rather than through a pointer cast,
    // then written low byte first like PutInt16.
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i)
        image[offset + i] = static_cast<unsigned char>(bits >> (8 * i));
}

// One 44-byte segment record: name in bytes 0 to 31, first node at 32, last node at 34, spacing at
// 36, reversible flag at 40. Bytes 42 and 43 stay zero.
Bytes SegmentImage(const std::string& name, int first, int last, float spacing, int reversible) {
    Bytes image(44, 0);
    PutText(image, 0, name);
    PutInt16(image, 32, first);
    PutInt16(image, 34, last);
    PutFloat(image, 36, spacing);
    PutInt16(image, 40, reversible);
    return image;
}

// Compares raw memory, padding included, so it passes only if every unused byte also matches.
bool SameBytes(const void* a, const void* b, std::size_t size) {
    return std::memcmp(a, b, size) == 0;
}

class CableFilesTest : public ::testing::Test {
protected:
    // Each test gets a folder named after its suite and test. Any leftovers from an earlier run
    // are removed first, so FolderEntries sees only what this test created.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::path(::testing::TempDir()) /
                  (std::string("cable_files_") + info->test_suite_name() + "_" + info->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Lists only the folder's direct entries, in no fixed order; the tests compare it only against
    // an empty list or a single path.
    std::vector<fs::path> FolderEntries() const {
        std::vector<fs::path> entries;
        for (const auto& entry : fs::directory_iterator(folder_))
            entries.push_back(entry.path());
        return entries;
    }

    // Nodes 1 to 24, and a reversible segment over nodes 25 to 48. It is built on the heap and
    // copied with make_unique, as the other whole-cable copies are.
    std::unique_ptr<TCable> TwoSegmentCable() const {
        auto cable = std::make_unique<TCable>("Profile");
        cable->Append(MakeSegment("North", 1, 24, 5, false));
        cable->Append(MakeSegment("South", 25, 48, 2.5f, true));
        return cable;
    }

    fs::path folder_;
};

TEST_F(CableFilesTest, CableFileIsThe1444ByteImage) {
    auto cable = TwoSegmentCable();
    const fs::path path = folder_ / "Profile.cbl";

    // The streamed message calls WriteCableFile a second time, but only when the first call has
    // already failed, to show its error.
    ASSERT_TRUE(WriteCableFile(path, *cable)) << WriteCableFile(path, *cable).Error();

    // Slots 0 and 1 start at 4 and 48. Slots 2 to 31 are cleared records holding only "NoName".
    // The cable name starts at 1412, and everything else stays zero.
    Bytes expected(1444, 0);
    const Bytes north = SegmentImage("North", 1, 24, 5, 0);
    const Bytes south = SegmentImage("South", 25, 48, 2.5f, 1);
    std::copy(north.begin(), north.end(), expected.begin() + 4);
    std::copy(south.begin(), south.end(), expected.begin() + 4 + 44);
    for (int slot = 2; slot < 32; ++slot)
        PutText(expected, 4 + 44 * slot, "NoName");
    PutText(expected, 1412, "Profile");
    EXPECT_EQ(ReadAll(path), expected);
}

TEST_F(CableFilesTest, CableFileRoundTripsEveryByte) {
    auto written = TwoSegmentCable();
    // 31 characters is the longest name that keeps its terminator. A spacing of 0.1f has no short
    // binary form, so its bits have to survive the trip exactly.
    written->SetName(std::string(31, 'n'));
    written->Segments[1].NodeSpacing = 0.1f;
    const fs::path path = folder_ / "Round.cbl";
    ASSERT_TRUE(WriteCableFile(path, *written));

    // The read starts from a cable with a different name, so a read that skipped the name bytes
    // would make the comparison fail.
    auto read = std::make_unique<TCable>("Other");
    ASSERT_TRUE(ReadCableFile(path, *read));
    EXPECT_TRUE(SameBytes(read.get(), written.get(), sizeof(TCable)));
    EXPECT_EQ(read->LowestNode(), 1);
    EXPECT_EQ(read->HighestNode(), 48);
}

TEST_F(CableFilesTest, HandMadeImageReadsIntoTheRightFields) {
    // Only slot 0 is filled. Slots 1 to 31 stay all zero, so their nodes are 0 and they count as
    // empty; that is why UsedSegmentCount is 1.
    Bytes image(1444, 0);
    const Bytes segment = SegmentImage("Seg", 11, 20, 1.5f, 1);
    std::copy(segment.begin(), segment.end(), image.begin() + 4);
    PutText(image, 1412, "Hand");
    const fs::path path = folder_ / "Hand.cbl";
    WriteAll(path, image);

    TCable cable;
    ASSERT_TRUE(ReadCableFile(path, cable));
    EXPECT_EQ(cable.Name(), "Hand");
    EXPECT_EQ(cable.Segments[0].Name(), "Seg");
    EXPECT_EQ(cable.Segments[0].FirstNode, 11);
    EXPECT_EQ(cable.Segments[0].LastNode, 20);
    EXPECT_EQ(cable.Segments[0].NodeSpacing, 1.5f);
    EXPECT_EQ(cable.Segments[0].Reversible, 1);
    EXPECT_EQ(cable.UsedSegmentCount(), 1);
}

// A good cable set image with one thing wrong, and the reason given.
struct TBadCableCase {
    // Used as the generated test's name suffix.
    const char* name;
    // Changes a good image in one place.
    std::function<void(Bytes&)> damage;
    // The text expected inside the parentheses of the error message.
    std::string reason;
};

// Slot 0 holds nodes 1 to 24 (flag 0). Slot 1 holds 24 × 1 + 1 = 25 to 48 (flag 1). Slots 2 to 31
// are cleared "NoName" records with zero nodes.
Bytes GoodCableImage() {
    Bytes image(1444, 0);
    for (int slot = 0; slot < 32; ++slot) {
        const Bytes segment = slot < 2 ? SegmentImage("S" + std::to_string(slot), 24 * slot + 1,
                                                      24 * slot + 24, 5, slot)
                                       : SegmentImage("NoName", 0, 0, 0, 0);
        std::copy(segment.begin(), segment.end(), image.begin() + 4 + 44 * slot);
    }
    PutText(image, 1412, "Good");
    return image;
}

class BadCableFileTest : public CableFilesTest,
                         public ::testing::WithParamInterface<TBadCableCase> {};

TEST_P(BadCableFileTest, IsRefusedAndTheCableKept) {
    Bytes image = GoodCableImage();
    GetParam().damage(image);
    const fs::path path = folder_ / "Bad.cbl";
    WriteAll(path, image);
    auto cable = TwoSegmentCable();
    // Taken before the read, so the byte comparison below proves a refused file changes nothing in
    // the cable.
    const auto before = std::make_unique<TCable>(*cable);

    const TFileStatus status = ReadCableFile(path, *cable);

    ASSERT_FALSE(status);
    EXPECT_EQ(status.Error(), path.string() + ": not a cable set file (" + GetParam().reason + ")");
    EXPECT_TRUE(SameBytes(cable.get(), before.get(), sizeof(TCable)));
}

// Segments are numbered from 1 in the messages. 4 + 44 + 34 = 82 is slot 1's last node ("segment
// 2"). 4 + 32 = 36 is slot 0's first node, so writing 30 there puts it above that slot's last node
// of 24. "Longer" appends 100 bytes of 0xEE.
INSTANTIATE_TEST_SUITE_P(
    Images, BadCableFileTest,
    ::testing::Values(
        TBadCableCase{"Empty", [](Bytes& b) { b.clear(); }, "an empty file"},
        TBadCableCase{"Short", [](Bytes& b) { b.resize(48); }, "48 bytes instead of 1444 bytes"},
        TBadCableCase{"Longer", [](Bytes& b) { b.resize(1544, 0xEE); },
                      "longer than the 1444 bytes of one"},
        TBadCableCase{"NameWithoutEnd", [](Bytes& b) { PutText(b, 1412, std::string(32, 'n')); },
                      "the cable set's name does not end within 32 bytes"},
        TBadCableCase{"SegmentNameWithoutEnd",
                      [](Bytes& b) { PutText(b, 4 + 44, std::string(32, 's')); },
                      "segment 2: its name does not end within 32 bytes"},
        TBadCableCase{"NodeAboveTheEditorsLimit", [](Bytes& b) { PutInt16(b, 4 + 44 + 34, 4001); },
                      "segment 2: last node 4001 is outside 0 to 4000"},
        TBadCableCase{"NegativeNode", [](Bytes& b) { PutInt16(b, 4 + 32, -3); },
                      "segment 1: first node -3 is outside 0 to 4000"},
        TBadCableCase{"NodesReversed", [](Bytes& b) { PutInt16(b, 4 + 32, 30); },
                      "segment 1: last node 24 is below first node 30"}),
    [](const auto& info) { return info.param.name; });

// Unused slots and the editor's largest node number still read.
TEST_F(CableFilesTest, ValuesWithinTheLimitsRead) {
    // 4000, the upper limit, goes into slot 1's last node. Slot 5 gets first node 9 with last node
    // 0, and the read must still succeed, so HighestNode becomes 4000.
    Bytes image = GoodCableImage();
    PutInt16(image, 4 + 44 + 34, 4000);
    PutInt16(image, 4 + 44 * 5 + 32, 9); // first node of an empty slot (last node 0)
    const fs::path path = folder_ / "Edge.cbl";
    WriteAll(path, image);
    TCable cable;
    const TFileStatus status = ReadCableFile(path, cable);
    ASSERT_TRUE(status) << status.Error();
    EXPECT_EQ(cable.HighestNode(), 4000);
}

TEST_F(CableFilesTest, MissingCableFileFailsNamingItAndLeavesTheCable) {
    const fs::path path = folder_ / "Absent.cbl";
    auto cable = TwoSegmentCable();
    // Copied before the failing read, so the byte comparison below shows the cable was not
    // touched.
    auto before = std::make_unique<TCable>(*cable);

    TFileStatus status = ReadCableFile(path, *cable);

    EXPECT_FALSE(status);
    EXPECT_NE(status.Error().find(path.string()), std::string::npos) << status.Error();
    EXPECT_TRUE(SameBytes(cable.get(), before.get(), sizeof(TCable)));
}

TEST_F(CableFilesTest, WriteReplacesAnOlderLongerFileWhole) {
    const fs::path path = folder_ / "Profile.cbl";
    // An older, larger file of 5000 bytes must end up exactly 1444 bytes. A write that overwrote
    // it in place without truncating would leave its tail behind.
    WriteAll(path, Bytes(5000, 0xAA));

    auto cable = TwoSegmentCable();
    ASSERT_TRUE(WriteCableFile(path, *cable));

    Bytes bytes = ReadAll(path);
    ASSERT_EQ(bytes.size(), 1444u);
    EXPECT_TRUE(SameBytes(bytes.data(), cable.get(), sizeof(TCable)));
    // A single entry means no temporary file was left beside the result.
    EXPECT_EQ(FolderEntries(), std::vector<fs::path>{path});
}

TEST_F(CableFilesTest, WriteIntoAMissingFolderFailsNamingThePath) {
    const fs::path path = folder_ / "missing" / "Profile.cbl";

    TFileStatus status = WriteCableFile(path, TCable());

    EXPECT_FALSE(status);
    EXPECT_NE(status.Error().find(path.string()), std::string::npos) << status.Error();
    // The write must not create the missing parent folder.
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
    EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(CableFilesTest, FailedRenameLeavesNoTemporaryFileBehind) {
    // The target is a non-empty folder: the temporary file can be written
    // beside it but not renamed over it.
    const fs::path path = folder_ / "Taken.cbl";
    fs::create_directory(path);
    WriteAll(path / "keep", Bytes{1});

    TFileStatus status = WriteCableFile(path, TCable());

    EXPECT_FALSE(status);
    EXPECT_NE(status.Error().find(path.string()), std::string::npos) << status.Error();
    // Only the folder remains: the temporary file written beside it was removed after the rename
    // failed.
    EXPECT_EQ(FolderEntries(), std::vector<fs::path>{path});
    EXPECT_TRUE(fs::is_directory(path));
}

// Unlike a cable set file, the library has no header and no name: it is just one 44-byte record
// per segment, and a default TSegment is written as a cleared "NoName" record.
TEST_F(CableFilesTest, SegmentLibraryIsABareConcatenationOfImages) {
    const std::vector<TSegment> segments = {
        MakeSegment("A", 1, 24, 5, false),
        MakeSegment("B", 25, 48, 2.5f, true),
        TSegment(),
    };
    const fs::path path = folder_ / kSegmentLibraryName;
    ASSERT_TRUE(WriteSegmentLibrary(path, segments));

    Bytes expected;
    for (const Bytes& image : {SegmentImage("A", 1, 24, 5, 0), SegmentImage("B", 25, 48, 2.5f, 1),
                               SegmentImage("NoName", 0, 0, 0, 0)})
        expected.insert(expected.end(), image.begin(), image.end());
    EXPECT_EQ(ReadAll(path), expected);

    // Starting with a stale entry shows that a read replaces the vector's contents rather than
    // appending to them.
    std::vector<TSegment> read = {MakeSegment("Stale", 7, 8, 1, false)};
    ASSERT_TRUE(ReadSegmentLibrary(path, read));
    ASSERT_EQ(read.size(), segments.size());
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_TRUE(SameBytes(&read[i], &segments[i], sizeof(TSegment))) << "record " << i;
}

TEST_F(CableFilesTest, EmptySegmentLibraryHoldsNoSegment) {
    const fs::path path = folder_ / kSegmentLibraryName;
    // A zero-byte library is valid and holds no segments.
    WriteAll(path, {});
    std::vector<TSegment> read = {MakeSegment("Stale", 7, 8, 1, false)};
    ASSERT_TRUE(ReadSegmentLibrary(path, read));
    EXPECT_TRUE(read.empty());
}

// 43 bytes holds no whole record. 2 × 44 + 1 = 89 leaves one byte over. The third case damages
// record index 2, reported as "segment 3". Extra bytes are filled with 0x5A.
TEST_F(CableFilesTest, DamagedSegmentLibraryIsRefusedWhole) {
    struct Case {
        int records;
        int extraBytes;
        int damagedRecord; // -1: none; else its last node becomes 5000
        std::string reason;
    } cases[] = {{0, 43, -1, "43 bytes, not a whole number of 44-byte segments"},
                 {2, 1, -1, "89 bytes, not a whole number of 44-byte segments"},
                 {3, 0, 2, "segment 3: last node 5000 is outside 0 to 4000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Bytes bytes;
        for (int i = 0; i < c.records; ++i) {
            // Record i covers nodes 10i + 1 to 10i + 10, all within range, so only the damaged
            // field or the size can be the reason for refusal.
            Bytes image = SegmentImage("S" + std::to_string(i), 10 * i + 1, 10 * i + 10, 1, 0);
            if (i == c.damagedRecord) PutInt16(image, 34, 5000);
            bytes.insert(bytes.end(), image.begin(), image.end());
        }
        bytes.resize(bytes.size() + c.extraBytes, 0x5A);
        const fs::path path = folder_ / kSegmentLibraryName;
        WriteAll(path, bytes);

        // The vector still holding "Kept" afterwards shows that a refused library is never partly
        // loaded.
        std::vector<TSegment> read = {MakeSegment("Kept", 7, 8, 1, false)};
        const TFileStatus status = ReadSegmentLibrary(path, read);
        ASSERT_FALSE(status);
        EXPECT_EQ(status.Error(), path.string() + ": not a segment library (" + c.reason + ")");
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].Name(), "Kept");
    }
}

TEST_F(CableFilesTest, MissingSegmentLibraryFailsNamingIt) {
    const fs::path path = folder_ / kSegmentLibraryName;
    std::vector<TSegment> read;
    TFileStatus status = ReadSegmentLibrary(path, read);
    EXPECT_FALSE(status);
    EXPECT_NE(status.Error().find(path.string()), std::string::npos) << status.Error();
}

TEST_F(CableFilesTest, WriteFailingHalfwayLeavesTheOldFileWhole) {
    const fs::path path = folder_ / kSegmentLibraryName;
    // The old library is one 44-byte record; the new one is three records, 132 bytes, which is
    // past the 50-byte limit set below.
    ASSERT_TRUE(WriteSegmentLibrary(path, {MakeSegment("Old", 1, 5, 1, false)}));
    const Bytes old = ReadAll(path);
    const std::vector<TSegment> longer(3, MakeSegment("New", 1, 9, 1, false));

    // A file size limit below the new library's size makes the write stop
    // part way, as a full disk would; it holds for every user.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. Ignoring it
    // makes the write call fail instead.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 50;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    TFileStatus status = WriteSegmentLibrary(path, longer);
    // The limit and handler are restored straight after the write, before the checks and the
    // fixture's cleanup touch any files.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(status);
    EXPECT_NE(status.Error().find(path.string()), std::string::npos) << status.Error();
    // The old bytes are intact and no temporary file remains, so the failed write never reached
    // the target.
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(FolderEntries(), std::vector<fs::path>{path});
}

} // namespace
