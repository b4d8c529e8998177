// One bundled language as the Enchant provider offers it: an engine session
// opened with the language's defaults, the personal lexicon, the bundled
// lexicon and the correction layer, answering for UTF-8 words. Words and
// suggestions are converted to and from the engine's Windows-1252 here, at
// the boundary. Every method may be called from any thread; calls on one
// object take turns.
#ifndef ORTH_TOOLS_ENCHANT_LANGUAGE_SESSION_H
#define ORTH_TOOLS_ENCHANT_LANGUAGE_SESSION_H

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orth_correct.h"

namespace orthenchant {

class LanguageSession {
  public:
    // Opens the session over the bundled lexicon file `lexicon`, with the
    // correction models of `modelFolder`; nothing when the engine cannot
    // open it (the reason in *error).
    static std::unique_ptr<LanguageSession> Open(const std::string& lexicon,
                                                 const std::string& modelFolder,
                                                 std::string* error);
    ~LanguageSession();
    LanguageSession(const LanguageSession&) = delete;
    LanguageSession& operator=(const LanguageSession&) = delete;

    // Whether the word has a finding, as orth check reports one: 0 (none),
    // 1 (a finding; also for a word Windows-1252 cannot hold), or -1 when
    // the engine fails.
    int Check(std::string_view utf8Word);
    // The proposals that orth check lists for the word, best first: the
    // engine's replacement when the finding holds one, then the correction
    // layer's ranking (the engine's own list for a word without a finding);
    // for a word checked part by part, those of its part with the finding,
    // in the word.
    std::vector<std::string> Suggest(std::string_view utf8Word);
    // Accepts the word for the life of this session. False when it cannot.
    bool AddToSession(std::string_view utf8Word);
    // Adds the word to the personal lexicon, which is created when missing;
    // the reason in *error when it cannot.
    bool AddToPersonal(std::string_view utf8Word, std::string* error);
    // Excludes the word in the personal lexicon: reported from now on.
    bool Exclude(std::string_view utf8Word, std::string* error);
    // Remembers that the user corrected `misspelled` to `correction`: the
    // correction comes first among its proposals for the rest of the session.
    bool StoreReplacement(std::string_view misspelled, std::string_view correction);

  private:
    explicit LanguageSession(std::string personalPath);
    bool OpenLexicons(const std::string& lexicon, std::string* error);
    bool OpenPersonal(std::string* error);
    int16_t CheckEngineWord(const std::string& word, std::string* replacement);
    std::vector<std::string> EngineSuggestions(const std::string& word);
    std::vector<std::string> Proposals(const std::string& word);
    std::vector<std::string> WordProposals(const std::string& word);
    bool AddToPersonalLocked(const std::string& word, uint16_t action, std::string* error);
    int16_t SessionLexicon();
    OrthCorrector* Corrector();

    std::mutex mutex_;
    int16_t session_ = -1;
    uint32_t options_ = 0;
    std::string personalPath_;
    int16_t personalLexicon_ = -1;
    int16_t sessionLexicon_ = -1;
    std::string modelFolder_;
    std::string language_;  // the bundled lexicon's name, whose models rank
    bool correctorTried_ = false;
    OrthCorrector* corrector_ = nullptr;
};

}  // namespace orthenchant

#endif
