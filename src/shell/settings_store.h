#pragma once

#include "shell/main_settings.h"

#include <filesystem>
#include <string>

// The main window's settings in the user's settings file (organisation
// "Kelm Instruments", keys under Vortan/Initialisation/OrdanixII).

// Reads what is stored over the values already in settings. Returns the
// first problem for the user (empty when none); the values after it are
// not read and keep what they had.
std::string ReadMainSettings(TMainSettings& settings);

// Writes every setting, and the data folder under Vortan/Initialisation/Invrex
// for the maker's processing software. Returns the problem (empty when none).
std::string WriteMainSettings(const TMainSettings& settings,
                              const std::filesystem::path& dataFolder);
