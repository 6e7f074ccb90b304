#pragma once

#include "model/expected_signal.h"

#include <string>

// --resistivity, --current, --noise-floor or --relative-error TEXT: sets that
// value of the site, refusing a value outside the site's ranges with the
// option named.
void SetSiteOption(TSiteModel& site, float TSiteModel::*value, const std::string& option,
                   const std::string& text);
