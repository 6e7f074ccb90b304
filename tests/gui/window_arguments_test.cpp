// The window program reads its arguments only after Qt has taken its own,
// so that "ordanix2 -style fusion FILE" opens FILE's folder.

#include "window_arguments.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using TArguments = std::vector<std::string>;

// Makes the application object on a command line as the system gives it
// (argc and writable argv, which Qt shortens) and reads the arguments.
TArguments ArgumentsAfterQt(const TArguments& commandLine) {
    std::vector<std::string> storage = commandLine;
    std::vector<char*> argv;
    for (std::string& argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(storage.size());
    QApplication application(argc, argv.data());
    return WindowArguments();
}

TEST(WindowArguments, QtTakesItsOwnOptionsAndLeavesTheFile) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string file = "/home/ann/Sequence/Line 1/Line1.sqx";
    const struct {
        const char* name;
        TArguments commandLine;
        TArguments expected;
    } cases[] = {
        {"style before the file", {"ordanix2", "-style", "fusion", file}, {file}},
        {"style after the file", {"ordanix2", file, "-style", "fusion"}, {file}},
        {"style in one word", {"ordanix2", "-style=fusion", file}, {file}},
        {"platform and style",
         {"ordanix2", "-platform", "offscreen", "-style", "fusion", file},
         {file}},
        {"the file alone", {"ordanix2", file}, {file}},
        {"a name in UTF-8",
         {"ordanix2", "/data/profil\xc3\xa9/a.sqx"},
         {"/data/profil\xc3\xa9/a.sqx"}},
        {"no argument", {"ordanix2"}, {}},
        {"Qt's options alone", {"ordanix2", "-style", "fusion"}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArgumentsAfterQt(c.commandLine), c.expected) << c.name;
}

} // namespace
