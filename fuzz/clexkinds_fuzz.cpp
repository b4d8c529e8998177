// Fuzz target: the three compressed lexicon kinds must give the same answers
// for the same file. The fuzzed bytes are opened as the file-based kind
// (without a budget and with a small one, which makes nearly every access
// evict), as the memory-file kind, and as a memory kind set up over the
// memory-file kind's tables; lookups (with and without case), find-matches
// and suggest then go through the lexicon dispatch to each of them, and
// every answer is compared.
//
// Find-matches of the file-based kind ends its walk once its set is full,
// and a file-based segment that cannot be loaded ends a walk with a
// failure: those answers are compared only when no set filled up and the
// walk went through.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/api.h"
#include "fuzz/clex_exercise.h"
#include "fuzz/fuzz_folder.h"
#include "support/alloc.h"
#include "support/log.h"

namespace {

// Room for every answer a small lexicon can give, so that the sets seldom
// fill up.
constexpr int kRoomySet = 64;

using Answer = std::vector<std::pair<std::string, int16_t>>;

struct Kinds {
    int16_t session;
    std::vector<LexiconRecord*> records;
};

Answer Sorted(const SuggestionSet& set) {
    Answer answer;
    for (int32_t i = 0; i < set.count; ++i) {
        answer.emplace_back(set.entries[i].word, set.entries[i].score);
    }
    std::sort(answer.begin(), answer.end());
    return answer;
}

// Runs one set-filling query on every kind; false when the answers differ
// where they must agree.
template <typename Query>
bool SameSets(const Kinds& kinds, Query query) {
    std::vector<Answer> answers;
    for (LexiconRecord* record : kinds.records) {
        std::vector<SuggestionEntry> storage(kRoomySet);
        SuggestionSet set = {storage.data(), 0, kRoomySet};
        int16_t result = query(record, &set);
        if (result < 0 || set.count >= kRoomySet) return true;
        answers.push_back(Sorted(set));
    }
    for (const Answer& answer : answers) {
        if (answer != answers.front()) return false;
    }
    return true;
}

bool SameLookups(const Kinds& kinds, const std::string& word) {
    for (int16_t caseSensitive : {int16_t{0}, int16_t{1}}) {
        int16_t first =
            LexLookupWord(kinds.records.front(), word.c_str(), caseSensitive, nullptr, 0);
        for (LexiconRecord* record : kinds.records) {
            if (LexLookupWord(record, word.c_str(), caseSensitive, nullptr, 0) != first)
                return false;
        }
    }
    return true;
}

bool Compare(const Kinds& kinds, const MfclexRecord& image) {
    std::vector<std::string> words = clexfuzz::FixedWords();
    std::vector<std::string> patterns = clexfuzz::Patterns();
    for (int32_t i = 0; i < image.numSegs && i < 8; ++i) {
        clexfuzz::AddKeyWords(image.segTbl[i].key, &words, &patterns);
    }
    if (image.numSegs > 8) {
        clexfuzz::AddKeyWords(image.segTbl[image.numSegs - 1].key, &words, &patterns);
    }
    for (const std::string& word : words) {
        if (!SameLookups(kinds, word)) return false;
    }
    for (const std::string& pattern : patterns) {
        for (int16_t caseSensitive : {int16_t{0}, int16_t{1}}) {
            bool same = SameSets(kinds, [&](LexiconRecord* record, SuggestionSet* set) {
                return LexFindMatches(record, pattern.c_str(), caseSensitive, set);
            });
            if (!same) return false;
        }
    }
    for (const std::string& word : words) {
        for (int32_t depth : {0, 40, 100}) {
            for (WordComparator cb : {TypographicComparator, PhoneticComparator}) {
                bool same = SameSets(kinds, [&](LexiconRecord* record, SuggestionSet* set) {
                    return LexSuggest(record, word.c_str(), depth, cb, set);
                });
                if (!same) return false;
            }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    LogSetFile("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzzfolder::File("lexicon.clx");
    fuzzfolder::WriteBytes(path, data, size);
    long live = KodaAllocLive();

    Kinds kinds{KODA_OpenSession(), {}};
    if (kinds.session < 0) abort();
    // The memory-file kind first: it reads every segment, so a file that it
    // opens can be answered for by every kind.
    int16_t memoryFile = KODA_OpenLex(kinds.session, path.c_str(), -1);
    int16_t fileBased = KODA_OpenLex(kinds.session, path.c_str(), 0);
    int16_t budgeted = KODA_OpenLex(kinds.session, path.c_str(), clexfuzz::kSmallBudget);
    // Bytes that are no compressed lexicon open as a text lexicon.
    LexiconRecord* image = memoryFile >= 0 ? SessionLexicon(kinds.session, memoryFile) : nullptr;
    if (image != nullptr && image->kind == LEX_KIND_MFCLEX && fileBased >= 0) {
        // The memory kind over the memory-file kind's tables, as a built-in
        // lexicon image would be set up.
        LexiconRecord memory = {};
        memory.u.mc = image->u.mfc.mclex;
        memory.kind = LEX_KIND_MCLEX;

        kinds.records = {image, &memory, SessionLexicon(kinds.session, fileBased)};
        if (budgeted >= 0) kinds.records.push_back(SessionLexicon(kinds.session, budgeted));
        if (!Compare(kinds, image->u.mfc)) abort();
        // Its lookups built word tables of its own.
        LexClose(&memory);
    }
    KODA_CloseSession(kinds.session);
    if (KodaAllocLive() != live) abort();
    return 0;
}
