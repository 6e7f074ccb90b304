/*
 * Keeps the user's named sequence records and moves them between a folder and memory. Opening
 * clears the set, reads the folder's comment file, then appends every .sqx image in name order
 * under a unique name (letter case ignored) without marking the set modified. Importing picks a
 * reader by extension and adds through Add, which does mark it. Saving writes every file beside
 * its target and flushes once, then swaps the files in, and only then deletes images whose names
 * the set no longer produces.
 */
#include "sequence_set.h"

#include "common/display_text.h"
#include "common/file_io.h"
#include "common/fixed_text.h"
#include "file_names.h"
#include "legacy_sequence.h"
#include "sequence_file.h"
#include "text_sequence_reader.h"
#include "text_sequence_writer.h"
#include "unified_data.h"

#include <algorithm>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Cuts the name to kTextFieldSize - 1 characters, the length a stored name keeps (31 by
// UniqueName's comment); shorter names come back whole.
std::string StoredName(std::string_view name) {
    return std::string(name.substr(0, kTextFieldSize - 1));
}

// The extension keeps its dot and is lowercased before the compare, so "A.SQX" matches ".sqx";
// callers pass lowercase extensions.
bool HasExtension(const fs::path& file, std::string_view extension) {
    return Lower(file.extension().string()) == extension;
}

// Splits on LF and drops one CR at the end of each line, so CR LF and LF files give the same
// lines. A final line end adds no empty line: "a\r\nb\r\n" gives "a" and "b", which undoes
// JoinLines; an empty file gives no lines.
std::vector<std::string> SplitCommentLines(const std::vector<std::byte>& bytes) {
    std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// A folder without the comment file has an empty comment, and so does one where asking whether the
// file exists fails. The comment is cleared first, so a failed read leaves it empty.
TFileStatus ReadComment(const fs::path& folder, std::vector<std::string>& comment) {
    comment.clear();
    const fs::path file = folder / kCommentFileName;
    std::error_code error;
    if (!fs::exists(file, error)) return TFileStatus::Ok();
    std::vector<std::byte> bytes;
    if (TFileStatus status = ReadFileBytes(file, bytes); !status) return status;
    comment = SplitCommentLines(bytes);
    return TFileStatus::Ok();
}

// The set's own files in a folder: its sequence images, in name order.
std::vector<fs::path> SequenceFilesIn(const fs::path& folder, std::error_code& error) {
    std::vector<fs::path> files;
    // The loop stops at the first listing or file-type error and hands it to the caller, together
    // with the files found before it.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (HasExtension(it->path(), kSequenceExtension) && it->is_regular_file(error))
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

TFileStatus FolderError(const char* what, const fs::path& folder, const std::error_code& error) {
    return TFileStatus::Fail(std::string(what) + " \"" + folder.string() +
                             "\": " + error.message());
}

// Passes the status through unchanged, showing a failure in an error box on the way.
TFileStatus Shown(TFileStatus status, TMessages& messages) {
    if (!status) messages.ErrorBox(status.Error(), "");
    return status;
}

// A file written in full under a temporary name, waiting to replace Target.
struct TStaged {
    fs::path Temporary;
    fs::path Target;
};

// Removes the temporaries only; removal errors are ignored, because this runs while another
// failure is being returned.
void Discard(const std::vector<TStaged>& staged) {
    std::error_code ignored;
    for (const TStaged& file : staged)
        fs::remove(file.Temporary, ignored);
}

// The bytes go to a file beside the target, with the flush left for later; only a file that was
// written is recorded, for replacing or discarding.
TFileStatus Stage(const fs::path& target, std::span<const std::byte> bytes,
                  std::vector<TStaged>& staged) {
    fs::path temporary;
    TFileStatus status = WriteBeside(target, bytes, temporary, TFlush::Later);
    if (status) staged.push_back({temporary, target});
    return status;
}

TFileStatus WriteSetFiles(const TSequenceSet& set, const fs::path& folder) {
    std::vector<TStaged> staged;
    const std::string comment = JoinLines(set.Comment);
    TFileStatus status =
        Stage(folder / kCommentFileName, std::as_bytes(std::span(comment)), staged);
    const std::vector<std::string> names = SetFileNames(set);
    for (int i = 0; status && i < set.Count(); ++i)
        status = Stage(folder / names[i], BytesOf(set.At(i)), staged);
    // One flush for the whole set costs what one file's would.
    if (status) status = FlushFileSystemOf(folder);
    // No target has been touched yet, so discarding the temporaries leaves the folder's previous
    // set as it was.
    if (!status) {
        Discard(staged);
        return status;
    }
    // Targets are replaced in staging order. When one replacement fails, the files already
    // replaced stay, and the temporaries not yet used are removed.
    for (size_t i = 0; i < staged.size(); ++i)
        if (status = ReplaceWith(staged[i].Temporary, staged[i].Target); !status) {
            Discard({staged.begin() + i + 1, staged.end()});
            return status;
        }
    // Only now that the new set is whole do the files of removed sequences go.
    std::set<std::string> kept(names.begin(), names.end());
    // Any .sqx file whose exact name is not among the new names is removed; a failed removal
    // returns at once and leaves the rest.
    std::error_code error;
    for (const fs::path& old : SequenceFilesIn(folder, error))
        if (!kept.count(old.filename().string()) && !fs::remove(old, error))
            return FolderError("Cannot remove an old sequence file in", folder, error);
    if (error) return FolderError("Cannot list", folder, error);
    return TFileStatus::Ok();
}

// Name of an imported file's sequence: the file name without folder and
// extension, blanks around it removed, at most 32 characters.
std::string NameFromFile(const fs::path& file) {
    std::string name = file.stem().string();
    const size_t first = name.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    name = name.substr(first, name.find_last_not_of(" \t") - first + 1);
    return name.substr(0, kTextFieldSize);
}

using TReader = TFileStatus (*)(const fs::path&, TSequence&);

// Readers of files named after their sequence: the record gets its unique
// name before it is read, and a name that cannot be made unique ends it.
TFileStatus ImportNamedByFile(TSequenceSet& set, const fs::path& file, TReader read,
                              TMessages& messages) {
    // The name is resolved before reading, so the reader gets a record whose title is already set.
    // A name that cannot be made unique fails without reading the file and without showing a
    // message.
    std::optional<std::string> name = set.UniqueName(NameFromFile(file));
    if (!name)
        return TFileStatus::Fail("A sequence named " + NameFromFile(file) +
                                 " is already in the set");
    auto s = std::make_unique<TSequence>();
    s->SetTitle(*name);
    TFileStatus status = read(file, *s);
    // Section errors are shown as information and every other failure in an error box; the
    // half-read record is dropped with its pointer.
    if (!status) {
        if (IsSectionError(status))
            messages.Tell(status.Error());
        else
            messages.ErrorBox(status.Error(), "");
        return status;
    }
    // Add checks the name again. Nothing has changed since it was made unique, so Add stores it
    // unchanged and marks the set modified.
    set.Add(std::move(s), *name);
    return TFileStatus::Ok();
}

// Readers of files that carry their own name.
TFileStatus ImportNamedInside(TSequenceSet& set, const fs::path& file, TReader read,
                              TMessages& messages) {
    // The title comes from the file itself, so the name is known only after reading; Add may
    // append "~" to it and fails only when that cannot make it unique.
    auto s = std::make_unique<TSequence>();
    if (TFileStatus status = read(file, *s); !status) return Shown(status, messages);
    const std::string name = s->Title();
    if (!set.Add(std::move(s), name))
        return TFileStatus::Fail("A sequence named " + DisplayText(name) +
                                 " is already in the set");
    return TFileStatus::Ok();
}

} // namespace

std::vector<std::string> TSequenceSet::Names() const {
    std::vector<std::string> names;
    for (const auto& s : sequences_)
        names.push_back(s->Title());
    return names;
}

// A linear scan that compares lowercased titles, so "LINE" finds "Line"; the first match wins.
int TSequenceSet::IndexOf(std::string_view name) const {
    const std::string wanted = Lower(name);
    for (int i = 0; i < Count(); ++i)
        if (Lower(sequences_[i]->Title()) == wanted) return i;
    return -1;
}

// Names are compared as they will be stored (31 characters): a longer name
// that differs only beyond would otherwise enter the set as a duplicate.
std::optional<std::string> TSequenceSet::UniqueName(std::string name) const {
    // Example with "Line" in the set: "line" clashes and becomes "line~", which is free and is
    // returned. A 31-character name that clashes grows to 32 with "~", is cut back to the same 31
    // characters for the compare, clashes again and, now 32 long, yields none.
    while (IndexOf(StoredName(name)) >= 0) {
        if (name.size() >= kTextFieldSize) return std::nullopt;
        name += "~";
    }
    return StoredName(name);
}

// Stores the record under the unique name, replacing its own title, and leaves Modified alone;
// OpenSet uses it so that opening a folder does not mark the set changed.
bool TSequenceSet::Append(std::unique_ptr<TSequence> s, std::string name) {
    std::optional<std::string> unique = UniqueName(std::move(name));
    if (!unique) return false;
    s->SetTitle(*unique);
    sequences_.push_back(std::move(s));
    return true;
}

bool TSequenceSet::Add(std::unique_ptr<TSequence> s, std::string name) {
    if (!Append(std::move(s), std::move(name))) return false;
    // Only a record that was actually added marks the set modified.
    Modified = true;
    return true;
}

void TSequenceSet::Remove(int index) {
    // An index out of range is ignored. Neither this nor Clear changes Modified, Comment or
    // Directory.
    if (index >= 0 && index < Count()) sequences_.erase(sequences_.begin() + index);
}

void TSequenceSet::Clear() {
    sequences_.clear();
}

std::vector<std::string> SetFileNames(const TSequenceSet& set) {
    // One name per sequence, in set order; WriteSetFiles indexes this list by sequence position.
    std::vector<std::string> names = DistinctFileStems(set.Names());
    for (std::string& name : names)
        name += kSequenceExtension;
    return names;
}

TFileStatus OpenSet(TSequenceSet& set, const fs::path& folder, TMessages& messages) {
    // Clearing first and setting the folder before any read means a failed open still leaves the
    // set pointing at this folder and holding what was read so far.
    set.Clear();
    set.Directory = folder;
    // A comment that cannot be read stops the open before any sequence is read.
    if (TFileStatus status = ReadComment(folder, set.Comment); !status)
        return Shown(status, messages);
    std::error_code error;
    const std::vector<fs::path> files = SequenceFilesIn(folder, error);
    if (error) return Shown(FolderError("Cannot list", folder, error), messages);
    for (const fs::path& file : files) {
        auto s = std::make_unique<TSequence>();
        if (TFileStatus status = ReadSequenceFile(file, *s); !status)
            return Shown(status, messages);
        const std::string name = s->Title();
        // Append keeps the first of two clashing names and renames later ones with "~", so the
        // failure below is reached only when that cannot make the name unique.
        if (!set.Append(std::move(s), name))
            return Shown(TFileStatus::Fail("\"" + file.string() + "\": the name " +
                                           DisplayText(name) + " is already in the set"),
                         messages);
    }
    return TFileStatus::Ok();
}

TFileStatus SaveSet(TSequenceSet& set, TMessages& messages) {
    if (TFileStatus status = WriteSetFiles(set, set.Directory); !status)
        return Shown(status, messages);
    // The flag is cleared only after the whole set was written; a failure leaves it set.
    set.Modified = false;
    return TFileStatus::Ok();
}

TSaveAsOutcome SaveSetAs(TSequenceSet& set, const fs::path& folder, TMessages& messages) {
    std::error_code error;
    // create_directory returns false both for a folder that already exists and for one that could
    // not be made; only an error other than file_exists counts as the second case.
    if (!fs::create_directory(folder, error)) {
        if (error && error != std::errc::file_exists)
            messages.ErrorBox(kDirectoryError, "");
        else
            messages.Tell(kPleaseCreateNewDirectory);
        return TSaveAsOutcome::ChooseAgain;
    }
    // After a failed write the new folder is not removed, and the set keeps its previous folder
    // and flag.
    if (TFileStatus status = WriteSetFiles(set, folder); !status) {
        Shown(status, messages);
        return TSaveAsOutcome::Failed;
    }
    // Only a complete save moves the set to the new folder, so later SaveSet calls write there.
    set.Directory = folder;
    set.Modified = false;
    return TSaveAsOutcome::Saved;
}

TFileStatus ImportSequenceFile(TSequenceSet& set, const fs::path& file, TMessages& messages) {
    // Files that carry their own name (.sqx, .seq) keep it; text and unified data files are named
    // after the file. The match ignores letter case.
    if (HasExtension(file, kSequenceExtension))
        return ImportNamedInside(set, file, ReadSequenceFile, messages);
    if (HasExtension(file, ".seq"))
        return ImportNamedInside(set, file, ReadLegacySequence, messages);
    if (HasExtension(file, ".txt"))
        return ImportNamedByFile(set, file, ImportTextSequence, messages);
    if (HasExtension(file, ".ohm") || HasExtension(file, ".shm"))
        return ImportNamedByFile(set, file, ReadUnifiedData, messages);
    return TFileStatus::Ok();
}
