// The markup mode of a document the language server checks, and the one
// place where a mode shapes the text before it is checked.
#ifndef ORTH_TOOLS_LSP_MODE_H
#define ORTH_TOOLS_LSP_MODE_H

#include <string>
#include <string_view>

namespace orthtool {

// The mode a document is checked in: the configured one unless that is
// empty or "auto", else the editor's language id of the document
// ("markdown", "plaintext" ...).
std::string DocumentMode(const std::string& configured, const std::string& languageId);

// The text as the checker is to see it in a mode (a mode's name as --mode
// takes it, or an editor's language id: latex, plaintext, python ...): every
// byte that the mode leaves unchecked (markup, code) blanked, every offset
// kept. Modes shape the server's text here and nowhere else.
std::string MaskForMode(std::string_view text, const std::string& modeName);

}  // namespace orthtool

#endif
