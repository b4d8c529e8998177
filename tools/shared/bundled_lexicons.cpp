#include "bundled_lexicons.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "orth.h"

namespace orthtool {
namespace {

// Names under which editors ask for English: the bundled English lexicon
// answers to all of them.
constexpr const char* kEnglishNames[] = {
    "english", "american", "en", "en_us", "en-us", "en_us.utf-8", "en_us.utf8", "default",
};

// The other names of the bundled lexicons: a language code, an English or
// the native name (in small letters, UTF-8).
struct DictionaryName {
    const char* name;
    const char* lexicon;
};
// clang-format off
constexpr DictionaryName kDictionaryNames[] = {
    {"de", "de_DE"},    {"german", "de_DE"},      {"deutsch", "de_DE"},
    {"fr", "fr_FR"},    {"french", "fr_FR"},      {"fran\xC3\xA7" "ais", "fr_FR"},
    {"francais", "fr_FR"},
    {"es", "es_ES"},    {"spanish", "es_ES"},     {"espa\xC3\xB1" "ol", "es_ES"},
    {"espanol", "es_ES"},
    {"it", "it_IT"},    {"italian", "it_IT"},     {"italiano", "it_IT"},
    {"pt", "pt_PT"},    {"portuguese", "pt_PT"},  {"portugu\xC3\xAA" "s", "pt_PT"},
    {"portugues", "pt_PT"},
    {"brazilian", "pt_BR"}, {"brasileiro", "pt_BR"},
    {"nl", "nl_NL"},    {"dutch", "nl_NL"},       {"nederlands", "nl_NL"},
    {"da", "da_DK"},    {"danish", "da_DK"},      {"dansk", "da_DK"},
    {"sv", "sv_SE"},    {"swedish", "sv_SE"},     {"svenska", "sv_SE"},
    {"nb", "nb_NO"},    {"no", "nb_NO"},          {"norwegian", "nb_NO"}, {"norsk", "nb_NO"},
    {"bokm\xC3\xA5l", "nb_NO"}, {"bokmal", "nb_NO"},
    {"nn", "nn_NO"},    {"nynorsk", "nn_NO"},
    {"ca", "ca_ES"},    {"catalan", "ca_ES"},     {"catal\xC3\xA0", "ca_ES"}, {"catala", "ca_ES"},
};
// clang-format on

// A locale as editors write it (de-de, de_DE.UTF-8, de_DE@euro) in the form of
// the bundled lexicons' names: de_DE.
std::string LocaleForm(const std::string& name) {
    std::string form = name.substr(0, name.find_first_of(".@"));
    size_t cut = form.find_first_of("_-");
    if (cut == std::string::npos) return form;
    form[cut] = '_';
    for (size_t i = 0; i < form.size(); ++i) {
        auto c = static_cast<unsigned char>(form[i]);
        form[i] = static_cast<char>(i < cut ? std::tolower(c) : std::toupper(c));
    }
    return form;
}

std::string Lower(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool IsLexiconFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// A name that could reach outside the bundled folder: one with a separator of
// any host, or a dot first (".", "..", a hidden file).
bool IsPlainName(const std::string& name) {
    return !name.empty() && name[0] != '.' && name.find_first_of("/\\:") == std::string::npos;
}

}  // namespace

std::string BundledEnglishLexicon(const std::string& folder) {
    return folder + "/en_US.clx";
}

std::string BundledLexiconFor(const std::string& folder, const std::string& name) {
    if (!IsPlainName(name)) return "";
    std::string lower = Lower(name);
    for (const char* english : kEnglishNames) {
        if (lower == english) return BundledEnglishLexicon(folder);
    }
    std::string bundled = name;
    for (const DictionaryName& other : kDictionaryNames) {
        if (lower == other.name) bundled = other.lexicon;
    }
    for (const std::string& form : {bundled, LocaleForm(bundled)}) {
        for (const char* extension : {".clx", ".lex"}) {
            std::filesystem::path candidate = std::filesystem::path(folder) / (form + extension);
            if (IsLexiconFile(candidate)) return candidate.string();
        }
    }
    return "";
}

std::vector<std::string> BundledLexiconNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string extension = entry.path().extension().string();
        if ((extension == ".clx" || extension == ".lex") && IsLexiconFile(entry.path())) {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

void SetBundledLanguageDefaults(int16_t session) {
    ORTH_SetOption(session, KODA_OPT_IGNORE_DOMAIN_NAMES, 1);
}

}  // namespace orthtool
