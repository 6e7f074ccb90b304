/*
 * Tests the phone directory and the number it dials: DialNumberOf takes the number out of an
 * entry, and TPhoneDirectory loads the directory file from a folder as a list sorted ignoring
 * case. DialCBChange plays typing into the combo box and sets the number to dial; SauverBtnClick
 * adds the typed text and EffacerBtnClick removes the entry it names, and these write the list
 * back with CRLF line ends. LastError holds the report of a failed read or write, and the tests
 * check when it is set and cleared, using TFileSizeLimit to make writes fail and a folder or
 * socket at the file's path to make reads fail.
 */
#include "comm/phone_directory.h"
#include "support/file_contents.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using TEntries = std::vector<std::string>;

struct TDialCase {
    std::string entry;
    std::string number;
};

TEST(DialNumberTest, IsTheLastRunOfDialCharactersEndingWithADigit) {
    // Spaces and letters other than W or w end a run, and a run must end in a digit: "Lab 555,
    // room" drops the comma to give "555", and in "a1b2" the last run is "2".
    const TDialCase cases[] = {
        {"Office 01 23 45,,67W8", "45,,67W8"},
        {"Home 0123456789", "0123456789"},
        {"Field 12w34 ext", "12w34"},
        {"Tel:,,W9", ",,W9"},
        {"Lab 555, room", "555"},
        {"a1b2", "2"},
        {"No number", ""},
        {"", ""},
    };
    for (const TDialCase& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(DialNumberOf(c.entry), c.number);
    }
}

class PhoneDirectoryTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return folder_ / kPhoneDirectoryFileName; }
    void WriteDirectory(const std::string& text) const { WriteText(File(), text); }
    std::string Directory() const { return ReadText(File()); }

    TTempFolder folder_;
};

// Entries equal but for case keep the order of the file.
TEST_F(PhoneDirectoryTest, OpeningLoadsTheFileSortedIgnoringCase) {
    // Both line ends are read, blank lines are dropped, and the rest is sorted ignoring case.
    WriteDirectory("office 2\r\n\r\nbase 1\nLab 3\r\nBase 1\n\nAnnex 4");
    TPhoneDirectory directory(folder_.Path(), "");

    EXPECT_EQ(directory.DirectoryPath(), File());
    EXPECT_EQ(directory.Entries(), (TEntries{"Annex 4", "base 1", "Base 1", "Lab 3", "office 2"}));
    // Without a caller's number the text and label are empty and Save starts disabled.
    EXPECT_EQ(directory.Text(), "");
    EXPECT_EQ(directory.NumLblText(), "");
    EXPECT_FALSE(directory.SaveEnabled());
    EXPECT_EQ(directory.LastError(), "");
}

TEST_F(PhoneDirectoryTest, OpeningWithoutAFileGivesAnEmptyListAndWritesNothing) {
    TPhoneDirectory directory(folder_.Path(), "");
    EXPECT_TRUE(directory.Entries().empty());
    // Opening never creates the file when it is absent.
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_EQ(directory.LastError(), "");
}

TEST_F(PhoneDirectoryTest, AnUnreadableFileIsReportedWithAnEmptyList) {
    // A folder at the file's path, so reading it fails.
    std::filesystem::create_directory(File());
    TPhoneDirectory directory(folder_.Path(), "");
    EXPECT_TRUE(directory.Entries().empty());
    EXPECT_NE(directory.LastError(), "");
}

// Things at the path that exist but cannot be read, also by root: a folder,
// which no write can replace, and a socket, which a write would replace
// with an empty directory.
TEST_F(PhoneDirectoryTest, AFileThatCannotBeReadIsToldOnceAndNeverWritten) {
    const std::pair<const char*, std::function<void(const fs::path&)>> fixtures[] = {
        {"folder", [](const fs::path& path) { fs::create_directory(path); }},
        {"socket",
         [](const fs::path& path) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // sun_path must hold the path and its terminating zero, hence strictly less than its
             // size.
             ASSERT_LT(path.string().size(), sizeof address.sun_path);
             std::strcpy(address.sun_path, path.c_str());
             const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
             // bind creates the socket file at the path; it stays after the descriptor is closed.
             ASSERT_EQ(bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             close(socketFd);
         }},
    };
    for (const auto& [what, make] : fixtures) {
        SCOPED_TRACE(what);
        // Removes what the previous case put at the path.
        fs::remove_all(File());
        make(File());
        // The type is kept so the test can show the edits below left the thing as it was.
        const fs::file_type type = fs::status(File()).type();

        TPhoneDirectory directory(folder_.Path(), "");
        EXPECT_NE(directory.LastError().find(File().string()), std::string::npos)
            << directory.LastError();
        EXPECT_FALSE(directory.CanChangeFile());

        const std::function<void()> edits[] = {
            [&] { directory.DialCBChange("Office 0123"); },
            [&] { directory.SauverBtnClick(); },
            [&] { directory.DialCBChange("Office 0123 4"); },
            [&] { directory.EffacerBtnClick(); },
        };
        for (const auto& edit : edits) {
            edit();
            EXPECT_EQ(directory.LastError(), "") << "told once, at opening";
            EXPECT_FALSE(directory.SaveEnabled());
        }
        EXPECT_EQ(fs::status(File()).type(), type) << "left as it was";
        EXPECT_TRUE(directory.Entries().empty());
        // The last text typed, "Office 0123 4", ends with the run "4", and that is the number.
        EXPECT_EQ(directory.DialNumber(), "4") << "the typed number can still be dialled";
    }
}

TEST_F(PhoneDirectoryTest, TheCallersNumberIsShownAsTextAndLabel) {
    // The caller's number is shown both as the text and as the label, and is what gets dialled.
    TPhoneDirectory directory(folder_.Path(), "0123,W4");
    EXPECT_EQ(directory.Text(), "0123,W4");
    EXPECT_EQ(directory.NumLblText(), "0123,W4");
    EXPECT_EQ(directory.DialNumber(), "0123,W4");
    EXPECT_FALSE(directory.SaveEnabled());
}

TEST_F(PhoneDirectoryTest, EveryChangeWritesTheListAndSetsTheNumber) {
    WriteDirectory("Lab 3\nBase 1\n");
    TPhoneDirectory directory(folder_.Path(), "");

    directory.DialCBChange("Office 01 23 45,,67W8");
    // Typing writes the list back sorted with CRLF, without the typed text: "Lab 3\nBase 1\n"
    // becomes "Base 1\r\nLab 3\r\n".
    EXPECT_EQ(Directory(), "Base 1\r\nLab 3\r\n");
    EXPECT_EQ(directory.Text(), "Office 01 23 45,,67W8");
    EXPECT_EQ(directory.DialNumber(), "45,,67W8");
    EXPECT_EQ(directory.NumLblText(), "45,,67W8");
    // OK succeeds because there is a number to dial.
    EXPECT_TRUE(directory.OkBtnClick());
}

TEST_F(PhoneDirectoryTest, AnEntryWithoutDigitsLeavesNothingToDial) {
    TPhoneDirectory directory(folder_.Path(), "");
    directory.DialCBChange("Home 5");
    // The second change replaces the number from the first, leaving nothing to dial, so OK fails.
    directory.DialCBChange("Nobody");
    EXPECT_EQ(directory.DialNumber(), "");
    EXPECT_EQ(directory.NumLblText(), "");
    EXPECT_FALSE(directory.OkBtnClick());
}

TEST_F(PhoneDirectoryTest, SaveIsEnabledOnlyForTextsThatAreNoEntryIgnoringCase) {
    WriteDirectory("Base 1\r\nLab 3\r\n");
    TPhoneDirectory directory(folder_.Path(), "");
    // Save is enabled when the text matches no entry ignoring case; "Base 12" and "Base" are not
    // "Base 1".
    const std::pair<std::string, bool> cases[] = {
        {"Base 1", false}, {"BASE 1", false}, {"lab 3", false},
        {"Base 12", true}, {"Base", true},    {"", true},
    };
    for (const auto& [text, enabled] : cases) {
        SCOPED_TRACE(text);
        directory.DialCBChange(text);
        EXPECT_EQ(directory.SaveEnabled(), enabled);
    }
}

TEST_F(PhoneDirectoryTest, SaveAddsTheTextInOrderAndWritesTheFile) {
    WriteDirectory("Base 1\r\nLab 3\r\n");
    TPhoneDirectory directory(folder_.Path(), "");
    directory.DialCBChange("field 2");
    directory.SauverBtnClick();

    EXPECT_EQ(directory.Entries(), (TEntries{"Base 1", "field 2", "Lab 3"}));
    EXPECT_EQ(Directory(), "Base 1\r\nfield 2\r\nLab 3\r\n");
    EXPECT_FALSE(directory.SaveEnabled());
    // A new directory read from the same folder finds the list just saved.
    EXPECT_EQ(TPhoneDirectory(folder_.Path(), "").Entries(), directory.Entries());
}

TEST_F(PhoneDirectoryTest, SaveAddsNeitherAnEntryAgainNorAnEmptyText) {
    WriteDirectory("Base 1\r\n");
    TPhoneDirectory directory(folder_.Path(), "");
    // "BASE 1" equals an entry ignoring case and the empty text is no entry, so neither the list
    // nor the file changes.
    for (const std::string text : {"BASE 1", ""}) {
        SCOPED_TRACE(text);
        directory.DialCBChange(text);
        directory.SauverBtnClick();
        EXPECT_EQ(directory.Entries(), (TEntries{"Base 1"}));
        EXPECT_EQ(Directory(), "Base 1\r\n");
    }
}

TEST_F(PhoneDirectoryTest, DeleteRemovesTheEntryTheTextNamesAndWritesTheFile) {
    WriteDirectory("Base 1\r\nLab 3\r\nOffice 2\r\n");
    TPhoneDirectory directory(folder_.Path(), "");
    // Delete matches ignoring case, so "LAB 3" removes "Lab 3"; "Lab 4" below names no entry and
    // removes nothing.
    directory.DialCBChange("LAB 3");
    directory.EffacerBtnClick();
    EXPECT_EQ(directory.Entries(), (TEntries{"Base 1", "Office 2"}));
    EXPECT_EQ(Directory(), "Base 1\r\nOffice 2\r\n");

    directory.DialCBChange("Lab 4");
    directory.EffacerBtnClick();
    EXPECT_EQ(directory.Entries(), (TEntries{"Base 1", "Office 2"}));
}

TEST_F(PhoneDirectoryTest, AFailedWriteKeepsTheListAndTheOldFileAndIsReported) {
    WriteDirectory("Base 1\r\n");
    TPhoneDirectory directory(folder_.Path(), "");
    {
        // The size limit holds only in this block and makes the write of the longer list fail.
        TFileSizeLimit limit(12);
        directory.DialCBChange("Field station 0123456789");
        directory.SauverBtnClick();
        EXPECT_NE(directory.LastError(), "");
    }
    // The list in memory keeps the new entry while the file keeps its old text.
    EXPECT_EQ(directory.Entries(), (TEntries{"Base 1", "Field station 0123456789"}));
    EXPECT_EQ(Directory(), "Base 1\r\n");
    EXPECT_EQ(directory.DialNumber(), "0123456789");

    // The next write puts the whole list on disk and clears the report.
    directory.DialCBChange("Base 1");
    EXPECT_EQ(directory.LastError(), "");
    EXPECT_EQ(Directory(), "Base 1\r\nField station 0123456789\r\n");
}

// A directory that cannot be saved: each Save and Delete that fails says
// so; typing says so at its first failed write only, and again only after a
// write has worked in between.
TEST_F(PhoneDirectoryTest, AFileThatCannotBeWrittenIsToldOncePerFailedSave) {
    WriteDirectory("Base 1\r\nLab 3\r\n");
    TPhoneDirectory directory(folder_.Path(), "");
    // Each step pairs an action with whether it must leave a report.
    struct TStep {
        std::function<void()> act;
        bool told;
    };
    // text is captured by copy so each action still has its string after the call to type returns.
    const auto type = [&](const char* text) { return [&, text] { directory.DialCBChange(text); }; };
    // Typing reports only its first failed write; Save and Delete report each failure: "O" is
    // told, "Of" and "Office 0123" are not, Save is, "Lab 3" is not, Delete is, "Lab" is not.
    const TStep steps[] = {
        {type("O"), true},
        {type("Of"), false},
        {type("Office 0123"), false},
        {[&] { directory.SauverBtnClick(); }, true},
        {type("Lab 3"), false},
        {[&] { directory.EffacerBtnClick(); }, true},
        {type("Lab"), false},
    };
    {
        // A limit of 4 is below the 15 bytes of the current file, so every write in this block
        // fails.
        TFileSizeLimit limit(4);
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            SCOPED_TRACE(i);
            steps[i].act();
            EXPECT_EQ(directory.LastError() != "", steps[i].told) << directory.LastError();
        }
        // The file is still the one written before the block.
        EXPECT_EQ(Directory(), "Base 1\r\nLab 3\r\n");
    }
    directory.DialCBChange("La");
    EXPECT_EQ(directory.LastError(), "");
    // The first write that works carries every change made while writes failed: Office 0123 saved
    // and Lab 3 deleted.
    EXPECT_EQ(Directory(), "Base 1\r\nOffice 0123\r\n");
    {
        TFileSizeLimit limit(4);
        directory.DialCBChange("L");
        EXPECT_NE(directory.LastError(), "") << "a new failure after one that worked";
    }
}

} // namespace
