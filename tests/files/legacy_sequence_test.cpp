/*
 * Tests the reader and writer of the legacy binary sequence file: a 179-byte header, then 16-byte
 * electrode records, then 14-byte quadripole records. The helpers build such files byte by byte
 * with their own little-endian encoders and write them to a temporary folder. The tests then check
 * what ReadLegacySequence fills into a TSequence and what WriteLegacySequence leaves on disk. The
 * writer needs the file to exist already as a template: it keeps the header except the two counts,
 * and in append mode it merges with the records already there. A refused read or write must leave
 * the record or the file as it was.
 */
#include "files/legacy_sequence.h"
#include "model/geometry.h"
#include "support/file_contents.h"
#include "support/temp_folder.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// Little-endian access written apart from the code under test, so the tests
// check the file layout itself.
void AddInt16(Bytes& b, int value) {
    // Low byte first, then high byte. A negative value keeps its low 16 bits, so -1 is written as
    // 0xFF 0xFF and -32768 as 0x00 0x80.
    b.push_back(static_cast<unsigned char>(value & 0xFF));
    b.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}
void AddFloat(Bytes& b, float value) {
    // Copies the float's bit pattern into an integer so its four bytes can be emitted least
    // significant first, whatever the host's byte order.
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(bits >> (8 * i)));
}
int Int16(const Bytes& b, std::size_t at) {
    // The cast to int16_t makes 0xFF 0xFF read back as -1 rather than 65535, matching how the
    // header counts and stored numbers are signed.
    return static_cast<int16_t>(b[at] | (b[at + 1] << 8));
}
float Float(const Bytes& b, std::size_t at) {
    uint32_t bits = 0;
    // Walks from byte at+3 down to at, so after four shifts the byte at `at` is the least
    // significant.
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | b[at + i];
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// One electrode record as the test writes it; the reader takes `stored` plus one as the electrode
// number.
struct TElectrodeRecord {
    int stored; // electrode number - 1
    float x, y, z;
};
// The four electrode numbers of one quadripole record, written in A, B, M, N order.
struct TQuadripoleRecord {
    int a, b, m, n;
};

// The electrode records start right after the 179-byte header.
constexpr std::size_t kElectrodesAt = 179;

// A legacy file whose uninterpreted header bytes hold a recognisable pattern.
Bytes LegacyFile(const std::string& name, const std::vector<TElectrodeRecord>& electrodes,
                 const std::vector<TQuadripoleRecord>& quadripoles) {
    // Every header byte gets a non-zero value from 20 to 198, so the write test can tell a kept
    // template byte from a rewritten one.
    Bytes b(179);
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(i % 200 + 20);
    // The first 12 bytes are the signature the reader checks; the WrongMagic and WrongProduct
    // cases alter bytes 0 and 7 of it.
    std::memcpy(b.data(), "_DOC_Ordanix", 12);
    // Electrode count as little-endian int16 at bytes 151–152; the quadripole count follows at
    // 159–160.
    b[151] = static_cast<unsigned char>(electrodes.size() & 0xFF);
    b[152] = static_cast<unsigned char>(electrodes.size() >> 8);
    b[159] = static_cast<unsigned char>(quadripoles.size() & 0xFF);
    b[160] = static_cast<unsigned char>(quadripoles.size() >> 8);
    // The name field is the 10 bytes from 161, cleared first. A 10-character name such as
    // "Line10char" fills it with no terminating zero, and ReadsTheRecords expects it read whole.
    std::memset(b.data() + 161, 0, 10);
    std::memcpy(b.data() + 161, name.data(), name.size());
    // Each electrode record is 16 bytes: stored number, X, Y, Z, then a trailing int16 set to 7 so
    // the write test can see the writer put 1 there.
    for (const TElectrodeRecord& e : electrodes) {
        AddInt16(b, e.stored);
        AddFloat(b, e.x);
        AddFloat(b, e.y);
        AddFloat(b, e.z);
        AddInt16(b, 7);
    }
    // Each quadripole record is 14 bytes: four int16 numbers, an int16 set to 7 and a float set to
    // 123; the writer replaces these with 1 and the geometric factor.
    for (const TQuadripoleRecord& q : quadripoles) {
        for (int number : {q.a, q.b, q.m, q.n})
            AddInt16(b, number);
        AddInt16(b, 7);
        AddFloat(b, 123.0f);
    }
    return b;
}

// Electrodes first..last on a line. With a = 2, electrode 4 is stored as 3, with X 6, Y 0.5 and Z
// 14.
std::vector<TElectrodeRecord> LineRecords(int first, int last, float a) {
    std::vector<TElectrodeRecord> records;
    for (int n = first; n <= last; ++n)
        records.push_back({n - 1, a * float(n - 1), 0.5f, 10.0f + float(n)});
    return records;
}

// Builds a sequence with the remote electrode in slot 0 and electrodes first..last active at
// spacing 2. The quadripoles are appended by raising NbQuadripole, so only those given are in use.
std::unique_ptr<TSequence> MakeSequence(const std::string& title, int first, int last,
                                        const std::vector<TQuadripole>& quadripoles) {
    auto s = std::make_unique<TSequence>();
    s->SetTitle(title);
    // Slot 0 is the remote electrode, which a quadripole names as 0.
    s->Electrodes[0] = {ekRemote, 0, kRemoteCoordinate, kRemoteCoordinate, 0};
    for (int n = first; n <= last; ++n)
        s->Electrodes[n] = {ekActive, static_cast<int16_t>(n), 2.0f * float(n - 1), 0.5f,
                            10.0f + float(n)};
    for (const TQuadripole& q : quadripoles)
        s->Quadripoles[s->NbQuadripole++] = q;
    return s;
}

// Quadripole with the given electrodes, length index 0, level 1 and -1 in its last field.
TQuadripole Q(int a, int b, int m, int n) {
    return {int16_t(a), int16_t(b), int16_t(m), int16_t(n), 0, 1, -1};
}

// The four electrode numbers as a vector, so one EXPECT_EQ compares and prints all of them.
std::vector<int> Abmn(const TQuadripole& q) {
    return {q.A, q.B, q.M, q.N};
}

// Each test gets its own temporary folder, and read_ starts as a default TSequence so the tests
// can check what a refused read leaves in it.
class LegacySequenceTest : public ::testing::Test {
protected:
    TTempFolder folder_;
    const fs::path path_ = folder_ / "line.seq";
    std::unique_ptr<TSequence> read_ = std::make_unique<TSequence>();
};

// Six electrodes and three quadripoles. The name goes to the title, the cable and its first
// segment, and the spacing comes from the X step of 2.
TEST_F(LegacySequenceTest, ReadsTheRecords) {
    WriteAll(path_, LegacyFile("Line10char", LineRecords(1, 6, 2.0f),
                               {{1, 2, 3, 4}, {0, 2, 3, 4}, {1, 2, 3, 6}}));
    const TFileStatus status = ReadLegacySequence(path_, *read_);
    ASSERT_TRUE(status) << status.Error();

    EXPECT_EQ(read_->Title(), "Line10char");
    EXPECT_EQ(read_->Cable.Name(), "Line10char");
    EXPECT_EQ(read_->Cable.Segments[0].Name(), "Line10char");
    EXPECT_EQ(read_->ArrayType, atNone);
    EXPECT_EQ(read_->NbElectrode, 6);
    EXPECT_EQ(read_->FirstElectrode, 1);
    EXPECT_EQ(read_->LastElectrode, 6);
    EXPECT_FLOAT_EQ(read_->Spacing[0], 2.0f);
    // Electrode 4 is stored as 3 in its record and placed in slot 4, with X = 2·3 = 6 and Z = 10+4
    // = 14.
    EXPECT_EQ(read_->Electrodes[4].Number, 4);
    EXPECT_EQ(read_->Electrodes[4].X, 6.0f);
    EXPECT_EQ(read_->Electrodes[4].Z, 14.0f);
    // No quadripole names electrode 5 ({1,2,3,4}, {0,2,3,4} and {1,2,3,6} use 0–4 and 6), so its
    // slot is read as skipped while 6 stays active.
    EXPECT_EQ(read_->Electrodes[5].Kind, ekSkipped);
    EXPECT_EQ(read_->Electrodes[6].Kind, ekActive);
    ASSERT_EQ(read_->NbQuadripole, 3);
    EXPECT_EQ(Abmn(read_->Quadripoles[1]), (std::vector<int>{0, 2, 3, 4}));
    EXPECT_EQ(read_->Quadripoles[2].SpacingIndex, 2);
}

// Stored values -1, 1999, -32768 and 32767 give electrodes 0, 2000, -32767 and 32768. None of them
// takes a slot: they are not counted, and slot 0 keeps the remote electrode's coordinates rather
// than the record's 50.
TEST_F(LegacySequenceTest, PassesOverNumbersWithoutSlot) {
    std::vector<TElectrodeRecord> records = LineRecords(1, 3, 1.0f);
    records.insert(records.begin(), {{-1, 50, 50, 50}, {1999, 50, 50, 50}, {-32768, 50, 50, 50}});
    records.push_back({32767, 50, 50, 50});
    WriteAll(path_, LegacyFile("L", records, {{1, 2, 3, 0}}));
    ASSERT_TRUE(ReadLegacySequence(path_, *read_));

    EXPECT_EQ(read_->NbElectrode, 3);
    EXPECT_EQ(read_->LastElectrode, 3);
    EXPECT_EQ(read_->Electrodes[0].Kind, ekRemote);
    EXPECT_EQ(read_->Electrodes[0].X, kRemoteCoordinate);
}

// An empty name field makes the reader use the file's stem, "line" from "line.seq".
TEST_F(LegacySequenceTest, FileWithoutANameIsNamedAfterTheFile) {
    WriteAll(path_, LegacyFile("", LineRecords(1, 4, 1.0f), {{1, 2, 3, 4}}));
    ASSERT_TRUE(ReadLegacySequence(path_, *read_));
    EXPECT_EQ(read_->Title(), "line");
    EXPECT_EQ(read_->Cable.Name(), "line");
}

// A quadripole naming an electrode without a record would point at nothing
// on the instrument and in the exports: the reader refuses the file.
TEST_F(LegacySequenceTest, QuadripoleNamingAnElectrodeWithoutRecordIsRefused) {
    // Electrodes 1–4 plus a record for 32768, which the reader passes over.
    std::vector<TElectrodeRecord> records = LineRecords(1, 4, 1.0f);
    records.push_back({32767, 50, 50, 50}); // electrode 32768, which has no slot
    const struct {
        TQuadripoleRecord second;
        int named;
    } cases[] = {{{1, 2, 3, 5}, 5}, {{1, 2, 3, -1}, -1}, {{32767, 0, 1, 2}, 32767}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        WriteAll(path_, LegacyFile("L", records, {{0, 2, 3, 4}, c.second}));
        // A fresh record for each case, so NbQuadripole 0 shows that this read kept no quadripole.
        read_ = std::make_unique<TSequence>();
        const TFileStatus status = ReadLegacySequence(path_, *read_);
        EXPECT_EQ(status.Error(), path_.string() + ": quadripole record 2 names electrode " +
                                      std::to_string(c.named) + ", which has no electrode record");
        EXPECT_EQ(read_->NbQuadripole, 0);
    }
}

// Files that must be refused whole, by the reader and as a template.
struct TBadFileCase {
    const char* name;
    std::function<Bytes()> bytes;
};

// 4 electrodes and 2 quadripoles: 179 + 4·16 + 2·14 = 271 bytes, the base the damaged cases alter.
Bytes GoodFile() {
    return LegacyFile("Good", LineRecords(1, 4, 1.0f), {{1, 2, 3, 4}, {2, 3, 4, 1}});
}

class LegacyBadFileTest : public LegacySequenceTest,
                          public ::testing::WithParamInterface<TBadFileCase> {};

// Each bad file is refused by the reader, which leaves read_ at its defaults. It is then used as a
// template for writing, in both modes, and each write must fail naming the path and leave every
// byte of the file unchanged.
TEST_P(LegacyBadFileTest, IsRefusedNamingTheFile) {
    const Bytes bytes = GetParam().bytes();
    WriteAll(path_, bytes);
    const auto s = MakeSequence("New", 1, 4, {Q(1, 2, 3, 4)});

    const TFileStatus read = ReadLegacySequence(path_, *read_);
    ASSERT_FALSE(read);
    EXPECT_NE(read.Error().find(path_.string()), std::string::npos) << read.Error();
    EXPECT_EQ(read_->Title(), "NoName");
    EXPECT_EQ(read_->NbQuadripole, 0);
    EXPECT_EQ(read_->ArrayType, atDipoleDipole);

    for (bool append : {false, true}) {
        const TFileStatus written = WriteLegacySequence(*s, path_, append);
        EXPECT_FALSE(written) << "append " << append;
        EXPECT_NE(written.Error().find(path_.string()), std::string::npos) << written.Error();
        EXPECT_EQ(ReadAll(path_), bytes) << "append " << append;
    }
}

// The refusal cases: a changed signature byte, a file too short for the header or empty, records
// cut short, and a count that reads as negative.
INSTANTIATE_TEST_SUITE_P(Files, LegacyBadFileTest,
                         ::testing::Values(TBadFileCase{"WrongProduct",
                                                        [] {
                                                            Bytes b = GoodFile();
                                                            b[7] = 'o';
                                                            return b;
                                                        }},
                                           TBadFileCase{"WrongMagic",
                                                        [] {
                                                            Bytes b = GoodFile();
                                                            b[0] = '-';
                                                            return b;
                                                        }},
                                           TBadFileCase{"ShorterThanTheHeader",
                                                        [] {
                                                            Bytes b = GoodFile();
                                                            // 178 bytes, one short of the header.
                                                            b.erase(b.begin() + 178, b.end());
                                                            return b;
                                                        }},
                                           TBadFileCase{"Empty", [] { return Bytes(); }},
                                           TBadFileCase{"ElectrodeRecordsCut",
                                                        [] {
                                                            // No quadripoles, and one byte short of the 4·16
                                                            // electrode bytes the header counts.
                                                            Bytes b = LegacyFile(
                                                                "Cut", LineRecords(1, 4, 1.0f), {});
                                                            b.pop_back();
                                                            return b;
                                                        }},
                                           TBadFileCase{"QuadripoleRecordsCut",
                                                        [] {
                                                            Bytes b = GoodFile();
                                                            // Drops the last 14-byte quadripole record while the
                                                            // header still counts 2.
                                                            b.erase(b.end() - 14, b.end());
                                                            return b;
                                                        }},
                                           TBadFileCase{"NegativeCount",
                                                        [] {
                                                            Bytes b = GoodFile();
                                                            // Byte 159 holds 2, so the int16 count becomes
                                                            // 0xFF02, which is -254.
                                                            b[160] = 0xFF;
                                                            return b;
                                                        }}),
                         [](const auto& info) { return info.param.name; });

// The template holds 30 electrodes and 1 quadripole, and the sequence has electrodes 2–5 active, 7
// skipped and 9 on the cable. Electrode records are written for 2, 3, 4, 5 and 7: neither the
// remote slot 0 nor the on-cable 9 gets one.
TEST_F(LegacySequenceTest, WriteReplacesTheRecordsAndKeepsTheHeader) {
    const Bytes template_ = LegacyFile("Tmpl", LineRecords(1, 30, 1.0f), {{1, 2, 3, 4}});
    WriteAll(path_, template_);
    auto s = MakeSequence("New", 2, 5, {Q(2, 3, 4, 5), Q(0, 3, 4, 5)});
    s->Electrodes[7] = {ekSkipped, 7, 12.0f, 0.5f, 17.0f};
    s->Electrodes[9] = {ekOnCable, 9, 0, 0, 0};

    const TFileStatus status = WriteLegacySequence(*s, path_, false);
    ASSERT_TRUE(status) << status.Error();
    const Bytes b = ReadAll(path_);

    // 179 + 5·16 + 2·14 = 287 bytes: the template's 30 electrode records and its one quadripole
    // are replaced, not kept.
    ASSERT_EQ(b.size(), 179u + 5 * 16 + 2 * 14);
    for (std::size_t at = 0; at < 179; ++at) {
        // Bytes 151–152 and 159–160 are the two counts; every other header byte must be the
        // template's.
        if (at == 151 || at == 152 || at == 159 || at == 160) continue;
        EXPECT_EQ(b[at], template_[at]) << "header byte " << at;
    }
    EXPECT_EQ(Int16(b, 151), 5);
    EXPECT_EQ(Int16(b, 159), 2);
    const int numbers[] = {2, 3, 4, 5, 7};
    for (int i = 0; i < 5; ++i) {
        const std::size_t at = kElectrodesAt + 16 * i;
        const TElectrode& e = s->Electrodes[numbers[i]];
        // The stored number is the electrode number minus one, e.g. 6 for electrode 7.
        EXPECT_EQ(Int16(b, at), numbers[i] - 1);
        EXPECT_EQ(Float(b, at + 2), e.X);
        EXPECT_EQ(Float(b, at + 6), e.Y);
        EXPECT_EQ(Float(b, at + 10), e.Z);
        EXPECT_EQ(Int16(b, at + 14), 1);
    }
    for (int i = 0; i < 2; ++i) {
        const std::size_t at = kElectrodesAt + 5 * 16 + 14 * i;
        const TQuadripole& q = s->Quadripoles[i];
        EXPECT_EQ(
            (std::vector<int>{Int16(b, at), Int16(b, at + 2), Int16(b, at + 4), Int16(b, at + 6)}),
            Abmn(q));
        EXPECT_EQ(Int16(b, at + 8), 1);
        // The quadripole's float field carries GeometricFactorOf narrowed to float.
        EXPECT_EQ(Float(b, at + 10), static_cast<float>(GeometricFactorOf(*s, q)));
    }
}

// A round trip through a template with no records: the electrode positions and the quadripole
// order survive.
TEST_F(LegacySequenceTest, WrittenSequenceReadsBack) {
    WriteAll(path_, LegacyFile("Tmpl", {}, {}));
    const auto s = MakeSequence("New", 1, 10, {Q(1, 2, 3, 4), Q(0, 5, 6, 7), Q(2, 1, 3, 8)});
    ASSERT_TRUE(WriteLegacySequence(*s, path_, false));
    ASSERT_TRUE(ReadLegacySequence(path_, *read_));

    // The name field is the template's: the writer leaves it as read.
    EXPECT_EQ(read_->Title(), "Tmpl");
    ASSERT_EQ(read_->NbQuadripole, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Abmn(read_->Quadripoles[i]), Abmn(s->Quadripoles[i]));
    EXPECT_EQ(read_->NbElectrode, 10);
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(read_->Electrodes[n].X, s->Electrodes[n].X);
        EXPECT_EQ(read_->Electrodes[n].Z, s->Electrodes[n].Z);
    }
}

// The sequences overlap on electrodes 5–8 at equal positions, since MakeSequence places each
// electrode by its number alone. The append gives 12 electrode records, stored 0–11 in number
// order, and the 2 + 3 quadripoles, first file's first.
TEST_F(LegacySequenceTest, AppendKeepsBothQuadripoleSetsInOrder) {
    WriteAll(path_, LegacyFile("Tmpl", {}, {}));
    const auto first = MakeSequence("L1", 1, 8, {Q(1, 2, 3, 4), Q(5, 6, 7, 8)});
    const auto second = MakeSequence("L2", 5, 12, {Q(9, 10, 11, 12), Q(5, 6, 7, 8), Q(0, 6, 7, 8)});
    ASSERT_TRUE(WriteLegacySequence(*first, path_, false));
    const TFileStatus status = WriteLegacySequence(*second, path_, true);
    ASSERT_TRUE(status) << status.Error();

    const Bytes b = ReadAll(path_);
    EXPECT_EQ(Int16(b, 151), 12);
    EXPECT_EQ(Int16(b, 159), 5);
    EXPECT_EQ(b.size(), 179u + 12 * 16 + 5 * 14);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Int16(b, kElectrodesAt + 16 * i), i);

    ASSERT_TRUE(ReadLegacySequence(path_, *read_));
    ASSERT_EQ(read_->NbQuadripole, 5);
    const std::vector<std::vector<int>> expected = {
        {1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {5, 6, 7, 8}, {0, 6, 7, 8}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Abmn(read_->Quadripoles[i]), expected[i]) << i;
    EXPECT_EQ(read_->Electrodes[12].X, second->Electrodes[12].X);
}

// Electrode 6 is in both sequences, but at Y 3 in the second. The append is refused naming
// "electrode 6 " and the path, and the file keeps its earlier bytes.
TEST_F(LegacySequenceTest, AppendRefusesAnElectrodeMovedElsewhere) {
    WriteAll(path_, LegacyFile("Tmpl", {}, {}));
    ASSERT_TRUE(WriteLegacySequence(*MakeSequence("L1", 1, 8, {Q(1, 2, 3, 4)}), path_, false));
    const Bytes before = ReadAll(path_);
    auto moved = MakeSequence("L2", 1, 8, {Q(5, 6, 7, 8)});
    moved->Electrodes[6].Y = 3.0f;

    const TFileStatus status = WriteLegacySequence(*moved, path_, true);
    ASSERT_FALSE(status);
    EXPECT_NE(status.Error().find("electrode 6 "), std::string::npos) << status.Error();
    EXPECT_NE(status.Error().find(path_.string()), std::string::npos) << status.Error();
    EXPECT_EQ(ReadAll(path_), before);
}

// The header counts are int16: an append beyond them would wrap the count.
TEST_F(LegacySequenceTest, AppendRefusesMoreQuadripolesThanTheHeaderCounts) {
    // 30000 held plus 2768 new is 32768, one past the int16 limit, so the append is refused.
    // Lowering the count to 2767 reaches exactly 32767 and is written.
    const std::vector<TQuadripoleRecord> held(30000, TQuadripoleRecord{1, 2, 3, 4});
    WriteAll(path_, LegacyFile("Tmpl", LineRecords(1, 4, 2.0f), held));
    const Bytes before = ReadAll(path_);
    const auto s = MakeSequence("L", 1, 4, std::vector<TQuadripole>(2768, Q(1, 2, 3, 4)));

    EXPECT_FALSE(WriteLegacySequence(*s, path_, true));
    EXPECT_EQ(ReadAll(path_), before);
    s->NbQuadripole = 2767;
    EXPECT_TRUE(WriteLegacySequence(*s, path_, true));
    EXPECT_EQ(Int16(ReadAll(path_), 159), 32767);
}

// The distance 3e38 drives the factor of Q(1, 0, 2, 0) past the float range, and the writer stores
// float max instead.
TEST_F(LegacySequenceTest, FactorBeyondFloatIsWrittenAsTheLargestFloat) {
    WriteAll(path_, LegacyFile("Tmpl", {}, {}));
    auto s = MakeSequence("Far", 1, 2, {Q(1, 0, 2, 0)});
    s->Electrodes[2].X = 3.0e38f;
    ASSERT_TRUE(WriteLegacySequence(*s, path_, false));
    // Two electrode records (1 and 2; the remote slot has none), then the quadripole's factor at
    // offset 10 in its record.
    EXPECT_EQ(Float(ReadAll(path_), kElectrodesAt + 2 * 16 + 10),
              std::numeric_limits<float>::max());
}

// With no file to serve as template, the write fails naming the path and creates nothing.
TEST_F(LegacySequenceTest, MissingTemplateIsNamedAndNotCreated) {
    const TFileStatus status = WriteLegacySequence(*MakeSequence("L", 1, 4, {}), path_, false);
    ASSERT_FALSE(status);
    EXPECT_NE(status.Error().find(path_.string()), std::string::npos) << status.Error();
    EXPECT_FALSE(fs::exists(path_));
}

} // namespace
