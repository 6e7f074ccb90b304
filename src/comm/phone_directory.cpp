/*
 * Keeps the phone directory list, loaded from a file in the data folder, sorted ignoring ASCII
 * case, and writes the whole list back after each change. The constructor loads the file once.
 * DialCBChange follows the edit field, derives the number to dial from it and rewrites the file,
 * telling only the first failure in a row. Save inserts the text at its sorted place and Delete
 * erases the matching entry; both rewrite the file and tell every failure. A file found unreadable
 * at load sets unreadable_, which blocks every later write and keeps Save and Delete from changing
 * the list.
 */
#include "phone_directory.h"

#include "common/file_io.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsDialCharacter(char c) {
    return IsDigit(c) || c == ',' || c == 'W' || c == 'w';
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only A–Z are folded, so "abc" sorts before "ABD". Texts equal but for case compare false both
// ways, so stable_sort and upper_bound leave them in the order they arrived.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return LowerAscii(x) < LowerAscii(y);
    });
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::vector<std::string> NonEmptyLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        // find gives npos when no newline is left; min turns that into the text's size, so a last
        // line with no line end is still taken.
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (!line.empty()) lines.emplace_back(line);
        // Without the min, a last line with no newline would remove one character past the end.
        // For "a\r\n\r\nb" the loop yields "a", then an empty line it skips, then "b".
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

// Every entry, the last one too, ends in CR LF. Load skips empty lines, so the trailing line end
// adds no entry.
std::string FileText(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries)
        text += entry + "\r\n";
    return text;
}

} // namespace

// Searches backwards: first for the last digit, then over dial characters until one is not. "Home
// 01,23W45x" gives "01,23W45": the 'x' is skipped, and the space ends the run. A run that reaches
// the start makes runStart rend, whose base is begin.
std::string DialNumberOf(const std::string& entry) {
    const auto lastDigit = std::find_if(entry.rbegin(), entry.rend(), IsDigit);
    if (lastDigit == entry.rend()) return {};
    const auto runStart = std::find_if_not(lastDigit, entry.rend(), IsDialCharacter);
    return std::string(runStart.base(), lastDigit.base());
}

TPhoneDirectory::TPhoneDirectory(const std::filesystem::path& dataFolder, std::string dialNumber)
    : directoryPath_(dataFolder / kPhoneDirectoryFileName), dialNumber_(std::move(dialNumber)) {
    Load();
    // An empty caller number leaves the text and the label empty.
    if (!dialNumber_.empty()) {
        text_ = dialNumber_;
        numLblText_ = dialNumber_;
    }
}

void TPhoneDirectory::DialCBChange(const std::string& text) {
    text_ = text;
    // Rewrites the unchanged list on every edit, telling only the first failure after a write that
    // worked.
    WriteEntries(TTell::FirstFailure);
    dialNumber_ = DialNumberOf(text_);
    numLblText_ = dialNumber_;
    // No entry is ever empty, so empty text enables Save; SauverBtnClick then refuses it.
    saveEnabled_ = !unreadable_ && FindEntry(text_) == entries_.end();
}

void TPhoneDirectory::SauverBtnClick() {
    lastError_.clear();
    if (unreadable_ || text_.empty() || FindEntry(text_) != entries_.end()) return;
    // upper_bound keeps entries_ sorted without sorting again.
    entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), text_, LessIgnoringCase),
                    text_);
    WriteEntries(TTell::EveryFailure);
    saveEnabled_ = false;
}

void TPhoneDirectory::EffacerBtnClick() {
    lastError_.clear();
    const auto entry = FindEntry(text_);
    if (unreadable_ || entry == entries_.end()) return;
    entries_.erase(entry);
    WriteEntries(TTell::EveryFailure);
}

// Anything at the path but nothing at all is read; what cannot be read
// marks the file as not ours to write.
void TPhoneDirectory::Load() {
    std::error_code error;
    // The error_code overload does not throw. A path that cannot be checked is not not_found, so
    // it goes on to the read, which then sets unreadable_ if it fails.
    if (std::filesystem::status(directoryPath_, error).type() ==
        std::filesystem::file_type::not_found)
        return;
    std::vector<std::byte> bytes;
    if (const TFileStatus status = ReadFileBytes(directoryPath_, bytes); !status) {
        unreadable_ = true;
        lastError_ = status.Error() +
                     "\n\nThe directory is shown without its entries, and the file is left as it "
                     "is until it can be read.";
        return;
    }
    entries_ =
        NonEmptyLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // The file may have been edited by hand, so it is sorted on load.
    std::stable_sort(entries_.begin(), entries_.end(), LessIgnoringCase);
}

void TPhoneDirectory::WriteEntries(TTell tell) {
    lastError_.clear();
    if (unreadable_) return;
    const std::string text = FileText(entries_);
    const std::string error =
        WriteFileAtomically(directoryPath_, std::as_bytes(std::span(text))).Error();
    if (error.empty()) {
        // A success re-arms FirstFailure, so the next failure is told again.
        failureTold_ = false;
        return;
    }
    if (tell == TTell::FirstFailure && failureTold_) return;
    lastError_ = error;
    failureTold_ = true;
}

// This is a linear search with the same case folding as the sort.
std::vector<std::string>::iterator TPhoneDirectory::FindEntry(const std::string& text) {
    return std::find_if(entries_.begin(), entries_.end(),
                        [&](const std::string& entry) { return EqualIgnoringCase(entry, text); });
}
