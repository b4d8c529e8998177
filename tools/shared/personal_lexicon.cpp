/*
 * Builds lexicon paths from environment variables alone, without checking or creating the file or
 * folder; the path for a language replaces the file name of the shared one.
 */
#include "personal_lexicon.h"

#include <cstdlib>
#include <filesystem>

namespace orthtool {

std::string PersonalLexiconPath() {
#if defined(_WIN32)
    const char* appData = std::getenv("APPDATA");
    if (appData == nullptr || appData[0] == '\0') return "";
    return std::string(appData) + "\\orth\\user.lex";
#else
    // An empty variable counts as unset, so HOME is tried next.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] != '\0') return std::string(config) + "/orth/user.lex";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/orth/user.lex";
    return "";
#endif
}

std::string LanguagePersonalLexiconPath(const std::string& language) {
    std::string shared = PersonalLexiconPath();
    if (shared.empty()) return "";
    return (std::filesystem::path(shared).parent_path() / (language + ".lex")).string();
}

}  // namespace orthtool
