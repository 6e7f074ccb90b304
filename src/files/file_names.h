#pragma once

#include <string>
#include <string_view>
#include <vector>

// Sequence names and their files are compared without regard to letter case.
std::string Lower(std::string_view text);

// The file name of a sequence: its name with the extension replaced by the
// given one (".sqx", "_Quad.txt", ...). The extension is the text after the
// last dot of the name's last part (after any "/" or "\"), unless that dot
// starts the part. A name is outside input, so "/", "\" and NUL become "_",
// and a name that would give an empty or hidden file name (".", "..",
// ".profile") gets "_" in front: no name can lead out of the folder or hide
// its file, and every letter of the name stays in the file name. The name
// inside the record keeps what the user typed.
std::string SequenceFileName(std::string_view sequenceName, std::string_view extension);

// The file names (without extension) of sequences written into one folder,
// in the order given: two names that would share a file (letter case
// ignored), such as L1.a and L1.b, are kept apart by appending "~" to the
// later one (L1, L1~), so that no sequence overwrites another.
std::vector<std::string> DistinctFileStems(const std::vector<std::string>& sequenceNames);
