#include "lsp_mode.h"

#include "markup.h"

namespace orthtool {
namespace {

// The editors' language ids that name a markup mode other than their own
// name; any other id of a programming language is checked as code.
struct LanguageIdMode {
    const char* languageId;
    Mode mode;
};
// clang-format off
constexpr LanguageIdMode kLanguageIdModes[] = {
    {"plaintext", Mode::kText},
    {"latex", Mode::kTex},
    {"bibtex", Mode::kTex},
    {"context", Mode::kTex},
    {"html", Mode::kHtml},
    {"xml", Mode::kHtml},
    {"mail", Mode::kMail},
    {"groff", Mode::kRoff},
    {"nroff", Mode::kRoff},
    {"c", Mode::kCode},
    {"cpp", Mode::kCode},
    {"csharp", Mode::kCode},
    {"go", Mode::kCode},
    {"java", Mode::kCode},
    {"javascript", Mode::kCode},
    {"typescript", Mode::kCode},
    {"python", Mode::kCode},
    {"rust", Mode::kCode},
    {"ruby", Mode::kCode},
    {"lua", Mode::kCode},
    {"shellscript", Mode::kCode},
    {"sh", Mode::kCode},
};
// clang-format on

Mode ModeOfName(const std::string& name) {
    if (std::optional<Mode> mode = ModeFromName(name)) return *mode;
    for (const LanguageIdMode& row : kLanguageIdModes) {
        if (name == row.languageId) return row.mode;
    }
    return Mode::kText;
}

}  // namespace

std::string DocumentMode(const std::string& configured, const std::string& languageId) {
    if (!configured.empty() && configured != "auto") return configured;
    return languageId;
}

std::string MaskForMode(std::string_view text, const std::string& modeName) {
    return MaskText(text, ModeOfName(modeName));
}

}  // namespace orthtool
