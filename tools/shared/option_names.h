// The readable names of the engine's option bits, as the orth command's
// --set and --unset and the language defaults files write them.
#ifndef ORTH_TOOLS_SHARED_OPTION_NAMES_H
#define ORTH_TOOLS_SHARED_OPTION_NAMES_H

#include <cstdint>
#include <string>
#include <vector>

#include "orth.h"

namespace orthtool {

struct OptionName {
    const char* name;
    uint32_t mask;
};

// Every option bit a user may set, named after its constant: KODA_OPT_X_Y
// is x-y. The single-word bit is left out: it is the engine's own marker
// for a one-word check, and a text walk under it would look at no further
// word.
inline constexpr OptionName kOptionNames[] = {
    {"ignore-capped-words", KODA_OPT_IGNORE_CAPPED_WORDS},
    {"ignore-mixed-case", KODA_OPT_IGNORE_MIXED_CASE},
    {"ignore-mixed-digits", KODA_OPT_IGNORE_MIXED_DIGITS},
    {"ignore-all-caps", KODA_OPT_IGNORE_ALL_CAPS},
    {"report-capitalization", KODA_OPT_REPORT_CAPITALIZATION},
    {"report-mixed-case", KODA_OPT_REPORT_MIXED_CASE},
    {"report-mixed-digits", KODA_OPT_REPORT_MIXED_DIGITS},
    {"spell-check", KODA_OPT_SPELL_CHECK},
    {"report-doubled-word", KODA_OPT_REPORT_DOUBLED_WORD},
    {"case-sensitive", KODA_OPT_CASE_SENSITIVE},
    {"split-hyphenated", KODA_OPT_SPLIT_HYPHENATED},
    {"split-contractions", KODA_OPT_SPLIT_CONTRACTIONS},
    {"run-together", KODA_OPT_RUN_TOGETHER},
    {"suggest-split-words", KODA_OPT_SUGGEST_SPLIT_WORDS},
    {"suggest-phonetic", KODA_OPT_SUGGEST_PHONETIC},
    {"suggest-typographical", KODA_OPT_SUGGEST_TYPOGRAPHICAL},
    {"strip-possessives", KODA_OPT_STRIP_POSSESSIVES},
    {"ignore-non-alpha", KODA_OPT_IGNORE_NON_ALPHA},
    {"ignore-domain-names", KODA_OPT_IGNORE_DOMAIN_NAMES},
    {"accented-capitals", KODA_OPT_ACCENTED_CAPITALS},
    {"html", KODA_OPT_HTML},
    {"backup-lexicons", KODA_OPT_BACKUP_LEXICONS},
};

// The mask of a readable option name, or 0 for an unknown one.
uint32_t OptionMask(const std::string& name);
std::vector<std::string> OptionNameList();

}  // namespace orthtool

#endif
