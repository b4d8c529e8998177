// The flags that editors give the spelling checker they start: -p FILE (the
// personal lexicon), -i ENC (the encoding), --byte-offsets, -t and -H (the
// TeX and HTML modes), --lang LANG (the same as -d LANG, a session option of
// every command) and, for 'orth -l', list mode. -m, -B, -C and -S are
// accepted and change nothing. Given without a command, -a, -l and -v choose
// what orth does for the editor. Editors give -l either alone (list mode) or
// with a language after -a ('orth -a -l en', the pipe in English): -l LANG
// is a language, and --list is list mode whatever else is given.
#ifndef ORTH_TOOLS_EDITOR_FLAGS_H
#define ORTH_TOOLS_EDITOR_FLAGS_H

#include <CLI/CLI.hpp>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "options.h"

namespace orthtool {

struct EditorFlags {
    bool byteOffsets = false;               // pipe offsets count bytes, not characters
    bool list = false;                      // -l or --list: the misspelled words of standard input
    std::vector<std::string> listLanguage;  // -l LANG: the language, not list mode
};

// Adds the editor flags to a command; -p, -i, -t, -H and --lang write into
// the session settings. `withList` adds -l and --list.
void AddEditorFlags(CLI::App& command, SessionSettings& settings, EditorFlags& flags,
                    bool withList);

// Carries out the mode that orth's own flags chose and returns its exit
// status; nothing when they chose none.
using ModeRun = std::function<std::optional<int>()>;

// Adds to orth itself -a (the pipe), -v (its banner), the editor flags with
// -l (list mode) and the session options, for the modes that editors start.
ModeRun AddEditorModes(CLI::App& app);

}  // namespace orthtool

#endif
