// orth suggest: the ranked suggestions for words, with their scores.
#include <memory>

#include "command_options.h"
#include "commands.h"
#include "output.h"
#include "session.h"

namespace orthtool {

// Handles the words in the order given and builds one output line for each. The exit status
// reports findings only after the whole list has been gone through.
int RunSuggest(SessionSettings settings, const std::vector<std::string>& words) {
    UsePersonalLexicon(settings);
    std::unique_ptr<Session> session;
    try {
        session = std::make_unique<Session>(settings);
    } catch (const ToolError& error) {
        ReportError(error.what());
        return kExitError;
    }
    int most = session->ProposalCount(kMostSuggestions);
    bool findings = false;
    for (const std::string& given : words) {
        std::optional<std::string> word = WordToEngine(given, session->encoding());
        // A word that cannot be converted ends the run with the error status, so the words after
        // it are not looked at.
        if (!word) {
            ReportError(given + ": holds a character that Windows-1252 cannot hold");
            return kExitError;
        }
        // A word counts as a finding only if it fails both the check and the compound test.
        // Suggestions are asked for either way, so an accepted word gets its line too.
        if (session->CheckWord(*word, nullptr) != KODA_CHECK_OK &&
            !session->AcceptedAsCompound(*word)) {
            findings = true;
        }
        std::string line = given + ":";
        for (const Suggestion& s : session->Suggest(*word, most)) {
            // The line ends with ':' only before the first suggestion, since each one added ends
            // with ')'.
            line += line.back() == ':' ? " " : ", ";
            line += FromEngine(s.word, session->encoding()) + " (" + std::to_string(s.score) + ")";
        }
        WriteOut(line + "\n");
    }
    FlushOut();
    return findings ? kExitFindings : kExitClean;
}

CommandRun AddSuggestCommand(CLI::App& command) {
    struct Arguments {
        SessionSettings settings;
        std::vector<std::string> words;
    };
    // The parse fills these fields after this function has returned, so they live on the heap, and
    // the returned run shares ownership to keep them alive.
    auto arguments = std::make_shared<Arguments>();
    AddSessionOptions(command, arguments->settings);
    command.add_option("words", arguments->words, "the words")->required();
    return [arguments] { return RunSuggest(arguments->settings, arguments->words); };
}

}  // namespace orthtool
