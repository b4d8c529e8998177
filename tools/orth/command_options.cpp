/*
 * Registers options shared by several commands on a CLI11 command, binding each one to a field of
 * settings that the caller owns. The parser writes through those references later, after these
 * functions have returned, so the settings must outlive the parse. Where a default is captured for
 * the help, it is the field's value at registration, so a caller sets its defaults first. Values
 * from a closed set or range are checked while parsing, before the command runs.
 */
#include "command_options.h"

#include <iterator>
#include <string>
#include <vector>

#include "encoding.h"
#include "markup.h"

namespace orthtool {
namespace {

// The names that --set and --unset take, wrapped for the help text.
std::string OptionNamesFooter() {
    std::string text = "Option names for --set and --unset:\n ";
    // Counts the characters on the current line, beginning with its leading blank. At column 70 a
    // name of 7 letters still fits (70 + 7 + 1 = 78), while one of 8 starts a new line.
    size_t column = 1;
    for (const std::string& name : OptionNameList()) {
        if (column + name.size() + 1 > 78) {
            text += "\n ";
            column = 1;
        }
        text += " " + name;
        column += name.size() + 1;
    }
    return text + "\n";
}

}  // namespace

CLI::IsMember EncodingNames() {
    std::vector<std::string> names;
    for (const EncodingName& entry : kEncodingNames) names.emplace_back(entry.name);
    // With a filter such as ignore_case, CLI11 replaces the input by the matching entry, so the
    // setting ends up in the table's spelling.
    return CLI::IsMember(names, CLI::ignore_case);
}

void AddSessionOptions(CLI::App& command, SessionSettings& settings) {
    command.footer(OptionNamesFooter());
    // A vector option would otherwise take all the plain arguments after it: in "--lexicon a.lex
    // text.txt" the second name must stay a positional file.
    command
        .add_option("--lexicon", settings.lexicons,
                    "a lexicon file to check against (text or compressed; repeatable)")
        ->allow_extra_args(false)
        ->type_name("FILE");
    command
        .add_option("-d,--dictionary", settings.dictionaries,
                    "a bundled lexicon by name (de_DE, fr_FR ...; repeatable), in the place of "
                    "the English one")
        ->allow_extra_args(false)
        ->type_name("NAME");
    command.add_flag("--no-default-lexicon", settings.noDefaultLexicon,
                     "leave the bundled English lexicon closed");
    command
        .add_option("--user", settings.userLexicon,
                    "the user lexicon (a text lexicon, created when missing)")
        ->type_name("FILE");
    // The validator's description is emptied so that the help does not repeat the whole name list,
    // which the footer already gives.
    command.add_option("--set", settings.setOptions, "turn an option on (repeatable)")
        ->allow_extra_args(false)
        ->type_name("NAME")
        ->check(CLI::IsMember(OptionNameList()).description(""));
    command.add_option("--unset", settings.unsetOptions, "turn an option off (repeatable)")
        ->allow_extra_args(false)
        ->type_name("NAME")
        ->check(CLI::IsMember(OptionNameList()).description(""));
    command.add_option("--depth", settings.depth, "how far suggestions search")
        ->check(CLI::Range(0, 32767))
        ->capture_default_str();
    // Captures no default, as that depends on the command: orth check passes 3 for text and 5 for
    // JSON.
    command
        .add_option("--suggestions", settings.suggestions,
                    "how many proposals a finding gets (0 to 5)")
        ->check(CLI::Range(0, kMostSuggestions));
    AddEncodingOption(command, settings.encoding, "the encoding of the text read");
    command
        .add_option("--source", settings.source,
                    "where the text comes from, for ranking corrections: ocr (read from print) "
                    "or typing")
        ->type_name("SOURCE")
        ->check(CLI::IsMember(
                    std::vector<std::string>(std::begin(kSourceNames), std::end(kSourceNames)))
                    .description(""))
        ->capture_default_str();
    command.add_flag("--engine-order", settings.engineOrder,
                     "list suggestions in the engine's own order, not the correction layer's");
    CLI::Option* compounds = command.add_flag(
        "--compounds", settings.compounds,
        "accept a word made of listed words joined (Haustür), in the languages that form such "
        "compounds (de, nl, sv, da, nb, nn)");
    // Giving both flags is a parse error in either order, so neither silently wins.
    command
        .add_flag("--no-compounds", settings.noCompounds,
                  "accept no compounds, even where the language's defaults turn them on")
        ->excludes(compounds);
}

void AddEncodingOption(CLI::App& command, std::string& encoding, const char* what) {
    command.add_option("--encoding", encoding, what)->check(EncodingNames())->capture_default_str();
}

void AddModeOption(CLI::App& command, SessionSettings& settings) {
    command
        .add_option("--mode", settings.markup,
                    "read the text as this markup and check only its prose (default: from the "
                    "file's extension; text for standard input)")
        ->type_name("MODE")
        ->check(CLI::IsMember(ModeNames(), CLI::ignore_case));
}

// Accepts any string here; orth compress rejects a bad id when ParseLanguage fails.
void AddLanguageOption(CLI::App& command, std::string& language) {
    command.add_option("--language", language, "the language id: two letters or a number")
        ->capture_default_str();
}

}  // namespace orthtool
