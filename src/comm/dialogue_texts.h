#pragma once

#include <string_view>

// The messages of the upload and modem commands, as the instruments' users
// know them.
inline constexpr const char* kCommunicationStopped = "Communication stopped";
inline constexpr const char* kUploadError = "An error occured during upload";
inline constexpr const char* kCorrectlyLoaded = " correctly loaded ";
inline constexpr const char* kOnMemory = " On Memory ";
inline constexpr const char* kUploadProcess = "Upload process";
inline constexpr const char* kSelectVortanMenu =
    "Select VORTAN menu to upload sequence and press < OK >";
// How the questions of the link end: the button to press in the window. The
// command line says instead what its user does.
inline constexpr const char* kPressOk = " and press < OK >";
inline constexpr const char* kClickOkButton = " click <OK Button>";
static_assert(std::string_view(kSelectVortanMenu).ends_with(kPressOk));
inline constexpr const char* kStartWith = "Start with ";
inline constexpr const char* kMemoryFull = "memory full can't store new sequence";
inline constexpr const char* kDeleted = " deleted";
inline constexpr const char* kConnected = "Connected";
inline constexpr const char* kTooManyQuadripoles = "Error!!! Quadripoles sequences > 1500";
// The wake-up found no instrument answering on the line.
inline constexpr const char* kUnknownBaudrate = "Unknown Baudrate";
