#pragma once

#include "common/field_time.h"
#include "model/expected_signal.h"
#include "planning/sequence_field_time.h"
#include "shell/configuration.h"

#include <string>

// Separator codes of the spreadsheet export.
inline constexpr int kTabSeparator = 9;
inline constexpr int kCommaSeparator = 44;
inline constexpr int kSpaceSeparator = 32;

// The maker's web pages the Help menu opens.
struct TWebPages {
    std::string HomePage = "https://www.kelm-instruments.example/";
    std::string ProductSupport = "https://www.kelm-instruments.example/support";
    std::string LastUpdate = "https://www.kelm-instruments.example/updates";
};

// What the window assumes of the field: the field-time model and the
// receiver it plans for, and the site every reading's signal is judged on.
struct TFieldModelSettings {
    TFieldTimeModel Model;
    int Channels = kMaxReceiverChannels;
    TSiteModel Site;
    // The user has stored a site of their own: the Optimise dialog then
    // weighs the noise unless told not to.
    bool SiteChosen = false;
};

// What the main window keeps between runs. Defaults are the values of a
// first run with nothing stored.
struct TMainSettings {
    TConfiguration Configuration;
    // As stored; the window turns it into a separator it knows with
    // KnownSeparator, so an unknown code is written back as space.
    int TabSeparateur = kSpaceSeparator;
    TWebPages WebPages;
    TFieldModelSettings FieldModel;
};

// Tab and comma are kept; every other code is space.
int KnownSeparator(int code);

// Only web addresses are handed to the desktop: a settings file must not be
// able to make a Help command open a local file or start a program.
bool IsWebLocation(const std::string& location);
