// orth: checks the spelling of texts with the Orth engine, suggests
// corrections, speaks the pipe protocol of editors, and makes and edits
// lexicons.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "commands.h"
#include "editor_flags.h"
#include "exit_cleanup.h"
#include "output.h"

#ifndef ORTH_VERSION
// Stands in when the build defines no version: --version then prints "orth unknown".
#define ORTH_VERSION "unknown"
#endif

namespace orthtool {

// Each command's file declares its options and arguments (see subcommand.h);
// a new command is its own file, a line here and a row of the table below.
CommandRun AddCheckCommand(CLI::App& command);
CommandRun AddSuggestCommand(CLI::App& command);
CommandRun AddCorrectCommand(CLI::App& command);
CommandRun AddPipeCommand(CLI::App& command);
CommandRun AddInteractiveCommand(CLI::App& command);
CommandRun AddCompressCommand(CLI::App& command);
CommandRun AddAddCommand(CLI::App& command);
CommandRun AddCreateCommand(CLI::App& command);
CommandRun AddWordsCommand(CLI::App& command);
CommandRun AddVerifyCommand(CLI::App& command);
CommandRun AddDictsCommand(CLI::App& command);
CommandRun AddLspCommand(CLI::App& command);

namespace {

// The commands of orth, in the order of its help.
constexpr Subcommand kSubcommands[] = {
    {"check", "report the findings of texts (standard input when no file)", AddCheckCommand},
    {"correct", "write texts with their corrections applied (standard input when no file)",
     AddCorrectCommand},
    {"suggest", "print the ranked suggestions for words, with their scores", AddSuggestCommand},
    {"interactive", "correct files in place, finding by finding (an editor's speller)",
     AddInteractiveCommand},
    {"pipe", "speak the line-oriented pipe protocol of editors", AddPipeCommand},
    {"lsp", "speak the language server protocol on standard input and output", AddLspCommand},
    {"compress", "make a compressed lexicon from word lists", AddCompressCommand},
    {"add", "add a word to a text lexicon", AddAddCommand},
    {"create", "create an empty text lexicon", AddCreateCommand},
    {"words", "print every entry of a lexicon, text or compressed", AddWordsCommand},
    {"verify", "check every segment of a lexicon and name the damaged ones", AddVerifyCommand},
    {"dicts", "list the bundled lexicons that -d takes: language, words, source", AddDictsCommand},
};

// The first option given before the command, or nothing. Those options
// belong to 'orth -a': for a command they would quietly change nothing.
std::string OptionBeforeCommand(const CLI::App& app) {
    // These are the program's own options, not those of its commands. 'orth --depth 3 check' gives
    // --depth a count of 1 here and returns its name, while 'orth check --depth 3' counts on the
    // command's option and leaves this one at 0.
    for (const CLI::Option* option : app.get_options()) {
        if (option->count() > 0) return option->get_name();
    }
    return "";
}

// Whether `name` is one of the words of the command line after the program.
bool NamedOnLine(std::string_view name, int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i] != nullptr && name == argv[i]) return true;
    }
    return false;
}

int Main(int argc, char** argv) {
    CLI::App app{"Checks the spelling of texts against Orth lexicons.", "orth"};
    app.set_version_flag("--version", std::string("orth ") + ORTH_VERSION);
    app.require_subcommand(0, 1);
    // Options start with '-' on every host: a name such as /data/words.txt
    // stays a name.
    app.allow_windows_style_options(false);
    // Each command takes over orth's settings as they are when it is added,
    // the footer of option names among them: the editor modes come first.
    ModeRun editorMode = AddEditorModes(app);
    std::vector<std::pair<const CLI::App*, CommandRun>> commands;
    for (const Subcommand& subcommand : kSubcommands) {
        CLI::App* command = app.add_subcommand(subcommand.name, subcommand.description);
        // Only a command whose name is on the line can run or print its own
        // help: the others' options, which took a tenth of a run over an
        // empty text to declare, are left out.
        if (NamedOnLine(subcommand.name, argc, argv)) {
            commands.emplace_back(command, subcommand.add(*command));
        }
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version texts are output like any other, and checked.
        std::ostringstream out;
        std::ostringstream err;
        int status = app.exit(e, out, err);
        std::fputs(err.str().c_str(), stderr);
        WriteOut(out.str());
        return status == 0 ? kExitClean : kExitError;
    }

    if (!app.get_subcommands().empty()) {
        std::string early = OptionBeforeCommand(app);
        if (!early.empty()) {
            ReportError(early + " is given before '" + app.get_subcommands().front()->get_name() +
                        "': a command's options follow its name");
            return kExitError;
        }
    }
    for (const auto& [command, run] : commands) {
        if (*command) return run();
    }
    if (std::optional<int> status = editorMode()) return *status;
    std::fputs(app.help().c_str(), stderr);
    return kExitError;
}

}  // namespace
}  // namespace orthtool

int main(int argc, char** argv) {
    orthtool::GuardStandardStreams();
    orthtool::InstallExitCleanup();
    try {
        int status = orthtool::Main(argc, argv);
        orthtool::FlushOut();
        return status;
    } catch (const std::bad_alloc&) {
        orthtool::ReportError("out of memory");
    } catch (const std::exception& e) {
        orthtool::ReportError(e.what());
    }
    return orthtool::kExitError;
}
