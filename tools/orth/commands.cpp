/*
 * Words the program's messages, with warnings and binary-data notices all passing through
 * ReportError, and gives the personal lexicon's path.
 */
#include "commands.h"

#include <cstdio>
#include <filesystem>

#include "host.h"
#include "output.h"
#include "personal_lexicon.h"

namespace orthtool {

void ReportError(const std::string& message) {
    // Buffered output goes first, so it precedes the message on a shared terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "orth: %s\n", message.c_str());
}

void ReportWarning(const std::string& message) {
    ReportError("warning: " + message);
}

std::string DefaultUserLexiconPath() {
    return PersonalLexiconPath();
}

void ReportBinary(const std::string& label) {
    ReportWarning(label + ": binary data, passed over");
}

}  // namespace orthtool
