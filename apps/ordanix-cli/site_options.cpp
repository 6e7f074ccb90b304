#include "site_options.h"

void SetSiteOption(TSiteModel& site, float TSiteModel::*value, const std::string& option,
                   const std::string& text) {
    site.*value = DecimalOption(option, text);
    if (const std::string problem = SiteModelProblem(site); !problem.empty())
        FailOption(option, text, problem);
}

void AddSignalSiteOptions(TOptionTable& table, TSiteModel& site, std::string* named) {
    for (const auto& [option, value] : {std::pair{"--resistivity", &TSiteModel::Resistivity},
                                        std::pair{"--current", &TSiteModel::CurrentMa},
                                        std::pair{"--noise-floor", &TSiteModel::NoiseFloorMv}})
        table.WithValue[option] = [&site, named, option, value](const std::string& v) {
            SetSiteOption(site, value, option, v);
            if (named) *named = option;
        };
}
