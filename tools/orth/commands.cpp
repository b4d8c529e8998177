#include "commands.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "host.h"
#include "output.h"
#include "personal_lexicon.h"

namespace orthtool {

void ReportError(const std::string& message) {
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

std::optional<InputText> ReadInput(const std::string& name, std::string* error) {
    if (name == "-") {
        std::optional<std::string> text = ReadStandardInput(error);
        if (!text) return std::nullopt;
        return DecodeInput(std::move(*text));
    }
    if (std::filesystem::is_directory(name)) {
        *error = name + ": is a folder, not a text";
        return std::nullopt;
    }
    errno = 0;
    std::ifstream in(name, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (!in.is_open() || in.bad()) {
        *error = name + ": cannot read: " + std::strerror(errno != 0 ? errno : EIO);
        return std::nullopt;
    }
    return DecodeInput(std::move(text));
}

}  // namespace orthtool
