#include "session.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "bundled_lexicons.h"
#include "commands.h"
#include "host.h"
#include "language_defaults.h"
#include "layer.h"
#include "orth_chars.h"
#include "orth_internal.h"
#include "personal_lexicon.h"

namespace orthtool {
namespace {

constexpr int kWordBuffer = KODA_WORD_BUFFER;
// Five suggestions of 80 characters with their NULs, and the closing NUL.
constexpr int kSuggestionBuffer = kMostSuggestions * kWordBuffer + 1;
// How many words' suggestions a session keeps at most.
constexpr size_t kCachedWords = 65536;

bool Listed(const std::vector<Suggestion>& list, const std::string& word) {
    for (const Suggestion& s : list) {
        if (s.word == word) return true;
    }
    return false;
}

// Gathers, while it lives, the messages the engine writes on this thread
// into `lines` (when given).
class MessageGatherer {
  public:
    explicit MessageGatherer(std::vector<std::string>* lines) : lines_(lines) {
        if (lines_ == nullptr) return;
        lines_->clear();
        OrthSetMessageSink(&Take, lines_);
    }
    ~MessageGatherer() {
        if (lines_ != nullptr) OrthSetMessageSink(nullptr, nullptr);
    }
    MessageGatherer(const MessageGatherer&) = delete;
    MessageGatherer& operator=(const MessageGatherer&) = delete;

  private:
    static void Take(const char* message, void* lines) {
        try {
            static_cast<std::vector<std::string>*>(lines)->push_back(message);
        } catch (...) {
            // Out of memory: the message is lost, the engine goes on.
        }
    }
    std::vector<std::string>* lines_;
};

// The names that -d takes, for the message about one it does not.
std::string BundledNames() {
    std::string list;
    for (const std::string& name : BundledLexiconNames(BundledLexiconFolder())) {
        list += (list.empty() ? "" : ", ") + name;
    }
    return list.empty() ? "none" : list;
}

}  // namespace

namespace {

// Whether the personal lexicon at `path` is there; a warning and false when
// it cannot even be looked for.
bool PersonalLexiconExists(const std::string& path) {
    std::error_code error;
    bool exists = std::filesystem::exists(path, error);
    if (error) {
        ReportWarning(path + ": cannot read the personal lexicon: " + error.message());
        return false;
    }
    return exists;
}

// The bundled lexicons other than English that -d names, by name (de_DE).
std::vector<std::string> NamedLanguages(const SessionSettings& settings) {
    std::vector<std::string> languages;
    for (const std::string& name : settings.dictionaries) {
        std::string lexicon = DictionaryLexicon(name);
        if (lexicon.empty() || lexicon == DefaultLexiconPath()) continue;
        languages.push_back(std::filesystem::path(lexicon).stem().string());
    }
    return languages;
}

}  // namespace

LanguageDefaults BundledLanguageDefaults(const std::string& lexiconPath) {
    std::string error;
    std::optional<LanguageDefaults> defaults = ReadLanguageDefaults(lexiconPath, &error);
    if (!defaults) throw ToolError{error};
    return *defaults;
}

void UsePersonalLexicon(SessionSettings& settings) {
    if (!settings.userLexicon.empty()) return;
    std::string shared = DefaultUserLexiconPath();
    if (shared.empty()) return;
    // Each language named has its own personal lexicon beside the shared one,
    // asked first; with one language named, words are added to its own.
    std::vector<std::string> languages = NamedLanguages(settings);
    bool english = languages.size() < settings.dictionaries.size() || settings.dictionaries.empty();
    std::string own =
        languages.size() == 1 && !english ? LanguagePersonalLexiconPath(languages[0]) : shared;
    std::vector<std::string> read;
    for (const std::string& language : languages) {
        std::string path = LanguagePersonalLexiconPath(language);
        if (path != own && PersonalLexiconExists(path)) read.push_back(path);
    }
    if (own != shared) {
        if (PersonalLexiconExists(shared)) read.push_back(shared);
        settings.personalLexicon = own;
    }
    settings.lexicons.insert(settings.lexicons.begin(), read.begin(), read.end());
    if (!PersonalLexiconExists(own)) return;
    settings.userLexicon = own;
    settings.userLexiconOptional = true;
}

std::string EngineReason(const std::string& fileName) {
    std::vector<char> text(static_cast<size_t>(OrthLastError(nullptr, 0)) + 1);
    OrthLastError(text.data(), static_cast<int32_t>(text.size()));
    std::string reason = text.data();
    if (reason.rfind(fileName, 0) == 0) {
        reason.erase(0, fileName.size());
        while (!reason.empty() && (reason[0] == ':' || reason[0] == ' ')) reason.erase(0, 1);
    }
    return reason;
}

int16_t OpenLexiconFile(int16_t session, const std::string& path, int32_t memoryLimit,
                        std::vector<std::string>* logged) {
    if (std::filesystem::is_directory(path)) throw ToolError{path + ": is a folder, not a lexicon"};
    OrthClearLastError();
    int16_t lexId;
    {
        MessageGatherer gatherer(logged);
        lexId = OrthOpenLex(session, path.c_str(), memoryLimit);
    }
    if (lexId >= 0) return lexId;
    std::string reason = EngineReason(path);
    throw ToolError{path +
                    ": cannot open lexicon: " + (reason.empty() ? ResultText(lexId) : reason)};
}

std::string DictionaryLexicon(const std::string& name) {
    return BundledLexiconFor(BundledLexiconFolder(), name);
}

std::vector<std::string> BundledLexicons() {
    std::string folder = BundledLexiconFolder();
    std::vector<std::string> paths;
    for (const std::string& name : BundledLexiconNames(folder)) {
        paths.push_back(BundledLexiconFor(folder, name));
    }
    return paths;
}

std::string BundledLexiconFolder() {
    return HostBundledLexiconFolder();
}

std::string DefaultLexiconPath() {
    return BundledEnglishLexicon(BundledLexiconFolder());
}

namespace {

// The language of the correction models of an English session, and the
// extension of a language's word priors, installed beside its lexicon.
constexpr std::string_view kEnglishModels = "en_US";
constexpr std::string_view kPriorsExtension = ".priors";

// The language whose correction models serve a session of bundled lexicons
// other than English's: that of a single lexicon whose priors are installed
// beside it, else none.
std::string LayerLanguage(const std::vector<std::string>& bundledLexicons) {
    if (bundledLexicons.size() != 1) return "";
    std::filesystem::path lexicon(bundledLexicons.front());
    std::string language = lexicon.stem().string();
    std::error_code error;
    bool priors = std::filesystem::is_regular_file(
        lexicon.parent_path() / (language + std::string(kPriorsExtension)), error);
    return priors ? language : "";
}

}  // namespace

EngineSession::EngineSession() : id_(ORTH_OpenSession()) {
    // A constructor that throws gets no destructor call, so ORTH_CloseSession is not reached with
    // a negative id.
    if (id_ < 0) throw ToolError{"cannot open an engine session: " + ResultText(id_)};
}

EngineSession::~EngineSession() {
    ORTH_CloseSession(id_);
}

Session::Session(const SessionSettings& settings)
    : personalLexicon_(settings.personalLexicon),
      depth_(settings.depth),
      suggestions_(settings.suggestions),
      engineOrder_(settings.engineOrder),
      source_(settings.source == kReadSource ? ORTH_CORRECT_OCR : ORTH_CORRECT_TYPING) {
    std::optional<Encoding> encoding = ParseEncoding(settings.encoding);
    if (!encoding) throw ToolError{"unknown encoding '" + settings.encoding + "'"};
    encoding_ = *encoding;

    // -d NAME: bundled lexicons in the place of the English one; a name of
    // English stands for the bundled lexicon that --no-default-lexicon closes.
    bool english = settings.dictionaries.empty();
    std::vector<std::string> bundledLexicons;
    for (const std::string& name : settings.dictionaries) {
        std::string lexicon = DictionaryLexicon(name);
        if (lexicon.empty()) {
            throw ToolError{"-d " + name + ": no bundled lexicon of that name (bundled: " +
                            BundledNames() + "); a lexicon file is given with --lexicon FILE"};
        }
        if (lexicon == DefaultLexiconPath()) {
            english = true;
        } else {
            bundledLexicons.push_back(lexicon);
        }
    }
    // The correction layer ranks with the models of one language: English's,
    // or those of the one other bundled language when it has them. Other
    // sessions keep the engine's order, which knows no language's counts.
    layerLanguage_ = english ? std::string(kEnglishModels) : LayerLanguage(bundledLexicons);
    if (layerLanguage_.empty()) engineOrder_ = true;

    // --unset ignore-domain-names turns off what the defaults turn on.
    SetBundledLanguageDefaults(id());
    // Each bundled lexicon's language defaults come before the caller's.
    std::vector<LanguageDefaults> languages;
    for (const std::string& lexicon : bundledLexicons) {
        languages.push_back(BundledLanguageDefaults(lexicon));
    }
    if (!settings.noDefaultLexicon && english) {
        languages.push_back(BundledLanguageDefaults(DefaultLexiconPath()));
    }
    bool compoundsOn = std::any_of(languages.begin(), languages.end(),
                                   [](const LanguageDefaults& l) { return l.compoundsOn; });
    if ((settings.compounds || compoundsOn) && !settings.noCompounds) {
        for (size_t i = 0; i < bundledLexicons.size(); ++i) {
            std::string error;
            if (!ReadCompoundPartsOf(bundledLexicons[i], &languages[i], &error)) {
                throw ToolError{error};
            }
        }
    }
    OptionChanges changes = CombineLanguageDefaults(languages);
    ApplyOptionChanges(id(), changes);
    joiners_ = changes.joiners;
    if ((settings.compounds || changes.compoundsOn) && !settings.noCompounds) {
        compounds_ = changes.compounds;
    }
    for (const std::string& name : settings.setOptions) {
        uint32_t mask = OptionMask(name);
        if (mask == 0) throw ToolError{"unknown option '" + name + "'"};
        ORTH_SetOption(id(), mask, 1);
    }
    for (const std::string& name : settings.unsetOptions) {
        uint32_t mask = OptionMask(name);
        if (mask == 0) throw ToolError{"unknown option '" + name + "'"};
        ORTH_SetOption(id(), mask, 0);
    }
    OrthGetOptions(id(), &options_);

    if (settings.userLexiconOptional) {
        try {
            OpenOrCreateUserLexicon(settings.userLexicon);
        } catch (const ToolError& error) {
            ReportWarning(std::string(error.what()) + " (going on without it)");
        }
    } else if (!settings.userLexicon.empty()) {
        OpenOrCreateUserLexicon(settings.userLexicon);
    }
    for (const std::string& path : settings.lexicons) OpenLexicon(path);
    for (const std::string& lexicon : bundledLexicons) OpenLexicon(lexicon);
    if (!settings.noDefaultLexicon && english) {
        std::string bundled = DefaultLexiconPath();
        if (!std::filesystem::exists(bundled)) {
            throw ToolError{bundled +
                            ": bundled lexicon not found (use --lexicon FILE, or "
                            "--no-default-lexicon)"};
        }
        OpenLexicon(bundled);
    }
}

Session::~Session() = default;

int Session::ProposalCount(int commandDefault) const {
    // Zero is a real choice and means no proposals; only a negative setting takes the default.
    // With a default of 5, a setting of 0 gives 0 and -1 gives 5.
    return suggestions_ >= 0 ? suggestions_ : commandDefault;
}

int16_t Session::OpenLexicon(const std::string& path) {
    // A compressed lexicon of common size is read whole in one go: loading
    // its segments one by one from the file costs an open, a seek and a read
    // each, most of a short run's time. A very large one stays file-based.
    constexpr uintmax_t kWholeLexiconBytes = 16u << 20;
    std::error_code error;
    uintmax_t bytes = std::filesystem::file_size(path, error);
    return OpenLexiconFile(id(), path, !error && bytes <= kWholeLexiconBytes ? -1 : 0);
}

int16_t Session::OpenOrCreateUserLexicon(const std::string& path) {
    std::error_code error;
    bool exists = std::filesystem::exists(path, error);
    if (error) throw ToolError{path + ": cannot read user lexicon: " + error.message()};
    userLexiconPath_ = path;
    if (exists) {
        userLexicon_ = OpenLexicon(path);
    } else {
        userLexicon_ = ORTH_CreateLex(id(), path.c_str(), KODA_DEFAULT_LANGUAGE);
        if (userLexicon_ < 0) {
            int16_t result = userLexicon_;
            userLexicon_ = -1;
            throw ToolError{path + ": cannot create user lexicon: " + ResultText(result)};
        }
    }
    return userLexicon_;
}

void Session::Walk(const std::string& text, int proposals,
                   const std::function<void(const Finding&)>& onFinding,
                   const std::function<void(int32_t, const std::string&)>& onWord,
                   int32_t startAt) {
    const uint32_t options = options_ | markupOptions_;
    const char* base = text.c_str();
    // The engine's text ends at its first NUL; measured once, so that every
    // step of the walk costs only what it reads.
    const auto length = static_cast<int32_t>(std::strlen(base));
    char word[kWordBuffer];
    char replacement[kWordBuffer];
    // Accents only order proposals: a walk that lists none need not count them.
    const bool ranks = proposals > 0;
    const size_t accentsInText = ranks ? AccentedLetters(text) : 0;

    // Hands onWord the words from `from` that end at or before `limit`: the
    // words the engine's walk passed without a finding.
    auto reportWords = [&](int32_t from, int64_t limit) {
        char passed[kWordBuffer];
        int32_t pos = from;
        while (true) {
            int32_t start = OrthExtractWord(base, length, pos, options, passed, kWordBuffer);
            if (start < 0 || start + static_cast<int64_t>(std::strlen(passed)) > limit) return;
            onWord(start, passed);
            int32_t next = OrthNextWord(base, length, start, options);
            if (next <= start) return;
            pos = next;
        }
    };

    int32_t cursor = startAt;
    while (true) {
        int32_t from = cursor;
        int16_t result = OrthCheckText(id(), base, length, options, &cursor, word, kWordBuffer,
                                       replacement, kWordBuffer);
        if (result < 0) throw ToolError{"cannot check the text: " + ResultText(result)};
        bool found = result != KODA_CHECK_NO_ERROR;
        if (onWord) reportWords(from, found ? cursor : INT64_MAX);
        if (!found) break;

        int32_t joinedEnd = 0;
        if (AcceptedAsJoinedWord(base, length, cursor, &joinedEnd)) {
            if (onWord) onWord(cursor, word);
            cursor = joinedEnd;
            continue;
        }
        if (AcceptedWithPlainApostrophes(word, result) ||
            (result == KODA_CHECK_MISSPELLED && AcceptedAsCompound(word))) {
            if (onWord) onWord(cursor, word);
        } else {
            bool accentsElsewhere = accentsInDocument_ || accentsInText > AccentedLetters(word);
            ReportFinding(cursor, word, result, replacement, proposals, accentsElsewhere,
                          onFinding);
        }

        int32_t next = OrthNextWord(base, length, cursor, options);
        if (next < 0) break;
        cursor = next > cursor ? next : cursor + 1;
    }
    if (ranks) accentsInDocument_ = accentsInDocument_ || accentsInText > 0;
}

// A word that a language's mark joins to the letters beside it (col·lecció,
// which the text walk sees as col and lecció) is accepted when the whole
// joined word is; *end is then where that word ends.
bool Session::AcceptedAsJoinedWord(const char* text, int32_t length, int32_t at, int32_t* end) {
    if (joiners_.empty()) return false;
    auto isLetter = [&](int32_t i) {
        return i >= 0 && i < length && orthchars::IsLetter(static_cast<unsigned char>(text[i]));
    };
    auto isJoiner = [&](int32_t i) {
        return i >= 0 && i < length && joiners_.find(text[i]) != std::string::npos;
    };
    int32_t start = at;
    int32_t stop = at;
    while (isLetter(stop)) ++stop;
    bool joined = false;
    while (isJoiner(start - 1) && isLetter(start - 2)) {
        joined = true;
        for (start -= 1; isLetter(start - 1);) --start;
    }
    while (isJoiner(stop) && isLetter(stop + 1)) {
        joined = true;
        for (stop += 1; isLetter(stop);) ++stop;
    }
    if (!joined || stop - start > KODA_MAX_WORD) return false;
    if (CheckWord(std::string(text + start, text + stop), nullptr) != KODA_CHECK_OK) return false;
    *end = stop;
    return true;
}

// Text written with typographic apostrophes (U+2019) reaches the engine with
// the right single quotation mark 0x92, which lexicons do not hold: a word
// that is wrong only for that is accepted when its plain-apostrophe form is.
bool Session::AcceptedWithPlainApostrophes(const std::string& word, int16_t result) {
    // Compared as a whole value, not as a bit: a word with another finding besides the misspelling
    // is still reported.
    if (result != KODA_CHECK_MISSPELLED || word.find('\x92') == std::string::npos) return false;
    std::string plain = word;
    for (char& c : plain) {
        if (c == '\x92') c = '\'';
    }
    return CheckWord(plain, nullptr) == KODA_CHECK_OK;
}

void Session::ReportFinding(int32_t cursor, const std::string& word, int16_t result,
                            const char* replacement, int proposals, bool accentsElsewhere,
                            const std::function<void(const Finding&)>& onFinding) {
    Finding finding{cursor, word, result, {}, {}};
    if (ReplacementIsProposal(result, options_, word, replacement)) {
        finding.replacement = replacement;
    }
    finding.proposals = Proposals(finding, proposals, accentsElsewhere);
    onFinding(finding);
}

std::vector<Suggestion> Session::Proposals(const Finding& finding, int most, bool accentsFirst) {
    std::vector<Suggestion> list;
    if (most <= 0 || (finding.result & kSpellingFindings) == 0) return list;
    if (!finding.replacement.empty()) {
        list.push_back(
            {finding.replacement, SuggestScore(finding.word.c_str(), finding.replacement.c_str())});
    }
    auto cached = suggestionCache_.find(finding.word);
    if (cached == suggestionCache_.end()) {
        if (suggestionCache_.size() >= kCachedWords) suggestionCache_.clear();
        cached =
            suggestionCache_.emplace(finding.word, Suggest(finding.word, kMostSuggestions)).first;
    }
    const std::vector<Suggestion>* ranked = &cached->second;
    std::vector<Suggestion> accentedFirst;
    if (accentsFirst) {
        accentedFirst = *ranked;
        PutAccentedFormsFirst(accentedFirst);
        ranked = &accentedFirst;
    }
    for (const Suggestion& s : *ranked) {
        if (static_cast<int>(list.size()) >= most) break;
        if (!Listed(list, s.word)) list.push_back(s);
    }
    return list;
}

int16_t Session::CheckWord(const std::string& word, std::string* replacement) {
    char buffer[kWordBuffer] = {};
    int16_t result = ORTH_CheckWord(id(), word.c_str(), buffer, kWordBuffer);
    if (replacement != nullptr) *replacement = buffer;
    return result;
}

Layer& Session::CorrectionLayer() {
    if (layerLanguage_.empty()) {
        throw ToolError{
            "the correction layer has no models of this session's languages "
            "(English, or one other bundled language with word counts)"};
    }
    if (!layer_) {
        layer_ = std::make_unique<Layer>(id(), BundledLexiconFolder(), layerLanguage_, source_);
    }
    return *layer_;
}

std::vector<Suggestion> Session::Suggest(const std::string& word, int most) {
    // The layer ranks corrections; an acceptable word keeps the engine's list
    // (which starts with the word itself).
    if (engineOrder_ || layerMissing_ || CheckWord(word, nullptr) == KODA_CHECK_OK) {
        return EngineSuggest(word, most);
    }
    try {
        std::vector<Suggestion> list;
        for (const LayerCandidate& c : CorrectionLayer().Rank(word, most)) {
            // Rounded up: every candidate offered has some chance.
            auto percent = static_cast<uint16_t>(std::ceil(c.confidence * 100 - 1e-9));
            list.push_back({c.word, std::max<uint16_t>(percent, 1)});
        }
        return list;
    } catch (const ToolError& error) {
        ReportError(std::string(error.what()) + "; suggestions come in the engine's order");
        layerMissing_ = true;
        return EngineSuggest(word, most);
    }
}

std::vector<Suggestion> Session::EngineSuggest(const std::string& word, int most) {
    char buffer[kSuggestionBuffer] = {};
    int16_t count = 0;
    uint16_t scores[kMostSuggestions] = {};
    ORTH_Suggest(id(), word.c_str(), buffer, kSuggestionBuffer, static_cast<int16_t>(depth_),
                 &count, scores);
    std::vector<Suggestion> list;
    const char* entry = buffer;
    for (int16_t i = 0; i < count; ++i) {
        list.push_back({entry, scores[i]});
        entry += std::strlen(entry) + 1;
    }
    RankSuggestions(list);
    if (static_cast<int>(list.size()) > most) list.resize(static_cast<size_t>(std::max(most, 0)));
    return list;
}

void Session::AddToUserLexicon(const std::string& word, uint16_t action,
                               const std::string& defaultUserLexicon) {
    const std::string& fallbackUserLexicon =
        personalLexicon_.empty() ? defaultUserLexicon : personalLexicon_;
    if (userLexicon_ < 0) {
        if (fallbackUserLexicon.empty()) {
            throw ToolError{"no personal lexicon to add to (give one with --user FILE)"};
        }
        std::error_code ignored;
        std::filesystem::create_directories(
            std::filesystem::path(fallbackUserLexicon).parent_path(), ignored);
        OpenOrCreateUserLexicon(fallbackUserLexicon);
    }
    suggestionCache_.clear();
    OrthClearLastError();
    int16_t result = ORTH_AddToLex(id(), userLexicon_, word.c_str(), action, nullptr);
    if (result >= 0) return;
    std::string reason = EngineReason(userLexiconPath_);
    throw ToolError{userLexiconPath_ + ": " + (reason.empty() ? ResultText(result) : reason)};
}

bool Session::AcceptedAsCompound(const std::string& word) {
    for (const CompoundRules& rules : compounds_) {
        if (IsCompound(id(), word, rules)) return true;
    }
    return false;
}

bool Session::AcceptForRun(const std::string& word) {
    if (runLexicon_ < 0) {
        // Created without a path on the first accepted word and shared by later ones. After a
        // failure runLexicon_ stays negative, so the next call tries again.
        runLexicon_ = ORTH_CreateLex(id(), nullptr, KODA_DEFAULT_LANGUAGE);
        if (runLexicon_ < 0) return false;
    }
    suggestionCache_.clear();
    return ORTH_AddToLex(id(), runLexicon_, word.c_str(), KODA_ACTION_IGNORE, nullptr) >= 0;
}

}  // namespace orthtool
