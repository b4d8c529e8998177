#include "commands.h"

#include <cstdio>
#include <filesystem>

#include "host.h"
#include "output.h"

namespace orthtool {

void ReportError(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "orth: %s\n", message.c_str());
}

void ReportWarning(const std::string& message) {
    ReportError("warning: " + message);
}

std::string DefaultUserLexiconPath() {
    return HostPersonalLexiconPath();
}

void UsePersonalLexicon(SessionSettings& settings) {
    if (!settings.userLexicon.empty()) return;
    std::string personal = DefaultUserLexiconPath();
    if (personal.empty()) return;
    std::error_code error;
    bool exists = std::filesystem::exists(personal, error);
    if (error) {
        ReportWarning(personal + ": cannot read the personal lexicon: " + error.message());
        return;
    }
    if (!exists) return;
    settings.userLexicon = personal;
    settings.userLexiconOptional = true;
}

void ReportBinary(const std::string& label) {
    ReportWarning(label + ": binary data, passed over");
}

}  // namespace orthtool
