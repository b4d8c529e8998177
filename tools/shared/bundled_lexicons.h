// The bundled lexicons by name: the names that stand for each (a language's
// code, its English or native name, a locale as editors write it) and the
// lexicon files of a bundled folder. The orth command (-d NAME) and the
// Enchant provider (a dictionary tag) open a language through these.
#ifndef ORTH_TOOLS_SHARED_BUNDLED_LEXICONS_H
#define ORTH_TOOLS_SHARED_BUNDLED_LEXICONS_H

#include <cstdint>
#include <string>
#include <vector>

namespace orthtool {

// The English lexicon of a bundled folder.
std::string BundledEnglishLexicon(const std::string& folder);

// The lexicon file of `folder` that a name stands for: NAME.clx, then
// NAME.lex, under the name itself or its locale form (de-de, de_DE.UTF-8 and
// de_DE@euro stand for de_DE), or the English lexicon for the common names of
// English. A name is never a path (a path is given with --lexicon, on
// purpose): empty for a name with a path separator, a dot first, or one that
// nothing matches.
std::string BundledLexiconFor(const std::string& folder, const std::string& name);

// The names of the lexicons in `folder` (NAME of each NAME.clx and
// NAME.lex), sorted, each once.
std::vector<std::string> BundledLexiconNames(const std::string& folder);

// Sets the options that a session checking a bundled language starts with,
// over the engine's defaults: addresses, URLs and paths are words of their
// own, never checked in pieces.
void SetBundledLanguageDefaults(int16_t session);

}  // namespace orthtool

#endif
