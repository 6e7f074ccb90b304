#pragma once

#include "cli_args.h"
#include "model/expected_signal.h"

#include <functional>
#include <string>

// --resistivity, --current, --noise-floor or --relative-error TEXT: sets that
// value of the site, refusing a value outside the site's ranges with the
// option named.
void SetSiteOption(TSiteModel& site, float TSiteModel::*value, const std::string& option,
                   const std::string& text);

// --resistivity R, --current MA and --noise-floor MV, plus --relative-error
// P when the command weighs the noise: each, when given, sets its value of
// the site that site(option) gives (the command may note the option).
void AddSiteOptions(TOptionTable& table, bool relativeError,
                    const std::function<TSiteModel&(const std::string& option)>& site);
