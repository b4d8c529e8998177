// Letters read in the wrong case at the start of a word.
//
// A word Capitalised inside a sentence because its first letter was read as
// a capital (Packages for packages, Support for support): that happens to
// the first word of a line, and to the letters whose capital is drawn as the
// small letter made larger (c, o, p, s, u, v, w, x, z), so a name with
// another capital (Bill, Mark) is never taken for one. Inside a line, a
// Capitalised word is far more often meant (the Project, see Special cases).
//
// And a capital I read as a small one at the start of a sentence (if for
// If, in for In).
#ifndef ORTH_CORRECT_READ_CASE_H
#define ORTH_CORRECT_READ_CASE_H

#include <cstdint>
#include <string_view>

#include "correct/word_priors.h"

namespace orthcorrect {

// What the text says around a Capitalised token inside a sentence.
struct CaseContext {
    bool lineStart;            // the token is the first of its line
    std::string_view left;     // the word before it, in lower case as read (empty: none)
    std::string_view right;    // the word after it in lower case (empty: none)
    bool rightCapitalised;     // the word after it is Capitalised too (a heading)
    int capitalisedElsewhere;  // how often the text has it Capitalised elsewhere
};

// The confidence that a Capitalised token (a capital and small letters) was
// printed in small letters, 0 when it was not: it begins a line, the small
// form is a word of the session, the word before it is read in small
// letters, the text does
// not use it Capitalised elsewhere (a name, a defined term such as License),
// the context counts have the small form after the word before it, and they
// do not count the word as one often written Capitalised (a German noun).
double SmallLetterConfidence(int16_t session, const WordPriors& priors, std::string_view token,
                             const CaseContext& context);

// The confidence that a token in small letters that begins a sentence was
// printed with a capital I, 0 when it was not: a word of a few that begin
// sentences (if, in, it) after a sentence's end that is not an abbreviation's
// (e.g., etc.). previous: the text before the token.
double CapitalIConfidence(std::string_view token, std::string_view previous);

}  // namespace orthcorrect

#endif
