// orth pipe (orth -a): the line-oriented protocol that editors speak.
//
// The program answers each line of text with one response a word and then an
// empty line:
//   *                            the word is correct (left out in terse mode)
//   & WORD COUNT OFFSET: S1, S2  a misspelled word and its suggestions
//   # WORD OFFSET                a misspelled word without suggestions
// OFFSET counts characters from the start of the line, from 0 (bytes with
// --byte-offsets). A line that
// begins with one of these characters is a command instead:
//   *WORD  add the word to the user lexicon      &WORD  the same, in lower case
//   @WORD  accept the word for this run          #      save (additions are
//   !      terse mode on                                 saved at once)
//   %      terse mode off                        ^TEXT  check TEXT literally
//   +      TeX mode on (the markup is passed over)   -  TeX mode off
//   ~      character types: accepted and ignored
// The markup mode (--mode, -t for TeX, -H for HTML) carries its state from
// line to line, as editors send a document a line at a time.
// A word to add or accept that is no single word (a blank, a control
// character, more than 80 characters) is refused with the line
//   Error: cannot add 'WORD': REASON
// and nothing is written; so is an add whose save fails, with the lexicon's
// file and the reason. A line of more than 1 MiB is answered with
//   Error: line N holds more than 1048576 bytes, the most a line may; passed over
// and an empty line, and is not checked: memory stays bounded whatever the
// input.
// The banner and every response are flushed at once: an editor waits for
// each answer before it sends its next line.
#include <cstdio>
#include <iostream>
#include <memory>

#include "command_options.h"
#include "commands.h"
#include "editor_flags.h"
#include "markup_walk.h"
#include "orth_internal.h"
#include "output.h"
#include "session.h"
#include "user_word.h"

#ifndef ORTH_VERSION
#define ORTH_VERSION "unknown"
#endif

namespace orthtool {
namespace {

constexpr int kPipeProposals = 5;
// The longest line the pipe takes, in bytes.
constexpr size_t kMostPipeLineBytes = size_t{1} << 20;

void Send(const std::string& text) {
    WriteOut(text);
    FlushOut();
}

class PipeConversation {
  public:
    PipeConversation(Session& session, std::string personalLexicon, bool byteOffsets, Mode mode)
        : session_(session),
          personalLexicon_(std::move(personalLexicon)),
          byteOffsets_(byteOffsets),
          startMode_(mode),
          walk_(std::make_unique<MarkedWalk>(session, mode)) {}

    void Handle(std::string line) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) return CheckLine(line, 0);
        std::string rest = line.substr(1);
        switch (line[0]) {
            case '*':
                return AddWord(rest, false);
            case '&':
                return AddWord(rest, true);
            case '@':
                return AcceptWord(rest);
            case '!':
                terse_ = true;
                return;
            case '%':
                terse_ = false;
                return;
            case '^':
                return CheckLine(rest, 1);
            case '+':
                return UseMode(Mode::kTex);
            case '-':
                return UseMode(startMode_ == Mode::kTex ? Mode::kText : startMode_);
            case '#':
            case '~':
                return;
            default:
                return CheckLine(line, 0);
        }
    }

  private:
    // A new filter, in the state of a text's start.
    void UseMode(Mode mode) { walk_ = std::make_unique<MarkedWalk>(session_, mode); }

    // The word to add or accept, or nothing after the error line saying why
    // it is refused.
    std::optional<std::string> EngineWord(const std::string& given, const char* verb) const {
        UserWord word = ReadUserWord(given, session_.encoding());
        if (word.problem.empty()) return word.engine;
        Send(std::string("Error: cannot ") + verb + " '" + given + "': " + word.problem + "\n");
        return std::nullopt;
    }

    void AddWord(const std::string& given, bool lowerCase) {
        std::optional<std::string> word = EngineWord(given, "add");
        if (!word) return;
        if (lowerCase) {
            for (char& c : *word) c = static_cast<char>(OrthToLower(static_cast<unsigned char>(c)));
        }
        try {
            session_.AddToUserLexicon(*word, KODA_ACTION_IGNORE, personalLexicon_);
        } catch (const ToolError& error) {
            // On the protocol's own channel, where the editor reads it.
            Send("Error: cannot add '" + given + "': " + error.what() + "\n");
        }
    }

    void AcceptWord(const std::string& given) {
        std::optional<std::string> word = EngineWord(given, "accept");
        if (!word) return;
        try {
            session_.AcceptForRun(*word);
        } catch (const ToolError& error) {
            ReportError(error.what());
        }
    }

    // `base` is where the text starts in the line as sent: 1 after a '^'.
    void CheckLine(const std::string& line, int32_t base) {
        std::string text = ToEngineText(line, session_.encoding());
        std::vector<size_t> bytes;
        if (byteOffsets_) bytes = CharacterStarts(line, session_.encoding());
        std::string responses;
        auto onFinding = [&](const Finding& finding) {
            std::string word = FromEngine(finding.word, session_.encoding());
            int64_t at = byteOffsets_
                             ? static_cast<int64_t>(bytes[static_cast<size_t>(finding.offset)])
                             : finding.offset;
            std::string offset = std::to_string(base + at);
            if (finding.proposals.empty()) {
                responses += "# " + word + " " + offset + "\n";
                return;
            }
            responses +=
                "& " + word + " " + std::to_string(finding.proposals.size()) + " " + offset + ":";
            for (size_t i = 0; i < finding.proposals.size(); ++i) {
                responses += i == 0 ? " " : ", ";
                responses += FromEngine(finding.proposals[i].word, session_.encoding());
            }
            responses += "\n";
        };
        auto onWord = [&](int32_t, const std::string&) { responses += "*\n"; };
        if (terse_) {
            walk_->Walk(text, session_.ProposalCount(kPipeProposals), onFinding);
        } else {
            walk_->Walk(text, session_.ProposalCount(kPipeProposals), onFinding, onWord);
        }
        Send(responses + "\n");
    }

    Session& session_;
    std::string personalLexicon_;
    bool byteOffsets_;
    Mode startMode_;
    std::unique_ptr<MarkedWalk> walk_;
    bool terse_ = false;
};

}  // namespace

std::string PipeBanner() {
    return std::string("@(#) International Ispell Version 3.2.06 (but really Orth ") +
           ORTH_VERSION + ")";
}

int RunPipe(SessionSettings settings, bool byteOffsets) {
    UsePersonalLexicon(settings);
    std::unique_ptr<Session> session;
    try {
        session = std::make_unique<Session>(settings);
    } catch (const ToolError& error) {
        ReportError(error.what());
        return kExitError;
    }
    Send(PipeBanner() + "\n");
    PipeConversation conversation(*session, DefaultUserLexiconPath(), byteOffsets,
                                  ModeOf(settings, "-"));
    std::string line;
    long number = 0;
    for (InputLine read; (read = ReadInputLine(&line, kMostPipeLineBytes)) != InputLine::kEnd;) {
        ++number;
        if (read == InputLine::kTooLong) {
            // Answered like a checked line, so that the editor's reading ends.
            Send("Error: line " + std::to_string(number) + " holds more than " +
                 std::to_string(kMostPipeLineBytes) +
                 " bytes, the most a line may; passed over\n\n");
            continue;
        }
        conversation.Handle(line);
    }
    if (std::optional<std::string> error = StandardInputError()) {
        ReportError(*error);
        return kExitError;
    }
    return kExitClean;
}

CommandRun AddPipeCommand(CLI::App& command) {
    struct Arguments {
        SessionSettings settings;
        EditorFlags flags;
    };
    auto arguments = std::make_shared<Arguments>();
    AddSessionOptions(command, arguments->settings);
    AddEditorFlags(command, arguments->settings, arguments->flags, false);
    AddModeOption(command, arguments->settings);
    return [arguments] { return RunPipe(arguments->settings, arguments->flags.byteOffsets); };
}

}  // namespace orthtool
