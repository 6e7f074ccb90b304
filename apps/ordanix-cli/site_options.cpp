#include "site_options.h"

#include "cli_args.h"

void SetSiteOption(TSiteModel& site, float TSiteModel::*value, const std::string& option,
                   const std::string& text) {
    site.*value = DecimalOption(option, text);
    if (const std::string problem = SiteModelProblem(site); !problem.empty())
        FailOption(option, text, problem);
}
