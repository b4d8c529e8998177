#include "lsp_mode.h"

namespace orthtool {

std::string DocumentMode(const std::string& configured, const std::string& languageId) {
    if (!configured.empty() && configured != "auto") return configured;
    return languageId;
}

std::string MaskForMode(std::string_view text, const std::string& /*modeName*/) {
    return std::string(text);
}

}  // namespace orthtool
