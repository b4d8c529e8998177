/*
 * Looks option names up by exact, case-sensitive comparison and lists them in table order; the
 * first matching entry gives the mask.
 */
#include "option_names.h"

namespace orthtool {

uint32_t OptionMask(const std::string& name) {
    for (const OptionName& option : kOptionNames) {
        if (name == option.name) return option.mask;
    }
    return 0;
}

std::vector<std::string> OptionNameList() {
    std::vector<std::string> names;
    for (const OptionName& option : kOptionNames) names.push_back(option.name);
    return names;
}

}  // namespace orthtool
