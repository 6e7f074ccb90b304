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
// LastError() holds what the last call has to tell the user, empty when
// nothing: a file that exists but could not be read (said once, at opening),
// or a write that failed. A file that could not be read is never written,
// so no entry in it is lost: Save and Delete are then off. A failed write
// keeps the list in memory as edited, and the file as it was; the next write
// saves the whole list again. Save and Delete tell each failed write; the
// write of every change of the text tells only the first failure after one
// that worked, so typing in a directory that cannot be saved does not raise
// a message per keystroke.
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
    // False when the file exists but could not be read: it is left alone.
    bool CanChangeFile() const { return !unreadable_; }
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
    enum class TTell { EveryFailure, FirstFailure };
    void Load();
    void WriteEntries(TTell tell);
    std::vector<std::string>::iterator FindEntry(const std::string& text);

    std::filesystem::path directoryPath_;
    std::vector<std::string> entries_;
    std::string text_;
    std::string dialNumber_;
    std::string numLblText_;
    bool saveEnabled_ = false;
    bool unreadable_ = false;
    bool failureTold_ = false; // since the last write that worked
    std::string lastError_;
};
