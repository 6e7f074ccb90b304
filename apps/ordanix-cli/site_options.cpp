/*
 * Connects the site's numeric options to TSiteModel fields through pointers to members, so one
 * handler shape serves every option.
 */
#include "site_options.h"

void SetSiteOption(TSiteModel& site, float TSiteModel::*value, const std::string& option,
                   const std::string& text) {
    // The value is stored first, so SiteModelProblem judges the whole site with the new value in
    // place.
    site.*value = DecimalOption(option, text);
    if (const std::string problem = SiteModelProblem(site); !problem.empty())
        FailOption(option, text, problem);
}

void AddSiteOptions(TOptionTable& table, bool relativeError,
                    const std::function<TSiteModel&(const std::string& option)>& site) {
    const struct {
        const char* Option;
        float TSiteModel::*Value;
    } options[] = {
        {"--resistivity", &TSiteModel::Resistivity},
        {"--current", &TSiteModel::CurrentMa},
        {"--noise-floor", &TSiteModel::NoiseFloorMv},
        {"--relative-error", &TSiteModel::RelativeErrorPercent},
    };
    for (const auto& [option, value] : options) {
        // Commands that pass false never get --relative-error in their table.
        if (value == &TSiteModel::RelativeErrorPercent && !relativeError) continue;
        // site is called each time the option is given, so the caller can note which option was
        // used, as plot does for its errors.
        table.WithValue[option] = [site, option, value](const std::string& text) {
            SetSiteOption(site(option), value, option, text);
        };
    }
}
