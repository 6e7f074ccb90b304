/*
 * Holds the rules of the cable set window: a working copy of the cable set, the library file
 * Segments.org in the cable folder, and two lists built from that file. Refresh rereads the
 * library, creating it with one cleared record when it is missing. It splits the records into rows
 * the user may include and records left out. Commands that change the cable or the rows follow up
 * with Refresh or RewriteLibrary. The library is rewritten from the rows plus the left-out
 * records, and only while the last read succeeded. Saving runs PrepareSave, then a file choice,
 * then SaveTo.
 */
#include "cable_editor.h"

#include "cable_files.h"
#include "common/numbers.h"

#include <algorithm>
#include <cctype>

namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateLibrary = "create Segments.org";
constexpr const char* kLibraryLeftAlone =
    "\n\nThe segment library is left as it is: no segment can be created, changed or "
    "deleted until it can be read.";
constexpr const char* kDuplicateNodes = "Duplicate node number(s)";
constexpr const char* kIncompatibleWith = " incompatible with ";
constexpr const char* kEnterSegmentName = "Enter a segment name";
constexpr const char* kEnterCableName = "Enter a cable set name";

std::string_view Trimmed(std::string_view text) {
    const auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)); };
    // White space is stripped from both ends; an all-blank text becomes empty.
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsUsableName(std::string_view name) {
    // The NoName test looks anywhere in the untrimmed text, so "MyNoNameSet" is refused as well.
    return !Trimmed(name).empty() && name.find(kNoName) == std::string_view::npos;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A row keeps only two decimals of the spacing, and what is read back from
// a row (to include it or to rewrite the library) is what it shows.
TSegment AsListed(TSegment segment) {
    // The spacing is rounded through its two-decimal text: 1.234 becomes 1.23, and text that does
    // not parse gives 0.
    segment.NodeSpacing =
        static_cast<float>(ParseDecimal(FormatFixed2(segment.NodeSpacing)).value_or(0));
    return segment;
}

} // namespace

TSegmentRow RowOf(const TSegment& segment) {
    // Only a Reversible of exactly 1 shows "yes"; any other value shows "no".
    return {segment.Name(), std::to_string(segment.FirstNode), std::to_string(segment.LastNode),
            FormatFixed2(segment.NodeSpacing), segment.Reversible == 1 ? "yes" : "no"};
}

std::optional<TSegment> SegmentFromEntry(const TSegmentEntry& entry, TMessages& messages) {
    if (!IsUsableName(entry.Name)) {
        messages.ErrorBox(kEnterSegmentName, kCableErrorCaption);
        return std::nullopt;
    }
    const std::optional<double> spacing = ParseDecimal(entry.SpacingText);
    if (!spacing) {
        messages.ErrorBox(kInvalidNumber, kCableErrorCaption);
        return std::nullopt;
    }
    TSegment segment;
    // The name is stored trimmed, so "  A1 " is saved as "A1".
    segment.SetName(Trimmed(entry.Name));
    segment.NodeSpacing = static_cast<float>(*spacing);
    // Nodes typed as 9 and 3 become first node 3 and last node 9.
    segment.FirstNode = static_cast<int16_t>(std::min(entry.FirstNode, entry.LastNode));
    segment.LastNode = static_cast<int16_t>(std::max(entry.FirstNode, entry.LastNode));
    segment.Reversible = entry.Reversible ? 1 : 0;
    return segment;
}

bool ReadCableToModify(const fs::path& file, TCable& cable, TMessages& messages) {
    const TFileStatus status = ReadCableFile(file, cable);
    if (!status) messages.ErrorBox(status.Error(), kCableErrorCaption);
    return status.IsOk();
}

TCableEditor::TCableEditor(fs::path cableFolder, const TCable& cable, TMessages& messages)
    : cableFolder_(std::move(cableFolder)), cable_(cable), messages_(messages) {}

fs::path TCableEditor::LibraryPath() const {
    return cableFolder_ / kSegmentLibraryName;
}

// The same problem is said once, however often the lists are refreshed.
void TCableEditor::Refresh() {
    // Both lists are rebuilt from scratch each time, so no row outlives the file read it came
    // from.
    available_.clear();
    leftOut_.clear();
    std::vector<TSegment> library;
    const TFileStatus status = ReadLibrary(library);
    libraryRead_ = status.IsOk();
    // A failure is shown only when its text differs from the last one reported. libraryProblem_ is
    // cleared after a good read, so the same failure is shown again after a success.
    if (!libraryRead_ && status.Error() != libraryProblem_)
        messages_.ErrorBox(status.Error() + kLibraryLeftAlone, kCableErrorCaption);
    libraryProblem_ = libraryRead_ ? std::string() : status.Error();
    for (const TSegment& segment : library)
        (segment.IsEmpty() || UsedByName(segment) ? leftOut_ : available_).push_back(segment);
    // Only the rows are rounded; leftOut_ keeps its records byte for byte for the next rewrite.
    std::transform(available_.begin(), available_.end(), available_.begin(), AsListed);
}

TFileStatus TCableEditor::ReadLibrary(std::vector<TSegment>& library) {
    std::error_code error;
    // An error while testing for the file counts as missing, and the library is then created.
    if (!fs::exists(LibraryPath(), error)) {
        messages_.Tell(kCreateLibrary);
        // A new library holds one cleared record, which Refresh puts in leftOut_, so the new file
        // is not empty.
        if (TFileStatus status = WriteSegmentLibrary(LibraryPath(), {TSegment()}); !status)
            return status;
    }
    return ReadSegmentLibrary(LibraryPath(), library);
}

bool TCableEditor::UsedByName(const TSegment& segment) const {
    const std::string name = Lower(segment.Name());
    // Only the used slots are compared: with "Top" in the cable, a library segment "TOP" is left
    // out.
    return std::any_of(cable_.Segments, cable_.Segments + cable_.UsedSegmentCount(),
                       [&](const TSegment& used) { return Lower(used.Name()) == name; });
}

bool TCableEditor::IsAvailableRow(int row) const {
    return row >= 0 && row < static_cast<int>(available_.size());
}

void TCableEditor::Include(int availableRow) {
    if (!IsAvailableRow(availableRow)) {
        messages_.Tell(kItemNotSelected);
        return;
    }
    const TSegment& added = available_[availableRow];
    // On a conflict the caption is "Duplicate node number(s)" and the text names both segments.
    // Either way Refresh follows, so an included segment drops out of the rows by its name.
    if (const TSegment* conflict = cable_.IncludeConflict(added))
        messages_.ErrorBox(added.Name() + kIncompatibleWith + conflict->Name(), kDuplicateNodes);
    else
        cable_.Append(added);
    Refresh();
}

void TCableEditor::Exclude(int usedRow) {
    if (usedRow < 0 || usedRow >= cable_.UsedSegmentCount()) return;
    cable_.Remove(usedRow);
    Refresh();
}

TSegment TCableEditor::SegmentToEdit(int availableRow) {
    // With no row chosen, the segment editor opens on a cleared segment named NoName.
    if (IsAvailableRow(availableRow)) return available_[availableRow];
    messages_.Tell(kItemNotSelected);
    return TSegment();
}

void TCableEditor::ApplyEdit(const TSegment& segment, TSegmentEditResult result, int selectedRow) {
    // Nothing is written while the library cannot be read, so its file keeps what it holds.
    if (result == TSegmentEditResult::Cancel || !libraryRead_) return;
    // Modify with a chosen row replaces that row. Add, or Modify with no row, appends only when no
    // listed row's name contains the new name.
    if (result == TSegmentEditResult::Modify && IsAvailableRow(selectedRow)) {
        available_[selectedRow] = AsListed(segment);
    } else {
        const std::string name = segment.Name();
        const bool listed = std::any_of(available_.begin(), available_.end(), [&](auto& row) {
            return row.Name().find(name) != std::string::npos;
        });
        if (!listed) available_.push_back(AsListed(segment));
    }
    RewriteLibrary();
}

void TCableEditor::DeleteAvailable(int row) {
    // With fewer than two rows nothing is deleted, so the last row cannot be removed.
    if (!libraryRead_ || !IsAvailableRow(row) || available_.size() < 2) return;
    // Cancel is the default button, so only an explicit OK deletes the row.
    const TMessageButton answer =
        messages_.Ask("Delete " + available_[row].Name(), "Are you sure ?",
                      {TMessageButton::Ok, TMessageButton::Cancel}, TMessageButton::Cancel,
                      TMessageIcon::Question);
    if (answer != TMessageButton::Ok) return;
    available_.erase(available_.begin() + row);
    RewriteLibrary();
}

void TCableEditor::RewriteLibrary() {
    std::error_code error;
    // When the file is gone, nothing is written and no message is shown.
    if (!fs::exists(LibraryPath(), error)) return;
    std::vector<TSegment> records = available_;
    // Rows come first and left-out records after them, so records left out from between rows move
    // to the end of the file.
    records.insert(records.end(), leftOut_.begin(), leftOut_.end());
    if (TFileStatus status = WriteSegmentLibrary(LibraryPath(), records); !status)
        messages_.ErrorBox(status.Error(), kCableErrorCaption);
}

TCableSaveStep TCableEditor::PrepareSave(std::string_view typedName) {
    if (!IsUsableName(typedName)) {
        messages_.ErrorBox(kEnterCableName, kCableErrorCaption);
        return TCableSaveStep::KeepOpen;
    }
    // The name is checked before the set is tested for segments, so an empty set with a blank name
    // still keeps the window open.
    if (cable_.UsedSegmentCount() == 0) return TCableSaveStep::CloseWithoutSaving;
    // The name is stored only on the way to saving, so the file chooser can then propose it.
    cable_.SetName(typedName);
    return TCableSaveStep::ChooseFile;
}

bool TCableEditor::SaveTo(fs::path file) {
    // "set" becomes "set.cbl", while "a.cbl" and "set.v2" keep their extensions.
    if (!file.has_extension()) file += kCableExtension;
    const TFileStatus status = WriteCableFile(file, cable_);
    if (!status) messages_.ErrorBox(status.Error(), kCableErrorCaption);
    return status.IsOk();
}
