#include "language_defaults.h"

#include <filesystem>
#include <fstream>

#include "encoding.h"
#include "option_names.h"
#include "orth.h"

namespace orthtool {
namespace {

// Spaces and tabs off both ends, and a carriage return a file written on
// Windows leaves.
std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string DefaultsFileOf(const std::string& lexiconPath) {
    return std::filesystem::path(lexiconPath).replace_extension(".defaults").string();
}

std::optional<LanguageDefaults> ReadLanguageDefaults(const std::string& lexiconPath,
                                                     std::string* error) {
    LanguageDefaults defaults;
    std::string file = DefaultsFileOf(lexiconPath);
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) return defaults;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string text = Trimmed(line.substr(0, line.find('#')));
        if (text.empty()) continue;
        size_t space = text.find_first_of(" \t");
        std::string key = text.substr(0, space);
        std::string value = space == std::string::npos ? "" : Trimmed(text.substr(space));
        auto fault = [&](const std::string& what) -> std::optional<LanguageDefaults> {
            *error = file + ":" + std::to_string(number) + ": " + what;
            return std::nullopt;
        };
        if (value.empty()) return fault("'" + key + "' without a value");
        if (key == "language") {
            defaults.language = value;
        } else if (key == "source") {
            defaults.source = value;
        } else if (key == "licence") {
            defaults.licence = value;
        } else if (key == "inside") {
            std::optional<std::string> marks = WordToEngine(value, Encoding::kUtf8);
            if (!marks) return fault("a mark that Windows-1252 cannot hold");
            for (char mark : *marks) {
                if (mark != ' ' && defaults.joiners.find(mark) == std::string::npos) {
                    defaults.joiners.push_back(mark);
                }
            }
        } else if (key == "set" || key == "unset") {
            uint32_t mask = OptionMask(value);
            if (mask == 0) return fault("unknown option '" + value + "'");
            (key == "set" ? defaults.set : defaults.unset) |= mask;
        } else {
            return fault("unknown line '" + key +
                         "' (language, source, licence, set, unset or inside)");
        }
    }
    if (in.bad()) {
        *error = file + ": cannot read the language defaults";
        return std::nullopt;
    }
    return defaults;
}

OptionChanges CombineLanguageDefaults(const std::vector<LanguageDefaults>& languages) {
    OptionChanges changes;
    for (const LanguageDefaults& language : languages) {
        changes.set |= language.set;
        changes.unset |= language.unset;
        for (char mark : language.joiners) {
            if (changes.joiners.find(mark) == std::string::npos) changes.joiners.push_back(mark);
        }
    }
    changes.unset &= ~changes.set;
    return changes;
}

void ApplyOptionChanges(int16_t session, const OptionChanges& changes) {
    for (uint32_t bit = 1; bit != 0; bit <<= 1) {
        if ((changes.set & bit) != 0) ORTH_SetOption(session, bit, 1);
        if ((changes.unset & bit) != 0) ORTH_SetOption(session, bit, 0);
    }
}

}  // namespace orthtool
