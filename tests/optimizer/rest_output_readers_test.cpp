// The head line a rest adds must leave the optimized file readable by
// Braidor itself and by the sequence maker's text import.
#include "files/text_sequence_reader.h"
#include "optimizer/load_sequence.h"
#include "optimizer/optimize_sequence.h"
#include "optimizer/unattended_ui.h"
#include "support/file_contents.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Electrodes first, so that Braidor keeps them in its header block and the
// maker finds them again in the optimized file. Each injection measures on
// the current electrodes of the one before; a rest of 1 turns the last two.
const char* const Input = "#\tX\tY\tZ\r\n"
                          "1\t0.00\t0.00\t0.00\r\n"
                          "2\t1.00\t0.00\t0.00\r\n"
                          "3\t2.00\t0.00\t0.00\r\n"
                          "4\t3.00\t0.00\t0.00\r\n"
                          "5\t4.00\t0.00\t0.00\r\n"
                          "6\t5.00\t0.00\t0.00\r\n"
                          "NbQuadripole\t3\r\n"
                          "#\tA\tB\tM\tN\r\n"
                          "1\t1\t2\t3\t4\r\n"
                          "2\t5\t6\t1\t2\r\n"
                          "3\t3\t4\t5\t6\r\n";

TEST(RestHeadLine, LeavesTheOptimizedFileReadable) {
    const TTempFolder folder;
    WriteText(folder / "seq.txt", Input);
    const TOptimizerOptions options{.Channels = 4, .RestAfterCurrent = 1};
    TUnattendedUi ui;
    TOptimizerState run;
    ASSERT_TRUE(LoadSequence(run, folder / "seq.txt", options, ui));
    ASSERT_EQ(OptimizeSequence(run, options, ui).End, TRunEnd::Finished);
    ASSERT_TRUE(ReadText(folder / "Kor-seq.txt")
                    .starts_with("Rest after current 1: 0 readings on an electrode that carried "
                                 "current within the last 1 injection (2 before)\r\n"));

    TOptimizerState again;
    ASSERT_TRUE(LoadSequence(again, folder / "Kor-seq.txt", options, ui));
    EXPECT_EQ(again.OriginalQuadMaxLbl, "3");
    const std::string output = ReadText(folder / "Kor-seq.txt");
    EXPECT_EQ(again.OutputLines.front(), output.substr(0, output.find("\r\n")));

    auto s = std::make_unique<TSequence>();
    const TFileStatus status = ImportTextSequence(folder / "Kor-seq.txt", *s);
    ASSERT_TRUE(status) << status.Error();
    ASSERT_EQ(s->NbQuadripole, 3);
    const int expected[3][4] = {{1, 2, 3, 4}, {3, 4, 5, 6}, {5, 6, 1, 2}};
    for (int i = 0; i < 3; ++i) {
        const TQuadripole& q = s->Quadripoles[i];
        EXPECT_EQ((std::vector<int>{q.A, q.B, q.M, q.N}),
                  std::vector<int>(expected[i], expected[i] + 4));
    }
    EXPECT_EQ(s->NbElectrode, 6);
}

} // namespace
