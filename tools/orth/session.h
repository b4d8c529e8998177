// One engine session as the commands use it: the lexicons chosen by the
// settings opened once, the option word applied, and the text walk and
// suggestions over them.
#ifndef ORTH_TOOLS_SESSION_H
#define ORTH_TOOLS_SESSION_H

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "encoding.h"
#include "language_defaults.h"
#include "options.h"
#include "orth_internal.h"
#include "proposals.h"
#include "tool_error.h"

namespace orthtool {

class Layer;

// Why the engine's last call on this thread failed, in its own words,
// without the file name they begin with; the empty text when it gave none.
// The caller clears the engine's last error (OrthClearLastError) first.
std::string EngineReason(const std::string& fileName);

// Opens a lexicon file in the session (memoryLimit as OrthOpenLex takes
// it): the lexicon id. Throws ToolError naming the file and, in the
// engine's words, what is wrong with it. `messages`, when given, receives
// the messages the engine wrote during the open.
int16_t OpenLexiconFile(int16_t session, const std::string& path, int32_t memoryLimit,
                        std::vector<std::string>* messages = nullptr);

// The folder of the bundled lexicons, found relative to this program:
// <program folder>/../share/orth, in the build tree and when installed.
std::string BundledLexiconFolder();
// The bundled English lexicon.
std::string DefaultLexiconPath();
// The lexicon file that a dictionary name (-d) stands for: a lexicon of that
// name in the bundled folder (NAME.clx, then NAME.lex) or the English lexicon
// for the common names of English. A name is never a path (a path is given
// with --lexicon, on purpose): empty for a name with a path separator or one
// that nothing matches.
std::string DictionaryLexicon(const std::string& name);
// The bundled lexicons' paths, one a name, by name.
std::vector<std::string> BundledLexicons();
// The language defaults beside a bundled lexicon; a ToolError naming the
// file and line when they cannot be read.
LanguageDefaults BundledLanguageDefaults(const std::string& lexiconPath);
// Makes the personal lexicon the user lexicon when none was given and it
// exists: the shared one, or with one language named by -d (other than
// English) that language's own, which words are then added to; the other
// personal lexicons of the languages named, and the shared one, are asked
// too, before the rest. One that cannot even be looked for (an unreadable
// home folder) is left out with a warning: no command needs it to check.
void UsePersonalLexicon(SessionSettings& settings);

// The findings about a word's spelling: all but a doubled word. Only they
// get proposals.
inline constexpr int16_t kSpellingFindings =
    KODA_CHECK_MISSPELLED | KODA_CHECK_AUTO_CHANGE | KODA_CHECK_CONDITIONAL_CHANGE |
    KODA_CHECK_CAPITALIZATION | KODA_CHECK_MIXED_CASE | KODA_CHECK_MIXED_DIGITS;

// A bare engine session for the commands that make and edit lexicons;
// closed (with every lexicon opened in it) when the object goes.
class EngineSession {
  public:
    EngineSession();  // throws ToolError
    ~EngineSession();
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;
    int16_t id() const { return id_; }

  private:
    int16_t id_;
};

// One word with a finding, in engine bytes.
struct Finding {
    int32_t offset;  // of the word (or the part the finding concerns) in the text
    std::string word;
    int16_t result;                     // KODA_CHECK_ bits
    std::string replacement;            // empty when the result holds no proposal
    std::vector<Suggestion> proposals;  // the replacement first, then suggestions
};

class Session {
  public:
    // Opens a session with the lexicons of the settings: the user lexicon
    // first (created when missing), then the --lexicon files in order, then
    // the bundled lexicon. Throws ToolError.
    explicit Session(const SessionSettings& settings);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    int16_t id() const { return engine_.id(); }
    uint32_t options() const { return options_; }
    Encoding encoding() const { return encoding_; }
    // How many proposals a finding gets: the --suggestions value, or the
    // given default.
    int ProposalCount(int commandDefault) const;

    // The text walk: calls onFinding for every word with a finding and, when
    // given, onWord for every word without one, in text order. The walk
    // starts at `start`: what comes before it is only read, to find the word
    // before the first (a doubled word).
    void Walk(const std::string& text, int proposals,
              const std::function<void(const Finding&)>& onFinding,
              const std::function<void(int32_t offset, const std::string& word)>& onWord = {},
              int32_t start = 0);

    // Option bits that a markup mode adds to the text walk (KODA_OPT_HTML for
    // HTML), until they are set again.
    void SetMarkupOptions(uint32_t bits) { markupOptions_ = bits; }

    // The check result of one word (KODA_CHECK_ bits, 0 when acceptable).
    int16_t CheckWord(const std::string& word, std::string* replacement);
    // The ranked suggestions, at most `most` (up to 5): the correction
    // layer's for a word with a finding, else (an acceptable word,
    // --engine-order, no model files) the engine's own.
    std::vector<Suggestion> Suggest(const std::string& word, int most);
    std::vector<Suggestion> EngineSuggest(const std::string& word, int most);
    // What a finding proposes, at most `most`: the engine's replacement
    // first, then the suggestions; nothing for a doubled word.
    std::vector<Suggestion> Proposals(const Finding& finding, int most);
    // The correction layer over this session, opened on first use; throws
    // ToolError when its model files cannot be read.
    Layer& CorrectionLayer();

    // Adds a word with an action to the user lexicon (created when it is not
    // open yet: at the session's personal lexicon, else at `defaultUserLexicon`); a ToolError
    // naming the lexicon file and why when there is none or the engine refuses the word.
    void AddToUserLexicon(const std::string& word, uint16_t action,
                          const std::string& defaultUserLexicon);
    // Accepts a word for the life of this session.
    bool AcceptForRun(const std::string& word);

  private:
    int16_t OpenLexicon(const std::string& path);
    int16_t OpenOrCreateUserLexicon(const std::string& path);
    bool AcceptedWithPlainApostrophes(const std::string& word, int16_t result);
    bool AcceptedAsJoinedWord(const char* text, int32_t length, int32_t at, int32_t* end);
    void ReportFinding(int32_t cursor, const std::string& word, int16_t result,
                       const char* replacement, int proposals,
                       const std::function<void(const Finding&)>& onFinding);

    EngineSession engine_;  // opened first, closed last
    uint32_t options_ = 0;
    uint32_t markupOptions_ = 0;
    std::string personalLexicon_;  // where adds go first, when not the caller's default
    std::string joiners_;  // marks that join letters inside a word, from the languages' defaults
    int depth_ = kDefaultDepth;
    int suggestions_ = -1;
    Encoding encoding_ = Encoding::kUtf8;
    int16_t userLexicon_ = -1;
    std::string userLexiconPath_;
    int16_t runLexicon_ = -1;
    bool engineOrder_ = false;
    std::string layerLanguage_;  // whose correction models rank; empty: none
    bool layerMissing_ = false;  // its model files could not be read: engine order
    std::unique_ptr<Layer> layer_;
    // The engine's suggestions for words already asked about: a misspelling
    // tends to come back in a text. Emptied whenever a lexicon changes.
    std::unordered_map<std::string, std::vector<Suggestion>> suggestionCache_;
};

}  // namespace orthtool

#endif
