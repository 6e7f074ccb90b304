#pragma once

// The stored image of a sequence sent to the single-channel family: a
// numbered ".ele" file in the Vortan folder that the processing software
// needs to read the instrument's data. Files accumulate; none is ever
// rewritten, and only a file just made for an upload that failed is deleted.

#include "model/sequence.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

inline constexpr std::size_t kVortanStorageSize = 22156;
using TVortanStorage = std::array<uint8_t, kVortanStorageSize>;

inline constexpr int kStoredElectrodes = 255;   // electrodes 0..254
inline constexpr int kStoredQuadripoles = 1500; // quadripoles 0..1499

inline constexpr const char* kStoredImageRequired =
    " File required for downloading to INVREX software";

// Whether image is the stored image of the sequence: same name, array type
// and counts, same listed electrodes and same quadripoles. Settings such as
// Area, Line or Time are not compared.
bool SameAsStored(const TVortanStorage& image, const TSequence& s);

void FillStored(TVortanStorage& image, const TSequence& s);

// File name of the number-th stored image, e.g. "PROFILE1_E48_Q601_#1.ele".
std::string StoredImageName(const TSequence& s, int number);

// A missing folder, or a stored image that cannot be read or written.
class TStoredImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TStoredImage {
    int Number = 0;
    std::filesystem::path Path;
    bool Created = false; // made now, not found from an earlier upload
};

// The stored image of the sequence: the first numbered file holding it, or
// else a new file under the first free number. Throws TStoredImageError.
TStoredImage FindOrStoreImage(const std::filesystem::path& vortanFolder, const TSequence& s);

// Removes the image if FindOrStoreImage made it: its sequence never reached
// the instrument. An image found from an earlier upload stays. Empty, or why
// the file could not be removed.
std::string DiscardNewImage(const TStoredImage& image);

// What the user is told about the stored image file.
std::string StoredImageMessage(const std::filesystem::path& imagePath);
