#pragma once

#include "cable.h"
#include "common/file_status.h"
#include "common/messages.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kCableErrorCaption = " Cable error";
inline constexpr const char* kItemNotSelected = "Item not Selected";
inline constexpr const char* kInvalidNumber = "One of the numeric values is unvalide !!!";

// The texts of one list row: "First" and "Last" in decimal, "Spacing" with
// two decimals, "Rev" yes or no.
struct TSegmentRow {
    std::string Name, First, Last, Spacing, Rev;
};
TSegmentRow RowOf(const TSegment& segment);

// What the segment editor hands back, read from its fields.
struct TSegmentEntry {
    std::string Name;
    std::string SpacingText;
    int FirstNode = 1;
    int LastNode = 1;
    bool Reversible = false;
};

// The segment the editor's Add or Modify makes of its fields; none, with the
// reason shown, when the name is blank or holds "NoName" or the spacing is
// not a number. The smaller node number becomes the first node.
std::optional<TSegment> SegmentFromEntry(const TSegmentEntry& entry, TMessages& messages);

// Reads the cable set file to modify; a file that is not one is shown with
// the reader's reason and false is returned, the cable left as it was.
bool ReadCableToModify(const std::filesystem::path& file, TCable& cable, TMessages& messages);

enum class TSegmentEditResult { Add, Modify, Cancel };
enum class TCableSaveStep { KeepOpen, CloseWithoutSaving, ChooseFile };

// The rules of the cable set window over one cable set and the segment
// library of the cable folder. Rows are numbered as the window lists them;
// -1 stands for no row.
class TCableEditor {
public:
    TCableEditor(std::filesystem::path cableFolder, const TCable& cable, TMessages& messages);

    const TCable& Cable() const { return cable_; }
    // The library segments the cable set does not use by name, in file
    // order, as their rows show them. Empty slots (the cleared record a new
    // library starts with) are no segments and are not listed.
    const std::vector<TSegment>& Available() const { return available_; }
    std::filesystem::path LibraryPath() const;

    // Re-reads the library, creating it when missing.
    void Refresh();
    // False while the library could not be read: its segments are then
    // neither listed nor created, changed or deleted, so that the file is
    // never replaced by what the lists hold.
    bool CanEditLibrary() const { return libraryRead_; }
    void Include(int availableRow);
    void Exclude(int usedRow);

    // The segment the segment editor opens with.
    TSegment SegmentToEdit(int availableRow);
    void ApplyEdit(const TSegment& segment, TSegmentEditResult result, int selectedRow);
    void DeleteAvailable(int row);

    // Checks the name typed for the cable set and stores it when the set is
    // to be saved.
    TCableSaveStep PrepareSave(std::string_view typedName);
    // Writes the cable set file; ".cbl" is added to a name without extension.
    bool SaveTo(std::filesystem::path file);

private:
    TFileStatus ReadLibrary(std::vector<TSegment>& library);
    bool IsAvailableRow(int row) const;
    bool UsedByName(const TSegment& segment) const;
    void RewriteLibrary();

    std::filesystem::path cableFolder_;
    TCable cable_;
    TMessages& messages_;
    std::vector<TSegment> available_;
    // Library records not listed (the cable set uses their name, or they are
    // empty slots): kept in the file when it is rewritten from the rows.
    std::vector<TSegment> leftOut_;
    bool libraryRead_ = false;
    // Why the library could not be read, as last said; empty once read.
    std::string libraryProblem_;
};
