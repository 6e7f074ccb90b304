#pragma once

#include "cli_args.h"
#include "model/expected_signal.h"

#include <string>

// --resistivity, --current, --noise-floor or --relative-error TEXT: sets that
// value of the site, refusing a value outside the site's ranges with the
// option named.
void SetSiteOption(TSiteModel& site, float TSiteModel::*value, const std::string& option,
                   const std::string& text);

// --resistivity, --current and --noise-floor, what a check of the readings'
// signal takes, into the table, each setting its value of the site; named,
// when given, gets the name of each as it comes.
void AddSignalSiteOptions(TOptionTable& table, TSiteModel& site, std::string* named = nullptr);
