#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The directory file, directly in the per-user data folder.
inline constexpr char kPhoneDirectoryFileName[] = "PhoneNum.Dial";

// The number a modem dials for a directory entry: the last run of dial
// characters (digits, comma, W and w) that ends with a digit, cut after that
// digit. Empty when the entry holds no digit.
std::string DialNumberOf(const std::string& entry);

// The phone directory dialog without its window: the window forwards the
// edits and clicks of its drop-down list and buttons here and shows what
// this holds.
//
// The entries are kept in the order of a sorted drop-down list, which
// ignores letter case (ASCII letters only; entries equal but for case keep
// the order they had). The same comparison decides whether a text already
// is an entry, so Save and Delete agree with what the list shows.
//
// Every file operation leaves its result in LastError(): empty when it
// worked, else a sentence for the window to show. A failed write keeps the
// list in memory as edited, and the file as it was; the next write saves
// the whole list again.
class TPhoneDirectory {
public:
    // Loads the entries when the file exists (CR LF or LF line ends, empty
    // lines skipped). A caller's number that is not empty is shown as the
    // text and in the number label.
    TPhoneDirectory(const std::filesystem::path& dataFolder, std::string dialNumber);

    const std::filesystem::path& DirectoryPath() const { return directoryPath_; }
    const std::vector<std::string>& Entries() const { return entries_; }
    // The text of the drop-down list's edit field.
    const std::string& Text() const { return text_; }
    const std::string& DialNumber() const { return dialNumber_; }
    const std::string& NumLblText() const { return numLblText_; }
    bool SaveEnabled() const { return saveEnabled_; }
    const std::string& LastError() const { return lastError_; }

    // Typing in the drop-down list or choosing one of its entries.
    void DialCBChange(const std::string& text);
    // Save: adds the text as an entry unless it is one already (or empty,
    // which the file could not give back).
    void SauverBtnClick();
    // Delete: removes the entry the text names.
    void EffacerBtnClick();
    // True when the dialog closes with OK: only with a number to dial.
    bool OkBtnClick() const { return !dialNumber_.empty(); }

private:
    void Load();
    void WriteEntries();
    std::vector<std::string>::iterator FindEntry(const std::string& text);

    std::filesystem::path directoryPath_;
    std::vector<std::string> entries_;
    std::string text_;
    std::string dialNumber_;
    std::string numLblText_;
    bool saveEnabled_ = false;
    std::string lastError_;
};
