// The option groups that several commands of orth share, declared once: the
// lexicons and options of a session, an encoding and a language id.
#ifndef ORTH_TOOLS_COMMAND_OPTIONS_H
#define ORTH_TOOLS_COMMAND_OPTIONS_H

#include <CLI/CLI.hpp>
#include <string>

#include "options.h"

namespace orthtool {

// The encoding names a command takes, in any case.
CLI::IsMember EncodingNames();

// --lexicon, --no-default-lexicon, --user, --set, --unset, --depth,
// --suggestions, --encoding, --source, --engine-order and --compounds, with
// the option names for --set and --unset in the help's footer. --source
// shows the settings' source as its default.
void AddSessionOptions(CLI::App& command, SessionSettings& settings);

// --encoding; `what` says what the encoding is of.
void AddEncodingOption(CLI::App& command, std::string& encoding, const char* what);

// --mode: the markup mode a text is read in (tex, markdown, html ...; by
// default the one its file name suggests).
void AddModeOption(CLI::App& command, SessionSettings& settings);

// --language: the language id of a new lexicon.
void AddLanguageOption(CLI::App& command, std::string& language);

}  // namespace orthtool

#endif
