// orth: checks the spelling of texts with the Orth engine, suggests
// corrections, speaks the pipe protocol of editors, and makes and edits
// lexicons.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <new>
#include <sstream>

#include "commands.h"
#include "editor_flags.h"
#include "output.h"

#ifndef ORTH_VERSION
// Stands in when the build defines no version: --version then prints "orth unknown".
#define ORTH_VERSION "unknown"
#endif

namespace orthtool {
namespace {

// The parser keeps a reference to encoding and writes to it during the parse, so the string must
// outlive that. capture_default_str reads it at once for the help text, so its default must be in
// place before this call.
void AddEncodingOption(CLI::App* command, std::string& encoding, const char* what) {
    command->add_option("--encoding", encoding, what)
        ->check(CLI::IsMember({"utf-8", "utf8", "cp1252", "windows-1252"}, CLI::ignore_case))
        ->capture_default_str();
}

// The names that --set and --unset take, wrapped for the help text.
std::string OptionNamesFooter() {
    std::string text = "Option names for --set and --unset:\n ";
    size_t column = 1;
    for (const std::string& name : OptionNameList()) {
        // The column counts the characters already on the line, starting at 1 for the leading
        // space. At column 70 a name of 8 letters would need 70 + 8 + 1 = 79 and starts a new
        // line; one of 7 letters reaches 78 and stays.
        if (column + name.size() + 1 > 78) {
            text += "\n ";
            column = 1;
        }
        text += " " + name;
        column += name.size() + 1;
    }
    return text + "\n";
}

// The options that choose a session's lexicons and options.
void AddSessionOptions(CLI::App* command, SessionSettings& settings) {
    // The program itself and several commands each call this with their own settings, so a value
    // given to one does not reach another. The parser holds references to the fields: settings
    // must stay in place until the parse is over.
    command->footer(OptionNamesFooter());
    // One value for each use of the option. A vector option would otherwise go on taking
    // arguments, and in 'check --lexicon a b' the text b would be read as a second lexicon.
    command
        ->add_option("--lexicon", settings.lexicons,
                     "a lexicon file to check against (text or compressed; repeatable)")
        ->allow_extra_args(false)
        ->type_name("FILE");
    command->add_flag("--no-default-lexicon", settings.noDefaultLexicon,
                      "leave the bundled English lexicon closed");
    command
        ->add_option("--user", settings.userLexicon,
                     "the user lexicon (a text lexicon, created when missing)")
        ->type_name("FILE");
    // The empty description keeps the long list of accepted names out of this option's help entry,
    // since the footer already gives it.
    command->add_option("--set", settings.setOptions, "turn an option on (repeatable)")
        ->allow_extra_args(false)
        ->type_name("NAME")
        ->check(CLI::IsMember(OptionNameList()).description(""));
    command->add_option("--unset", settings.unsetOptions, "turn an option off (repeatable)")
        ->allow_extra_args(false)
        ->type_name("NAME")
        ->check(CLI::IsMember(OptionNameList()).description(""));
    command->add_option("--depth", settings.depth, "how far suggestions search")
        ->check(CLI::Range(0, 32767))
        ->capture_default_str();
    command
        ->add_option("--suggestions", settings.suggestions,
                     "how many proposals a finding gets (0 to 5)")
        ->check(CLI::Range(0, kMostSuggestions));
    AddEncodingOption(command, settings.encoding, "the encoding of the text read");
    command->add_flag("--engine-order", settings.engineOrder,
                      "list suggestions in the engine's own order, not the correction layer's");
}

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

// How orth check chooses its texts and writes its findings.
void AddCheckOutputOptions(CLI::App* command, CheckSettings& check) {
    command
        ->add_option("--include", check.include,
                     "in folders, check only the files that match this glob (repeatable)")
        ->allow_extra_args(false)
        ->type_name("GLOB");
    command
        ->add_option("--exclude", check.exclude,
                     "in folders, pass over the files and folders that match (repeatable)")
        ->allow_extra_args(false)
        ->type_name("GLOB");
    // The pointers are kept to declare the exclusions. An exclusion works in both directions, so
    // naming list from --json and both from --json-array covers each pair of the three.
    CLI::Option* list = command->add_flag("--list", check.list, "print only the misspelled words");
    CLI::Option* json =
        command->add_flag("--json", check.json, "print JSON Lines: one JSON object a finding")
            ->excludes(list);
    command->add_flag("--json-array", check.jsonArray, "print one JSON array of every finding")
        ->excludes(list)
        ->excludes(json);
}

// Adds only what is particular to this command; the caller adds the session options. The pointer
// returned lets Main ask after the parse whether the command was given.
CLI::App* AddCorrectCommand(CLI::App& app, CorrectSettings& settings) {
    CLI::App* command = app.add_subcommand(
        "correct", "write texts with their corrections applied (standard input when no file)");
    command->add_option("files", settings.files, "the texts to correct ('-': standard input)");
    command
        ->add_option("--min-confidence", settings.minConfidence,
                     "change a reported word only when its best correction is at least this "
                     "likely (0 to 1; auto-change entries always apply)")
        ->check(CLI::Range(0.0, 1.0))
        ->capture_default_str();
    // The parser refuses --diff together with --json, but lets --in-place stand with either.
    CLI::Option* diff = command->add_flag("--diff", settings.diff, "print a unified diff");
    command->add_flag("--json", settings.json, "print one JSON object a change")->excludes(diff);
    command->add_flag("--in-place", settings.inPlace,
                      "correct the files themselves, keeping each original as FILE.bak");
    return command;
}

// Declares the commands, parses once and runs at most one of them. The settings are locals of this
// function because the parser writes through references to them, so each must exist before the
// parse and last until its command has run. Without a command the program's own flags decide
// between banner, list and pipe; when none of them asks for anything, the help is printed as an
// error.
int Main(int argc, char** argv) {
    CLI::App app{"Checks the spelling of texts against Orth lexicons.", "orth"};
    app.set_version_flag("--version", std::string("orth ") + ORTH_VERSION);
    // None is allowed because 'orth -a' and 'orth -v' work without a command; a second one is an
    // error.
    app.require_subcommand(0, 1);
    // Options start with '-' on every host: a name such as /data/words.txt
    // stays a name.
    app.allow_windows_style_options(false);

    // Filled by options given without a command, as in 'orth -a'. The pipe command has its own set
    // further down, so the two never mix.
    SessionSettings pipeSettings;
    bool pipeFlag = false;
    // A number rather than a bool, so that -vv counts as 2; any count above 0 prints the same
    // banner.
    int bannerFlags = 0;
    app.add_flag("-a", pipeFlag, "speak the pipe protocol (the same as 'orth pipe')");
    app.add_flag("-v", bannerFlags, "print the pipe banner line and exit (also -vv)");
    EditorFlags pipeEditorFlags;
    AddEditorFlags(&app, pipeSettings, pipeEditorFlags, true);
    AddSessionOptions(&app, pipeSettings);

    CheckSettings check;
    CLI::App* checkCommand =
        app.add_subcommand("check", "report the findings of texts (standard input when no file)");
    AddSessionOptions(checkCommand, check.session);
    checkCommand->add_option("files", check.files,
                             "the texts to check, or folders of them ('-': standard input)");
    AddCheckOutputOptions(checkCommand, check);

    CorrectSettings correct;
    CLI::App* correctCommand = AddCorrectCommand(app, correct);
    AddSessionOptions(correctCommand, correct.session);

    SessionSettings suggest;
    std::vector<std::string> suggestWords;
    CLI::App* suggestCommand =
        app.add_subcommand("suggest", "print the ranked suggestions for words, with their scores");
    AddSessionOptions(suggestCommand, suggest);
    suggestCommand->add_option("words", suggestWords, "the words")->required();

    SessionSettings interactive;
    std::vector<std::string> interactiveFiles;
    CLI::App* interactiveCommand = app.add_subcommand(
        "interactive", "correct files in place, finding by finding (an editor's speller)");
    AddSessionOptions(interactiveCommand, interactive);
    interactiveCommand->add_option("files", interactiveFiles, "the files to correct")->required();
    // The option says no while RunInteractive asks whether to keep a backup, so the value is
    // turned round in the call. Without the flag a backup is kept.
    bool noBackup = false;
    interactiveCommand->add_flag("--no-backup", noBackup,
                                 "keep no FILE.bak (for an editor's temporary copy)");

    SessionSettings pipe;
    CLI::App* pipeCommand =
        app.add_subcommand("pipe", "speak the line-oriented pipe protocol of editors");
    AddSessionOptions(pipeCommand, pipe);
    EditorFlags pipeCommandFlags;
    AddEditorFlags(pipeCommand, pipe, pipeCommandFlags, false);

    CompressSettings compress;
    CLI::App* compressCommand =
        app.add_subcommand("compress", "make a compressed lexicon from word lists");
    compressCommand->add_option("-o,--output", compress.output, "the compressed lexicon to write")
        ->required();
    // Kept so that --write-suffixes can exclude it: with a suffix file given there are no derived
    // suffixes to write.
    CLI::Option* suffixes = compressCommand->add_option(
        "--suffixes", compress.suffixFile,
        "the suffix file (default: derive the suffixes from the words)");
    compressCommand
        ->add_option("--write-suffixes", compress.writeSuffixFile,
                     "also write the derived suffixes to this file")
        ->excludes(suffixes);
    compressCommand
        ->add_option("--language", compress.language, "the language id: two letters or a number")
        ->capture_default_str();
    AddEncodingOption(compressCommand, compress.encoding, "the encoding of the word lists");
    compressCommand->add_option("wordlists", compress.wordLists, "the word lists")->required();

    AddSettings add;
    CLI::App* addCommand = app.add_subcommand("add", "add a word to a text lexicon");
    addCommand->add_option("lexicon", add.lexicon, "the text lexicon")->required();
    addCommand->add_option("word", add.word, "the word")->required();
    // The case counts, as 'a' and 'A' are separate actions. RunAdd takes the first character
    // without looking at the length, so this check also has to keep an empty string out.
    addCommand->add_option("--action", add.action, "i, e, a, A, c or C")
        ->check(CLI::IsMember({"i", "e", "a", "A", "c", "C"}))
        ->capture_default_str();
    // When it is left out the string stays empty and RunAdd passes the engine a null replacement.
    // The parser does not tie it to --action.
    addCommand->add_option("--other", add.otherWord, "the replacement of a change action");
    AddEncodingOption(addCommand, add.encoding, "the encoding of the words given");

    std::string createLexicon;
    std::string createLanguage = "am";
    CLI::App* createCommand = app.add_subcommand("create", "create an empty text lexicon");
    createCommand->add_option("lexicon", createLexicon, "the file to create")->required();
    createCommand
        ->add_option("--language", createLanguage, "the language id: two letters or a number")
        ->capture_default_str();

    std::string wordsLexicon;
    std::string wordsEncoding = "utf-8";
    CLI::App* wordsCommand =
        app.add_subcommand("words", "print every entry of a lexicon, text or compressed");
    wordsCommand->add_option("lexicon", wordsLexicon, "the lexicon")->required();
    AddEncodingOption(wordsCommand, wordsEncoding, "the encoding of the output");

    std::string verifyLexicon;
    CLI::App* verifyCommand = app.add_subcommand(
        "verify", "check every segment of a lexicon and name the damaged ones");
    verifyCommand->add_option("lexicon", verifyLexicon, "the lexicon")->required();

    try {
        // The parser reports --help and --version by throwing too, so the handler below also
        // serves runs that went well.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version texts are output like any other, and checked.
        std::ostringstream out;
        std::ostringstream err;
        // Gives 0 for help and version, whose text goes to out, and another number for a real
        // error, whose text goes to err. That number is replaced by kExitError below, so the
        // parser's own codes never become the exit status.
        int status = app.exit(e, out, err);
        std::fputs(err.str().c_str(), stderr);
        WriteOut(out.str());
        return status == 0 ? kExitClean : kExitError;
    }

    // The parser itself accepts such options, and they would land in pipeSettings, which no
    // command reads. The test therefore has to come before any command runs.
    if (!app.get_subcommands().empty()) {
        std::string early = OptionBeforeCommand(app);
        if (!early.empty()) {
            ReportError(early + " is given before '" + app.get_subcommands().front()->get_name() +
                        "': a command's options follow its name");
            return kExitError;
        }
    }
    // A command tests true when the parse met it. As at most one can be given, the order of these
    // tests does not matter.
    if (*checkCommand) return RunCheck(check);
    if (*correctCommand) return RunCorrect(correct);
    if (*suggestCommand) return RunSuggest(suggest, suggestWords);
    if (*interactiveCommand) return RunInteractive(interactive, interactiveFiles, !noBackup);
    if (*pipeCommand) {
        // The flags have to be worked into the settings after the parse has filled both and before
        // RunPipe takes them.
        ApplyEditorFlags(pipeCommandFlags, pipe);
        return RunPipe(pipe, pipeCommandFlags.byteOffsets);
    }
    if (*compressCommand) return RunCompress(compress);
    if (*addCommand) return RunAdd(add);
    if (*createCommand) return RunCreate(createLexicon, createLanguage);
    if (*wordsCommand) return RunWords(wordsLexicon, wordsEncoding);
    if (*verifyCommand) return RunVerify(verifyLexicon);
    // From here on no command was given. The banner is tested first, so -v wins when -a is given
    // as well.
    if (bannerFlags > 0) {
        WriteOut(PipeBanner() + "\n");
        return kExitClean;
    }
    // Has to come before the settings are copied for the list or passed to RunPipe, or the editor
    // flags would be missing from them.
    ApplyEditorFlags(pipeEditorFlags, pipeSettings);
    // Runs the same code as 'orth check --list' with the program's own session options. No files
    // are set, so the text comes from standard input. Tested before -a, so the list wins when both
    // are given.
    if (pipeEditorFlags.list) {
        CheckSettings list;
        list.session = pipeSettings;
        list.list = true;
        return RunCheck(list);
    }
    if (pipeFlag) return RunPipe(pipeSettings, pipeEditorFlags.byteOffsets);
    // Nothing was asked for. The help goes to the error stream, so a program reading standard
    // output does not take it for a result.
    std::fputs(app.help().c_str(), stderr);
    return kExitError;
}

}  // namespace
}  // namespace orthtool

// Turns whatever standard exception leaves Main into a message and kExitError, so a failure does
// not end the process through an uncaught exception.
int main(int argc, char** argv) {
    orthtool::GuardStandardStreams();
    try {
        int status = orthtool::Main(argc, argv);
        // Inside the try block and before the return, so an exception from the last flush would
        // still change the exit status.
        orthtool::FlushOut();
        return status;
    } catch (const std::bad_alloc&) {
        // std::bad_alloc is itself a std::exception, so its handler has to stand first to give
        // this plain message.
        orthtool::ReportError("out of memory");
    } catch (const std::exception& e) {
        orthtool::ReportError(e.what());
    }
    return orthtool::kExitError;
}
