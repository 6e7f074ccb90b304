#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Where the sequence maker keeps its files, all inside the data folder.
struct TDataFolders {
    std::filesystem::path Data;
    std::filesystem::path Vortan;   // stored single-channel images
    std::filesystem::path Cable;    // cable sets and the segment library
    std::filesystem::path Sequence; // sets of sequences

    explicit TDataFolders(const std::filesystem::path& data);
};

// Creates the folders that are missing, Vortan first, then Cable and
// Sequence. Returns, for the first one that is neither there nor can be
// made, its path and the reason.
std::optional<std::string> CreateMissingFolders(const TDataFolders& folders);

// The folder of the first command-line argument (a file, or a folder given
// with its final separator), made absolute; none without an argument or
// when the argument names no folder.
std::optional<std::filesystem::path> ArgumentFolder(const std::vector<std::string>& arguments);
