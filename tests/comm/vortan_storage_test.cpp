/*
 * Checks the fixed-size stored image that a single-channel upload keeps. FillStored writes a
 * sequence into a TVortanStorage at fixed offsets, and SameAsStored says which changes make a
 * different image. StoredImageName and StoredImageMessage build its file name and notice.
 * FindOrStoreImage reuses the number of an identical image in the folder or else writes one under
 * the next number, and DiscardNewImage removes only an image made by that call. Profile12 supplies
 * the reference sequence for all of them.
 */
#include "comm/vortan_storage.h"
#include "files/export_test_support.h"
#include "support/temp_folder.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using export_test::AddQuadripole;
using export_test::MakeLine;

// PROFILE12: 48 electrodes 5 m apart (electrode 3 skipped), 601 quadripoles.
std::unique_ptr<TSequence> Profile12() {
    // Electrode 3 is skipped but given Z 1.25, so the comparison cases can show that a skipped
    // electrode's Z still counts.
    auto s = MakeLine("PROFILE12", 1, 48, 5.0f);
    s->Electrodes[3].Kind = ekSkipped;
    s->Electrodes[3].Z = 1.25f;
    // i % 40 keeps A to N within 1..43, all inside the 48-electrode line.
    for (int i = 0; i < 601; ++i)
        AddQuadripole(*s, 1 + i % 40, 4 + i % 40, 2 + i % 40, 3 + i % 40);
    return s;
}

std::vector<uint8_t> Slice(const TVortanStorage& image, std::size_t offset, std::size_t size) {
    return {image.begin() + offset, image.begin() + offset + size};
}

// The raw bytes of a record as it sits in memory, padding included, so the image must hold each
// record in its exact memory form.
template <typename Record> std::vector<uint8_t> BytesOfRecord(const Record& record) {
    std::vector<uint8_t> bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

// Little-endian bytes of a 32-bit value, the order the image fields are checked in.
std::vector<uint8_t> Le32(uint32_t value) {
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

// ------------------------------------------------------------------- layout

TEST(FillStoredTest, EveryFieldAtItsOffsetOverWhateverTheImageHeld) {
    auto s = Profile12();
    s->Area = 1.5f;
    s->Line = -2.0f;
    s->QMax = 7;
    s->StackMin = 3;
    s->StackMax = 0x10006;
    s->Time = 500;
    s->Mode = 1;
    s->ModePadding[0] = 0x55; // not part of the image
    s->VmnRange = 11;
    s->ArrayType = atWenner;
    auto image = std::make_unique<TVortanStorage>();
    // The image is pre-filled with 0xAB, so any field FillStored fails to write keeps 0xAB and
    // fails its check.
    image->fill(0xAB);
    FillStored(*image, *s);

    std::vector<uint8_t> name(32, 0);
    std::memcpy(name.data(), "PROFILE12", 9);
    EXPECT_EQ(Slice(*image, 0, 32), name);
    // The name takes bytes 0–31 and nine 4-byte settings fill 32 to 67. The electrode count sits
    // at 68, followed by 255 electrode records of 16 bytes from 72 (72 + 255 × 16 = 4152). The
    // quadripole count is at 4152, with 12-byte quadripoles from 4156. 0x3FC00000 and 0xC0000000
    // are the IEEE float bits of 1.5 and −2.0. Mode is one byte followed by three zeros.
    const struct {
        std::size_t offset;
        std::vector<uint8_t> bytes;
    } fields[] = {
        {32, Le32(0x3FC00000)},
        {36, Le32(0xC0000000)},
        {40, Le32(7)},
        {44, Le32(3)},
        {48, Le32(0x10006)},
        {52, Le32(500)},
        {56, {1, 0, 0, 0}},
        {60, Le32(11)},
        {64, Le32(atWenner)},
        {68, Le32(48)},
        {72, BytesOfRecord(s->Electrodes[0])},
        {72 + 3 * 16, BytesOfRecord(s->Electrodes[3])},
        {72 + 254 * 16, BytesOfRecord(s->Electrodes[254])},
        {4152, Le32(601)},
        {4156, BytesOfRecord(s->Quadripoles[0])},
        {4156 + 600 * 12, BytesOfRecord(s->Quadripoles[600])},
        // entries beyond the count go as the table holds them
        {4156 + 1499 * 12, BytesOfRecord(TQuadripole::Cleared())},
    };
    for (const auto& f : fields)
        EXPECT_EQ(Slice(*image, f.offset, f.bytes.size()), f.bytes) << "offset " << f.offset;
}

TEST(FillStoredTest, TheNameKeepsItsTerminator) {
    auto s = Profile12();
    std::memset(s->Name, 'x', sizeof s->Name); // a field read without a NUL
    s->Name[0] = 'Y';
    auto image = std::make_unique<TVortanStorage>();
    FillStored(*image, *s);
    // Only the first 31 characters are copied and byte 31 is set to 0, so "Y" plus 30 'x' reads
    // back as a terminated string.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image->data())),
              "Y" + std::string(30, 'x'));
    EXPECT_EQ((*image)[31], 0);
}

// ------------------------------------------------------------- comparison

TEST(SameAsStoredTest, WhatMakesADifferentImage) {
    using TChange = std::function<void(TSequence&)>;
    // Settings, an active electrode turned cable or remote, electrode 255, a quadripole's reserved
    // word and entries past the count keep the image the same. The name (case included), array
    // type, counts, active coordinates and numbers, a skipped electrode's Z, a cable node turned
    // active, and quadripole electrodes, level and length all make it differ.
    const struct {
        const char* change;
        TChange apply;
        bool same;
    } cases[] = {
        {"nothing", [](TSequence&) {}, true},
        {"settings",
         [](TSequence& s) {
             s.Area = 9;
             s.Line = 9;
             s.Time = 250;
             s.QMax = 9;
             s.StackMin = 9;
             s.StackMax = 9;
             s.Mode = 1;
             s.VmnRange = 9;
             s.Spacing[0] = 9;
         },
         true},
        {"name", [](TSequence& s) { s.SetTitle("PROFILE13"); }, false},
        {"name case", [](TSequence& s) { s.SetTitle("profile12"); }, false},
        {"array type", [](TSequence& s) { s.ArrayType = atWenner; }, false},
        {"electrode count", [](TSequence& s) { s.NbElectrode = 47; }, false},
        {"quadripole count", [](TSequence& s) { s.NbQuadripole = 600; }, false},
        {"active X", [](TSequence& s) { s.Electrodes[2].X += 0.5f; }, false},
        {"active Y", [](TSequence& s) { s.Electrodes[2].Y = 1; }, false},
        {"skipped Z", [](TSequence& s) { s.Electrodes[3].Z = 0; }, false},
        {"active number", [](TSequence& s) { s.Electrodes[2].Number = 7; }, false},
        {"cable node becomes active",
         [](TSequence& s) {
             s.Electrodes[100] = {ekActive, 100, 0, 0, 0};
         },
         false},
        {"active becomes cable node", [](TSequence& s) { s.Electrodes[2].Kind = ekOnCable; }, true},
        {"active becomes remote", [](TSequence& s) { s.Electrodes[2].Kind = ekRemote; }, true},
        {"electrode 255, not stored",
         [](TSequence& s) {
             s.Electrodes[255] = {ekActive, 255, 1, 1, 1};
         },
         true},
        {"quadripole electrode", [](TSequence& s) { s.Quadripoles[600].N = 44; }, false},
        {"quadripole level", [](TSequence& s) { s.Quadripoles[0].Level = 2; }, false},
        {"quadripole length", [](TSequence& s) { s.Quadripoles[0].SpacingIndex = 1; }, false},
        {"quadripole reserved word", [](TSequence& s) { s.Quadripoles[0].Reserved = 5; }, true},
        {"beyond the count", [](TSequence& s) { s.Quadripoles[601].A = 9; }, true},
    };
    // One image is refilled from a fresh Profile12 for each case, so no case carries over into the
    // next.
    auto image = std::make_unique<TVortanStorage>();
    for (const auto& c : cases) {
        auto s = Profile12();
        FillStored(*image, *s);
        c.apply(*s);
        EXPECT_EQ(SameAsStored(*image, *s), c.same) << c.change;
    }
}

TEST(SameAsStoredTest, ACountBeyondTheImageComparesOnlyWhatItHolds) {
    auto s = Profile12();
    // Counts of 16000 and INT32_MAX both go beyond the image's table, yet still compare equal to
    // the image filled from them.
    s->NbQuadripole = 16000;
    auto image = std::make_unique<TVortanStorage>();
    FillStored(*image, *s);
    s->Quadripoles[1500].A = 9; // not in the image
    EXPECT_TRUE(SameAsStored(*image, *s));
    s->NbQuadripole = INT32_MAX;
    FillStored(*image, *s);
    EXPECT_TRUE(SameAsStored(*image, *s));
}

// ------------------------------------------------------------------ names

TEST(StoredImageNameTest, TitleCountsAndNumberKeptInsideTheFolder) {
    // Worked case: "../../etc" is cut to its first 8 characters, "../../et". Slashes and
    // backslashes become '_', and a leading dot gets an '_' in front, giving "_.._.._et". Then
    // come _E, the electrode count, _Q, the quadripole count, _# and the number, ending in .ele.
    const struct {
        std::string title;
        int nbElectrode, nbQuadripole, number;
        const char* expected;
    } cases[] = {
        {"PROFILE12", 48, 601, 1, "PROFILE1_E48_Q601_#1.ele"},
        {"L1", 24, 120, 1, "L1_E24_Q120_#1.ele"},
        {"L1", 24, 120, 12, "L1_E24_Q120_#12.ele"},
        {"P.1.x", 8, 0, 3, "P.1.x_E8_Q0_#3.ele"},
        {"a/b\\c", 4, 1, 1, "a_b_c_E4_Q1_#1.ele"},
        {"../../etc", 4, 1, 1, "_.._.._et_E4_Q1_#1.ele"}, // never a hidden file
        {"..", 4, 1, 1, "_.._E4_Q1_#1.ele"},
        {"", 0, 0, 1, "_E0_Q0_#1.ele"},
    };
    for (const auto& c : cases) {
        auto s = MakeLine(c.title, 1, 4, 5.0f);
        s->NbElectrode = c.nbElectrode;
        s->NbQuadripole = c.nbQuadripole;
        const std::string name = StoredImageName(*s, c.number);
        EXPECT_EQ(name, c.expected) << c.title;
        // The name must have no directory part, so the file stays inside the folder.
        EXPECT_EQ(fs::path(name).filename().string(), name) << c.title;
    }
}

TEST(StoredImageMessageTest, QuotedPathThenTheRequiredFileText) {
    EXPECT_EQ(StoredImageMessage("/data/Vortan/L1_E24_Q120_#1.ele"),
              "\" /data/Vortan/L1_E24_Q120_#1.ele \"  File required for downloading to INVREX "
              "software");
}

// ------------------------------------------------------- finding or storing

// The text of a regular file, empty for anything else.
std::string FileText(const fs::path& path) {
    return fs::is_regular_file(path) ? ReadText(path) : std::string();
}

// Each test gets a fresh temporary folder and Profile12. first and second are the names that
// numbers 1 and 2 take for it.
class FindOrStoreImageTest : public ::testing::Test {
protected:
    // The bytes FindOrStoreImage is expected to write for s.
    std::vector<uint8_t> StoredBytes(const TSequence& s) {
        auto image = std::make_unique<TVortanStorage>();
        FillStored(*image, s);
        return {image->begin(), image->end()};
    }

    std::vector<std::string> Files() const { return export_test::Entries(folder.Path()); }

    TTempFolder folder;
    std::unique_ptr<TSequence> s = Profile12();
    const std::string first = "PROFILE1_E48_Q601_#1.ele";
    const std::string second = "PROFILE1_E48_Q601_#2.ele";
};

TEST_F(FindOrStoreImageTest, TheFirstUploadStoresNumberOne) {
    const TStoredImage stored = FindOrStoreImage(folder.Path(), *s);
    EXPECT_EQ(stored.Number, 1);
    EXPECT_EQ(stored.Path, folder / first);
    EXPECT_EQ(Files(), std::vector<std::string>{first});
    EXPECT_EQ(ReadAll(stored.Path), StoredBytes(*s));
}

TEST_F(FindOrStoreImageTest, AnUnchangedSequenceReusesItsNumberAndLeavesTheFileAlone) {
    FindOrStoreImage(folder.Path(), *s);
    const std::vector<uint8_t> before = ReadAll(folder / first);
    // Area is a setting outside the comparison, so the stored image still matches.
    s->Area = 42; // not part of the comparison
    EXPECT_EQ(FindOrStoreImage(folder.Path(), *s).Number, 1);
    EXPECT_EQ(Files(), std::vector<std::string>{first});
    EXPECT_EQ(ReadAll(folder / first), before);
}

// An upload that failed removes the image it made, and only that one: an
// image found from an earlier upload belongs to a sequence the instrument
// holds.
TEST_F(FindOrStoreImageTest, OnlyAnImageMadeNowIsDiscarded) {
    const TStoredImage made = FindOrStoreImage(folder.Path(), *s);
    const TStoredImage found = FindOrStoreImage(folder.Path(), *s);
    EXPECT_TRUE(made.Created);
    EXPECT_FALSE(found.Created);

    // Discarding an image that was found, not made, returns "" and leaves the file; discarding the
    // one that was made removes it.
    EXPECT_EQ(DiscardNewImage(found), "");
    EXPECT_EQ(Files(), std::vector<std::string>{first});
    EXPECT_EQ(DiscardNewImage(made), "");
    EXPECT_TRUE(Files().empty());

    // What cannot be removed is named, with the reason.
    fs::create_directories(folder / first / "inside");
    EXPECT_EQ(DiscardNewImage(made),
              "Cannot remove \"" + (folder / first).string() + "\": Directory not empty");
}

TEST_F(FindOrStoreImageTest, AChangedSequenceTakesTheNextNumberAndTheOldOneKeepsItsOwn) {
    auto changed = Profile12();
    // A changed quadripole level is enough to make a different image.
    changed->Quadripoles[10].Level = 3;
    EXPECT_EQ(FindOrStoreImage(folder.Path(), *s).Number, 1);
    const TStoredImage next = FindOrStoreImage(folder.Path(), *changed);
    EXPECT_EQ(next.Number, 2);
    EXPECT_EQ(ReadAll(next.Path), StoredBytes(*changed));
    EXPECT_EQ(FindOrStoreImage(folder.Path(), *s).Number, 1);
    EXPECT_EQ(FindOrStoreImage(folder.Path(), *changed).Number, 2);
    EXPECT_EQ(Files(), (std::vector<std::string>{first, second}));
}

// Whatever non-image sits at the number-1 name, the new image goes to number 2 while the entry at
// 1 keeps its type and text.
TEST_F(FindOrStoreImageTest, WhatIsNotAStoredImageIsSkippedAndLeftAlone) {
    const struct {
        const char* description;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"a shorter file", [](const fs::path& p) { WriteText(p, "not an image"); }},
        {"an image with a byte more",
         [this](const fs::path& p) {
             auto bytes = StoredBytes(*s);
             bytes.push_back(0);
             WriteAll(p, bytes);
         }},
        {"an empty file", [](const fs::path& p) { WriteText(p, ""); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a dangling link", [](const fs::path& p) { fs::create_symlink("nowhere", p); }},
    };
    for (const auto& c : cases) {
        // Both names are cleared first, so each case starts from only what it makes.
        fs::remove_all(folder / first);
        fs::remove_all(folder / second);
        c.make(folder / first);
        // symlink_status sees a dangling link as a link instead of following it.
        const auto before = fs::symlink_status(folder / first).type();
        const std::string content = FileText(folder / first);
        EXPECT_EQ(FindOrStoreImage(folder.Path(), *s).Number, 2) << c.description;
        EXPECT_EQ(fs::symlink_status(folder / first).type(), before) << c.description;
        EXPECT_EQ(FileText(folder / first), content) << c.description;
        EXPECT_EQ(ReadAll(folder / second), StoredBytes(*s)) << c.description;
    }
}

TEST_F(FindOrStoreImageTest, AnotherSequencesImageUnderTheSameNameIsSkipped) {
    auto other = Profile12();
    other->Electrodes[5].X = 100;
    // Same title and counts, so the same file name, but different bytes: the file is skipped and
    // not overwritten.
    WriteAll(folder / first, StoredBytes(*other));
    EXPECT_EQ(FindOrStoreImage(folder.Path(), *s).Number, 2);
    EXPECT_EQ(ReadAll(folder / first), StoredBytes(*other));
}

TEST_F(FindOrStoreImageTest, AMissingFolderIsAnErrorNamingIt) {
    const fs::path missing = folder / "Vortan";
    try {
        FindOrStoreImage(missing, *s);
        FAIL() << "no error";
    } catch (const TStoredImageError& error) {
        EXPECT_NE(std::string(error.what()).find(missing.string()), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find("No such file or directory"), std::string::npos)
            << error.what();
    }
    // The missing folder is not created.
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(FindOrStoreImageTest, AFileInPlaceOfTheFolderIsAnError) {
    WriteText(folder / "Vortan", "");
    EXPECT_THROW(FindOrStoreImage(folder / "Vortan", *s), TStoredImageError);
}

TEST_F(FindOrStoreImageTest, UnreadableAndUnwritableFilesAreErrorsNamingTheFile) {
    // The superuser ignores permission bits, so these errors would not occur.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    WriteAll(folder / first, StoredBytes(*s));
    // A file with no permissions cannot be read for the comparison, and the error must name it.
    fs::permissions(folder / first, fs::perms::none);
    EXPECT_THROW(
        {
            try {
                FindOrStoreImage(folder.Path(), *s);
            } catch (const TStoredImageError& error) {
                EXPECT_NE(std::string(error.what()).find(first), std::string::npos);
                throw;
            }
        },
        TStoredImageError);
    fs::remove(folder / first);
    // With read and execute only, the folder can be listed but not written into.
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(FindOrStoreImage(folder.Path(), *s), TStoredImageError);
    // Permissions are restored so that the temporary folder can be removed afterwards.
    fs::permissions(folder.Path(), fs::perms::owner_all);
}

} // namespace
