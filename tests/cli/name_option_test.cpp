/*
 * Tests that generate and design keep only the first 31 characters of a sequence name, whether the
 * name comes from --name or from the --sqx file name. When a name is cut, stderr gets a warning
 * naming the option, the given name and the kept name. Each case runs the command line, reads the
 * written image back with ReadSqx and compares its title.
 */
#include "cli.h"
#include "cli/sequence_files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A sequence name holds 31 characters: every command that names a sequence
// from its arguments keeps the first 31 of a longer name and says so.
TEST(NameOption, ALongerNameIsCutWithAWarningNamingWhatIsKept) {
    TTempFolder folder;
    const std::string sqx = (folder / "named.sqx").string();
    const std::string longName = "Line 7 north of the river, second pass";
    const std::string kept = longName.substr(0, 31);
    // A file named after the long name, so design, given no --name, must take the title from the
    // file name and cut it.
    const std::string longFile = (folder / (longName + ".sqx")).string();
    const struct {
        const char* Name;
        std::vector<std::string> Args;
        std::string Option, Given, Kept; // Given empty: the name fits, no warning
    } cases[] = {
        {"generate",
         {"generate", "--segment", "S1:1-24:5", "--array", "dd", "--spacing", "5", "--levels", "1",
          "--name", longName, "--sqx", sqx},
         "--name",
         longName,
         kept},
        {"generate, 31 characters",
         {"generate", "--segment", "S1:1-24:5", "--array", "dd", "--spacing", "5", "--levels", "1",
          "--name", kept, "--sqx", sqx},
         "--name",
         "",
         kept},
        {"design",
         {"design", "--electrodes", "8", "--target", "20", "--name", longName, "--sqx", sqx},
         "--name",
         longName,
         kept},
        {"design, named after its file",
         {"design", "--electrodes", "8", "--target", "20", "--sqx", longFile},
         "--sqx",
         longName,
         kept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::ostringstream out, err;
        ASSERT_EQ(RunOrdanixCli(c.Args, out, err), kExitOk) << err.str();
        // Only the --sqx case writes to the long-named file; every other case writes named.sqx.
        const std::string file = c.Option == "--sqx" ? longFile : sqx;
        EXPECT_EQ(ReadSqx(file)->Title(), c.Kept);
        // An empty Given marks a name that already fits: stderr must then be entirely empty, not
        // just free of the warning.
        if (c.Given.empty())
            EXPECT_EQ(err.str(), "");
        else
            EXPECT_EQ(err.str(), "warning: " + c.Option + " \"" + c.Given +
                                     "\": a sequence name holds at most 31 characters; the "
                                     "sequence is named \"" +
                                     c.Kept + "\"\n");
    }
}

} // namespace
