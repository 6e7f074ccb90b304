/*
 * Derives the three data subfolders from one data folder and creates any that are missing. It also
 * finds the folder named by the first program argument.
 */
#include "shell/data_folders.h"

#include <system_error>

TDataFolders::TDataFolders(const std::filesystem::path& data)
    : Data(data), Vortan(data / "Vortan"), Cable(data / "Cable"), Sequence(data / "Sequence") {}

std::optional<std::string> CreateMissingFolders(const TDataFolders& folders) {
    for (const std::filesystem::path& folder : {folders.Vortan, folders.Cable, folders.Sequence}) {
        std::error_code error;
        // create_directories also creates Data and any other missing parents.
        std::filesystem::create_directories(folder, error);
        // A folder passes only when nothing failed and a directory is really there; the first
        // failure is returned, and later folders are not tried.
        if (!error && std::filesystem::is_directory(folder, error)) continue;
        const std::string reason = error ? error.message() : "a file of that name is in the way";
        return folder.string() + ": " + reason;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> ArgumentFolder(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return std::nullopt;
    // For example, "bin/prog" gives "bin", while a bare "prog" gives an empty path and no folder.
    const std::filesystem::path folder = std::filesystem::path(arguments.front()).parent_path();
    if (folder.empty()) return std::nullopt;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    // If making the path absolute fails, the relative folder is returned.
    return error ? folder : absolute;
}
