// The defaults a bundled lexicon brings to a session: NAME.defaults beside
// NAME.clx, a few lines of data (data/languages/README.md gives the form).
#ifndef ORTH_TOOLS_LANGUAGE_DEFAULTS_H
#define ORTH_TOOLS_LANGUAGE_DEFAULTS_H

#include <cstdint>
#include <string>
#include <vector>

namespace orthtool {

struct LanguageDefaults {
    std::string language;  // "French"; empty when the file does not say
    std::string source;
    std::string licence;
    uint32_t set = 0;    // option bits the language turns on
    uint32_t unset = 0;  // and off
};

// The defaults file of the lexicon at `lexiconPath` (its name with the
// extension .defaults).
std::string DefaultsFileOf(const std::string& lexiconPath);

// Reads the defaults of the lexicon at `lexiconPath`: none when it has no
// defaults file; a ToolError naming the file and line for a line that is not
// one of the known forms or names an unknown option.
LanguageDefaults ReadLanguageDefaults(const std::string& lexiconPath);

// The option bits to set and to clear for a session that opened lexicons
// with these defaults: an option one of them sets is set, whatever another
// one unsets.
struct OptionChanges {
    uint32_t set = 0;
    uint32_t unset = 0;
};
OptionChanges CombineLanguageDefaults(const std::vector<LanguageDefaults>& languages);

}  // namespace orthtool

#endif
