/*
 * Registers the command-line flags that editors pass and turns them into session settings or a
 * choice of mode. Parsing fills the settings and flags through references and callbacks; only
 * afterwards does the returned ModeRun read them, resolve the two meanings of -l and start the
 * banner, the list or the pipe.
 */
#include "editor_flags.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <vector>

#include "command_options.h"
#include "commands.h"
#include "markup.h"
#include "output.h"
#include "session.h"
#include "tool_error.h"

namespace orthtool {

// The options and callbacks keep references to `settings` and `flags`, so both must outlive the
// parsing of `command`.
void AddEditorFlags(CLI::App& command, SessionSettings& settings, EditorFlags& flags,
                    bool withList) {
    const char* group = "Editor flags";
    // No variable is bound to these, so giving them leaves the settings untouched.
    for (const char* flag : {"-m", "-B", "-C", "-S"}) {
        command.add_flag(flag)->description("accepted for editors; no effect")->group(group);
    }
    command.add_option("-p", settings.userLexicon, "the personal lexicon (the same as --user)")
        ->type_name("FILE")
        ->group(group);
    command.add_option("-i", settings.encoding, "the encoding (the same as --encoding)")
        ->type_name("ENC")
        ->check(EncodingNames())
        ->group(group);
    command
        .add_flag("--byte-offsets", flags.byteOffsets,
                  "pipe offsets count bytes of the line, not characters")
        ->group(group);
    // -t and -H write the same field as each other, so only one markup mode can hold in the end.
    command
        .add_flag_callback(
            "-t", [&settings] { settings.markup = ModeName(Mode::kTex); },
            "read TeX: pass over its commands, math and comments (the same as --mode tex)")
        ->group(group);
    command
        .add_flag_callback(
            "-H", [&settings] { settings.markup = ModeName(Mode::kHtml); },
            "read HTML: pass over its tags (the same as --mode html)")
        ->group(group);
    // Appends instead of replacing, so the language joins those already in the list.
    command
        .add_option_function<std::string>(
            "--lang",
            [&settings](const std::string& language) { settings.dictionaries.push_back(language); },
            "the language (the same as -d)")
        ->type_name("LANG")
        ->group(group);
    if (withList) {
        // Zero or one value is allowed, so a bare -l parses too; ReadListFlag tells the two forms
        // apart after parsing.
        command
            .add_option("-l", flags.listLanguage,
                        "alone: print the misspelled words of standard input, one a line; "
                        "-l LANG: the language (the same as -d LANG)")
            ->expected(0, 1)
            ->type_name("[LANG]")
            ->group(group);
        command
            .add_flag("--list", flags.list,
                      "print the misspelled words of standard input, one a line")
            ->group(group);
    }
}

namespace {

// -l alone is list mode, -l LANG the language.
void ReadListFlag(const CLI::App& app, SessionSettings& settings, EditorFlags& flags) {
    // An absent -l also leaves listLanguage empty. Without this count, every run lacking -l would
    // turn into list mode.
    if (app.count("-l") == 0) return;
    // A bare -l may show as no value or as one empty string. The empty() test must come first,
    // since front() needs an element.
    if (flags.listLanguage.empty() || flags.listLanguage.front().empty()) {
        flags.list = true;
        return;
    }
    settings.dictionaries.push_back(flags.listLanguage.front());
}

}  // namespace

ModeRun AddEditorModes(CLI::App& app) {
    // Held by a shared_ptr that the returned function captures, so the variables bound to the
    // options live on after AddEditorModes returns.
    struct Modes {
        SessionSettings settings;
        bool pipe = false;
        int banner = 0;  // -v or -vv
        EditorFlags flags;
    };
    auto modes = std::make_shared<Modes>();
    app.add_flag("-a", modes->pipe, "speak the pipe protocol (the same as 'orth pipe')");
    app.add_flag("-v", modes->banner, "print the pipe banner line and exit (also -vv)");
    AddEditorFlags(app, modes->settings, modes->flags, true);
    AddSessionOptions(app, modes->settings);
    AddModeOption(app, modes->settings);
    // Must run after parsing, while `app` still exists. ReadListFlag goes first because the modes
    // below use the list flag and dictionaries it sets. The banner wins over the list, and the
    // list over the pipe: "-a -l" lists, while "-a -l en" adds "en" and runs the pipe.
    return [modes, &app]() -> std::optional<int> {
        ReadListFlag(app, modes->settings, modes->flags);
        if (modes->banner > 0) {
            WriteOut(PipeBanner() + "\n");
            return kExitClean;
        }
        if (modes->flags.list) {
            CheckSettings list;
            list.session = modes->settings;
            list.list = true;
            return RunCheck(list);
        }
        if (modes->pipe) return RunPipe(modes->settings, modes->flags.byteOffsets);
        return std::nullopt;
    };
}

}  // namespace orthtool
