#include "language_session.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "bundled_lexicons.h"
#include "encoding.h"
#include "language_defaults.h"
#include "orth.h"
#include "orth_text.h"
#include "personal_lexicon.h"
#include "proposals.h"

namespace orthenchant {
namespace {

using orthtool::Encoding;

constexpr int kMostProposals = KODA_MAX_SUGGESTIONS;
// The engine's suggestion depth that orth check uses.
constexpr int16_t kSuggestDepth = 30;

// A word as the engine takes it, or nothing for one that Windows-1252 cannot
// hold (or that is empty, or longer than any lexicon's words).
std::optional<std::string> EngineWord(std::string_view utf8Word) {
    std::optional<std::string> word = orthtool::WordToEngine(utf8Word, Encoding::kUtf8);
    if (!word || word->empty() || word->size() > KODA_MAX_WORD) return std::nullopt;
    return word;
}

std::string Utf8(const std::string& engineWord) {
    return orthtool::FromEngine(engineWord, Encoding::kUtf8);
}

void AddOnce(std::vector<std::string>& list, const std::string& word) {
    if (std::find(list.begin(), list.end(), word) == list.end()) list.push_back(word);
}

std::string ResultReason(const std::string& path, int16_t result) {
    return path + ": " + ORTH_ResultName(result);
}

}  // namespace

std::unique_ptr<LanguageSession> LanguageSession::Open(const std::string& lexicon,
                                                       const std::string& modelFolder,
                                                       std::string* error) {
    // English words go to the shared personal lexicon, another language's to
    // its own beside it, as orth check -d NAME adds them.
    std::string name = std::filesystem::path(lexicon).stem().string();
    bool english =
        name == std::filesystem::path(orthtool::BundledEnglishLexicon(".")).stem().string();
    std::unique_ptr<LanguageSession> opened(new LanguageSession(
        english ? orthtool::PersonalLexiconPath() : orthtool::LanguagePersonalLexiconPath(name)));
    // The correction layer ranks with the models of the lexicon's language;
    // a language without them keeps the engine's order, as with orth check.
    opened->language_ = name;
    opened->session_ = ORTH_OpenSession();
    if (opened->session_ < 0) {
        *error = std::string("cannot open an engine session: ") + ORTH_ResultName(opened->session_);
        return nullptr;
    }
    if (!opened->OpenLexicons(lexicon, error)) return nullptr;
    opened->modelFolder_ = modelFolder;
    return opened;
}

LanguageSession::LanguageSession(std::string personalPath)
    : personalPath_(std::move(personalPath)) {}

LanguageSession::~LanguageSession() {
    OrthCorrectClose(corrector_);
    if (session_ >= 0) ORTH_CloseSession(session_);
}

// The lexicons in the order in which they answer, as orth check opens them:
// the personal lexicon first, so that its exclusions hold, then the words of
// this session, then the bundled lexicon. The personal lexicon is created
// when missing, so that it keeps that first place for the words added later;
// where it cannot be, the session goes on without it until an addition.
bool LanguageSession::OpenLexicons(const std::string& lexicon, std::string* error) {
    orthtool::SetBundledLanguageDefaults(session_);
    std::optional<orthtool::LanguageDefaults> language =
        orthtool::ReadLanguageDefaults(lexicon, error);
    if (!language) return false;
    orthtool::ApplyOptionChanges(session_, orthtool::CombineLanguageDefaults({*language}));
    std::string ignored;
    OpenPersonal(&ignored);
    // Beside a language's own personal lexicon, the shared one is asked too.
    std::string shared = orthtool::PersonalLexiconPath();
    std::error_code absent;
    if (shared != personalPath_ && std::filesystem::exists(shared, absent)) {
        ORTH_OpenLex(session_, shared.c_str());
    }
    SessionLexicon();
    int16_t bundled = ORTH_OpenLex(session_, lexicon.c_str());
    if (bundled < 0) {
        *error = ResultReason(lexicon, bundled);
        return false;
    }
    // What a finding proposes, and for which part of a word, depends on
    // these options of the session's.
    for (uint32_t bit :
         {KODA_OPT_ACCENTED_CAPITALS, KODA_OPT_SPLIT_HYPHENATED, KODA_OPT_SPLIT_CONTRACTIONS}) {
        if (ORTH_GetOption(session_, bit) == 1) options_ |= bit;
    }
    return true;
}

// The correction layer, opened on the first word it is to rank: reading its
// models takes longer than opening the session. Without the model files of
// the session's language the layer is missing and suggestions come in the
// engine's order, as they do for orth check.
OrthCorrector* LanguageSession::Corrector() {
    if (!correctorTried_) {
        correctorTried_ = true;
        if (OrthCorrectOpenLanguage(session_, modelFolder_.c_str(), language_.c_str(),
                                    &corrector_) < 0) {
            corrector_ = nullptr;
        }
    }
    return corrector_;
}

int16_t LanguageSession::SessionLexicon() {
    if (sessionLexicon_ < 0) {
        sessionLexicon_ = ORTH_CreateLex(session_, nullptr, KODA_DEFAULT_LANGUAGE);
    }
    return sessionLexicon_;
}

int16_t LanguageSession::CheckEngineWord(const std::string& word, std::string* replacement) {
    char buffer[KODA_WORD_BUFFER] = {};
    int16_t result = ORTH_CheckWord(session_, word.c_str(), buffer, KODA_WORD_BUFFER);
    if (replacement != nullptr) *replacement = buffer;
    // Text written with typographic apostrophes (U+2019) reaches the engine
    // with 0x92, which lexicons do not hold: a word that is wrong only for
    // that is accepted when its plain-apostrophe form is.
    if (result == KODA_CHECK_MISSPELLED && word.find('\x92') != std::string::npos) {
        std::string plain = word;
        std::replace(plain.begin(), plain.end(), '\x92', '\'');
        if (ORTH_CheckWord(session_, plain.c_str(), buffer, KODA_WORD_BUFFER) == KODA_CHECK_OK) {
            return KODA_CHECK_OK;
        }
    }
    return result;
}

int LanguageSession::Check(std::string_view utf8Word) {
    std::optional<std::string> word = EngineWord(utf8Word);
    if (!word) return 1;
    std::lock_guard<std::mutex> hold(mutex_);
    int16_t result = CheckEngineWord(*word, nullptr);
    if (result < 0) return -1;
    return result == KODA_CHECK_OK ? 0 : 1;
}

std::vector<std::string> LanguageSession::EngineSuggestions(const std::string& word) {
    char buffer[KODA_SUGGESTION_BUFFER] = {};
    int16_t count = 0;
    uint16_t scores[KODA_MAX_SUGGESTIONS] = {};
    ORTH_Suggest(session_, word.c_str(), buffer, KODA_SUGGESTION_BUFFER, kSuggestDepth, &count,
                 scores);
    std::vector<orthtool::Suggestion> ranked;
    const char* entry = buffer;
    for (int16_t i = 0; i < count; ++i) {
        ranked.push_back({entry, scores[i]});
        entry += std::strlen(entry) + 1;
    }
    orthtool::RankSuggestions(ranked);
    std::vector<std::string> list;
    for (const orthtool::Suggestion& s : ranked) list.push_back(s.word);
    return list;
}

// The proposals for a word that is checked whole.
std::vector<std::string> LanguageSession::WordProposals(const std::string& word) {
    std::string replacement;
    int16_t result = CheckEngineWord(word, &replacement);
    std::vector<std::string> proposals;
    if (result > 0 && orthtool::ReplacementIsProposal(result, options_, word, replacement)) {
        proposals.push_back(replacement);
    }
    std::vector<std::string> ranked;
    OrthCorrector* corrector = result > 0 ? Corrector() : nullptr;
    if (corrector == nullptr) {
        ranked = EngineSuggestions(word);
    } else {
        OrthCorrectCandidate found[kMostProposals];
        int32_t count = OrthCorrectWord(corrector, word.c_str(), found, kMostProposals);
        for (int32_t i = 0; i < count; ++i) ranked.push_back(found[i].word);
    }
    for (const std::string& s : ranked) AddOnce(proposals, s);
    if (proposals.size() > kMostProposals) proposals.resize(kMostProposals);
    return proposals;
}

// A word that the engine checks part by part (at its hyphens) has the finding
// of its first part that has one, and orth check proposes for that part: the
// word's proposals are that part's, with the rest of the word around them.
std::vector<std::string> LanguageSession::Proposals(const std::string& word) {
    uint32_t split = options_ & (KODA_OPT_SPLIT_HYPHENATED | KODA_OPT_SPLIT_CONTRACTIONS);
    for (size_t start = 0; split != 0 && start < word.size();) {
        int32_t partLength = 0;
        int32_t next = OrthTextWordPart(word.c_str() + start, split, &partLength);
        if (next <= 0 || (start == 0 && static_cast<size_t>(partLength) >= word.size())) break;
        std::string part = word.substr(start, static_cast<size_t>(partLength));
        if (!part.empty() && CheckEngineWord(part, nullptr) > 0) {
            std::vector<std::string> proposals;
            for (const std::string& p : WordProposals(part)) {
                proposals.push_back(word.substr(0, start) + p + word.substr(start + part.size()));
            }
            return proposals;
        }
        start += static_cast<size_t>(next);
    }
    return WordProposals(word);
}

std::vector<std::string> LanguageSession::Suggest(std::string_view utf8Word) {
    std::optional<std::string> word = EngineWord(utf8Word);
    if (!word) return {};
    std::lock_guard<std::mutex> hold(mutex_);
    std::vector<std::string> proposals = Proposals(*word);
    for (std::string& s : proposals) s = Utf8(s);
    return proposals;
}

bool LanguageSession::AddToSession(std::string_view utf8Word) {
    std::optional<std::string> word = EngineWord(utf8Word);
    if (!word) return false;
    std::lock_guard<std::mutex> hold(mutex_);
    int16_t lexicon = SessionLexicon();
    return lexicon >= 0 &&
           ORTH_AddToLex(session_, lexicon, word->c_str(), KODA_ACTION_IGNORE, nullptr) >= 0;
}

bool LanguageSession::AddToPersonal(std::string_view utf8Word, std::string* error) {
    std::optional<std::string> word = EngineWord(utf8Word);
    if (!word) {
        *error = "a word that Windows-1252 cannot hold is not added";
        return false;
    }
    std::lock_guard<std::mutex> hold(mutex_);
    return AddToPersonalLocked(*word, KODA_ACTION_IGNORE, error);
}

bool LanguageSession::Exclude(std::string_view utf8Word, std::string* error) {
    std::optional<std::string> word = EngineWord(utf8Word);
    if (!word) return true;  // such a word is reported anyway
    std::lock_guard<std::mutex> hold(mutex_);
    return AddToPersonalLocked(*word, KODA_ACTION_EXCLUDE, error);
}

// Opens the personal lexicon, creating it (and its folder) when missing.
bool LanguageSession::OpenPersonal(std::string* error) {
    if (personalLexicon_ >= 0) return true;
    if (personalPath_.empty()) {
        *error = "no personal lexicon: neither XDG_CONFIG_HOME nor HOME is set";
        return false;
    }
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(personalPath_).parent_path(),
                                        ignored);
    int16_t id = ORTH_CreateLex(session_, personalPath_.c_str(), KODA_DEFAULT_LANGUAGE);
    // Made meanwhile by another process, or there all along.
    if (id == KODA_ERR_FILE_EXISTS) id = ORTH_OpenLex(session_, personalPath_.c_str());
    if (id < 0) {
        *error = ResultReason(personalPath_, id);
        return false;
    }
    personalLexicon_ = id;
    return true;
}

bool LanguageSession::AddToPersonalLocked(const std::string& word, uint16_t action,
                                          std::string* error) {
    if (!OpenPersonal(error)) return false;
    int16_t result = ORTH_AddToLex(session_, personalLexicon_, word.c_str(), action, nullptr);
    if (result < 0) {
        *error = ResultReason(personalPath_, result);
        return false;
    }
    return true;
}

bool LanguageSession::StoreReplacement(std::string_view misspelled, std::string_view correction) {
    std::optional<std::string> from = EngineWord(misspelled);
    std::optional<std::string> to = EngineWord(correction);
    if (!from || !to || *from == *to) return false;
    std::lock_guard<std::mutex> hold(mutex_);
    int16_t lexicon = SessionLexicon();
    return lexicon >= 0 && ORTH_AddToLex(session_, lexicon, from->c_str(),
                                         KODA_ACTION_CONDITIONAL_CHANGE, to->c_str()) >= 0;
}

}  // namespace orthenchant
