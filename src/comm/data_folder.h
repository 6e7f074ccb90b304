#pragma once

#include <filesystem>

// The per-user folder holding what sat beside the program on its first
// platform: "Vortan" (stored single-channel images), "PhoneNum.Dial", and the
// cable and sequence folders. $ORDANIX_HOME when set, else the user's
// application data folder.
std::filesystem::path DataFolder();

// The "Vortan" folder inside it, created when missing.
std::filesystem::path VortanFolder();
