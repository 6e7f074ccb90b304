/*
 * Builds the messages a reader uses to refuse a file. NotA wraps a reason with the path and the
 * kind of file, and ImageSizeProblem explains a size mismatch, treating any larger size as too
 * long.
 */
#include "record_image.h"

TFileStatus NotA(const std::filesystem::path& path, std::string_view what,
                 const std::string& reason) {
    return TFileStatus::Fail(path.string() + ": not a " + std::string(what) + " (" + reason + ")");
}

std::string ImageSizeProblem(std::size_t fileSize, std::size_t imageSize) {
    const std::string expected = std::to_string(imageSize) + " bytes";
    if (fileSize == imageSize) return "";
    if (fileSize > imageSize) return "longer than the " + expected + " of one";
    if (fileSize == 0) return "an empty file";
    return std::to_string(fileSize) + " bytes instead of " + expected;
}
