// orth add, orth create and orth words: making and reading lexicons.
#include <filesystem>
#include <memory>

#include "command_options.h"
#include "commands.h"
#include "orth_internal.h"
#include "output.h"
#include "session.h"
#include "user_word.h"
#include "verify.h"

namespace orthtool {
namespace {

// false once the output has failed.
bool PrintLine(const std::string& engineBytes, Encoding encoding) {
    std::string out = FromEngine(engineBytes, encoding);
    out.push_back('\n');
    return TryWriteOut(out);
}

// The entries of a text lexicon in the form of its file lines: the word
// alone for an accepted word without replacement, else word, TAB, action and
// replacement.
void PrintTextEntries(int16_t session, int16_t lexId, Encoding encoding) {
    int32_t size = OrthGetWordsSize(session, lexId);
    if (size <= 0) return;
    std::string entries(static_cast<size_t>(size), '\0');
    if (OrthGetWords(session, lexId, entries.data(), size) < 0) {
        throw ToolError{"cannot list the entries: " + ResultText(KODA_ERR_BUFFER_TOO_SMALL)};
    }
    for (size_t pos = 0; pos < entries.size() && entries[pos] != '\0';) {
        std::string entry(entries.c_str() + pos);
        pos += entry.size() + 1;
        size_t tab = entry.find('\t');
        bool plain = tab != std::string::npos && tab + 2 == entry.size() &&
                     entry[tab + 1] == KODA_ACTION_IGNORE;
        if (!PrintLine(plain ? entry.substr(0, tab) : entry, encoding)) return;
    }
}

int16_t PrintDecodedWord(const char*, const char* word, void* context) {
    // Go on with the next word while the output takes them.
    return PrintLine(word, *static_cast<const Encoding*>(context)) ? 1 : -1;
}

// Every word of a compressed lexicon read into memory: the segments in key
// order, each decoded in its own ascending order. A short-word entry is its
// key; a damaged segment, emptied by the open, holds none.
void PrintCompressedWords(const OrthSegmentTable& lexicon, Encoding encoding) {
    for (int32_t i = 0; i < lexicon.count; ++i) {
        const SegmentEntry& segment = lexicon.segments[i];
        if (ClexIsShortWordKey(segment.key)) {
            char word[4];
            ClexKeyText(segment.key, word);
            if (!PrintLine(word, encoding)) return;
            continue;
        }
        if (segment.data == nullptr) continue;
        Encoding context = encoding;
        ClexScanSegment(segment.data, segment.size, segment.key, lexicon.charWidth,
                        &lexicon.suffixes, "", PrintDecodedWord, &context);
    }
}

Encoding EncodingOf(const std::string& name) {
    std::optional<Encoding> encoding = ParseEncoding(name);
    if (!encoding) throw ToolError{"unknown encoding '" + name + "'"};
    return *encoding;
}

template <typename Body>
int Guarded(Body body) {
    try {
        return body();
    } catch (const ToolError& error) {
        ReportError(error.what());
        return kExitError;
    }
}

}  // namespace

int RunAdd(const AddSettings& settings) {
    return Guarded([&] {
        Encoding encoding = EncodingOf(settings.encoding);
        UserWord word = ReadUserWord(settings.word, encoding);
        UserWord other{"", ""};
        if (!settings.otherWord.empty()) other = ReadUserWord(settings.otherWord, encoding);
        for (const auto& [given, read] :
             {std::pair{&settings.word, &word}, std::pair{&settings.otherWord, &other}}) {
            if (!read->problem.empty()) {
                throw ToolError{settings.lexicon + ": cannot add '" + *given +
                                "': " + read->problem};
            }
        }
        EngineSession session;
        int16_t lexId = OpenLexiconFile(session.id(), settings.lexicon, 0);
        uint16_t action = static_cast<unsigned char>(settings.action[0]);
        OrthClearLastError();
        int16_t result = ORTH_AddToLex(session.id(), lexId, word.engine.c_str(), action,
                                       other.engine.empty() ? nullptr : other.engine.c_str());
        if (result < 0) {
            // A file that cannot be made says why in the engine's words
            // (a link it will not follow, a folder it may not write).
            std::string reason = result == KODA_ERR_CREATE ? EngineReason(settings.lexicon) : "";
            if (reason.empty()) reason = ResultText(result);
            throw ToolError{settings.lexicon + ": cannot add '" + settings.word + "': " + reason};
        }
        return kExitClean;
    });
}

int RunCreate(const std::string& lexicon, const std::string& language) {
    return Guarded([&] {
        std::optional<uint16_t> id = ParseLanguage(language);
        if (!id) throw ToolError{"bad language id '" + language + "'"};
        EngineSession session;
        int16_t lexId = ORTH_CreateLex(session.id(), lexicon.c_str(), *id);
        if (lexId < 0) throw ToolError{lexicon + ": cannot create lexicon: " + ResultText(lexId)};
        return kExitClean;
    });
}

int RunWords(const std::string& lexicon, const std::string& encodingName) {
    return Guarded([&] {
        Encoding encoding = EncodingOf(encodingName);
        EngineSession session;
        // A compressed file opens wholly into memory, where its segments
        // can be walked one after another.
        std::vector<std::string> messages;
        int16_t lexId = OpenLexiconFile(session.id(), lexicon, -1, &messages);
        OrthSegmentTable segments;
        // The open checked every segment: the damaged ones are named, and
        // their words left out.
        std::vector<std::string> damaged = DamageReports(messages, lexicon);
        for (const std::string& report : damaged) ReportError(lexicon + ": " + report);
        bool sound = damaged.empty();
        if (OrthGetSegmentTable(session.id(), lexId, &segments) == KODA_OK) {
            PrintCompressedWords(segments, encoding);
        } else {
            PrintTextEntries(session.id(), lexId, encoding);
        }
        FlushOut();
        return sound ? kExitClean : kExitError;
    });
}

int RunVerify(const std::string& lexicon) {
    return Guarded([&] {
        Verdict verdict = VerifyLexicon(lexicon);
        for (const std::string& problem : verdict.problems)
            WriteOut(lexicon + ": " + problem + "\n");
        std::string summary =
            verdict.compressed ? "compressed lexicon, " + std::to_string(verdict.words) +
                                     " words in " + std::to_string(verdict.segments) + " segments"
                               : "text lexicon, " + std::to_string(verdict.words) + " entries";
        std::string outcome = verdict.problems.empty()
                                  ? "no damage found"
                                  : std::to_string(verdict.problems.size()) + " damaged segments";
        WriteOut(lexicon + ": " + summary + ": " + outcome + "\n");
        FlushOut();
        return verdict.problems.empty() ? kExitClean : kExitFindings;
    });
}

namespace {

// The actions of a text lexicon entry, as --action names them.
constexpr char kActions[] = {
    KODA_ACTION_IGNORE,
    KODA_ACTION_EXCLUDE,
    KODA_ACTION_AUTO_CHANGE,
    KODA_ACTION_AUTO_CHANGE_MATCH_CASE,
    KODA_ACTION_CONDITIONAL_CHANGE,
    KODA_ACTION_CONDITIONAL_CHANGE_MATCH_CASE,
};

std::vector<std::string> ActionNames() {
    std::vector<std::string> names;
    for (char action : kActions) names.emplace_back(1, action);
    return names;
}

// "i, e, a, A, c or C".
std::string ActionList() {
    std::vector<std::string> names = ActionNames();
    std::string list;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) list += i + 1 == names.size() ? " or " : ", ";
        list += names[i];
    }
    return list;
}

}  // namespace

CommandRun AddAddCommand(CLI::App& command) {
    auto settings = std::make_shared<AddSettings>();
    command.add_option("lexicon", settings->lexicon, "the text lexicon")->required();
    command.add_option("word", settings->word, "the word")->required();
    command.add_option("--action", settings->action, ActionList())
        ->check(CLI::IsMember(ActionNames()))
        ->capture_default_str();
    command.add_option("--other", settings->otherWord, "the replacement of a change action");
    AddEncodingOption(command, settings->encoding, "the encoding of the words given");
    return [settings] { return RunAdd(*settings); };
}

CommandRun AddCreateCommand(CLI::App& command) {
    struct Arguments {
        std::string lexicon;
        std::string language = kDefaultLanguage;
    };
    auto arguments = std::make_shared<Arguments>();
    command.add_option("lexicon", arguments->lexicon, "the file to create")->required();
    AddLanguageOption(command, arguments->language);
    return [arguments] { return RunCreate(arguments->lexicon, arguments->language); };
}

CommandRun AddWordsCommand(CLI::App& command) {
    struct Arguments {
        std::string lexicon;
        std::string encoding = "utf-8";
    };
    auto arguments = std::make_shared<Arguments>();
    command.add_option("lexicon", arguments->lexicon, "the lexicon")->required();
    AddEncodingOption(command, arguments->encoding, "the encoding of the output");
    return [arguments] { return RunWords(arguments->lexicon, arguments->encoding); };
}

CommandRun AddVerifyCommand(CLI::App& command) {
    auto lexicon = std::make_shared<std::string>();
    command.add_option("lexicon", *lexicon, "the lexicon")->required();
    return [lexicon] { return RunVerify(*lexicon); };
}

}  // namespace orthtool
