// Where a user's personal lexicon lives, for every program of Orth that adds
// words to it: the orth command and the Enchant provider read and add to the
// same file.
#ifndef ORTH_TOOLS_SHARED_PERSONAL_LEXICON_H
#define ORTH_TOOLS_SHARED_PERSONAL_LEXICON_H

#include <string>

namespace orthtool {

// POSIX $XDG_CONFIG_HOME/orth/user.lex or ~/.config/orth/user.lex, Windows
// %APPDATA%\orth\user.lex; empty when the environment names no such place.
std::string PersonalLexiconPath();

// The personal lexicon of one language (de_DE): NAME.lex beside the shared
// one; empty when there is no personal folder.
std::string LanguagePersonalLexiconPath(const std::string& language);

}  // namespace orthtool

#endif
