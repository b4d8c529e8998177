// The engine interface's session and checking entry points: opening and
// closing sessions, and checking and suggesting. Options are in
// engine/options.cpp, the lexicon operations in engine/lexops.cpp, the engine
// lock and the session table in engine/session.cpp.
//
// Every entry point enters the engine lock first and leaves it exactly once
// on every path; it leaves it before the work that needs only the session's
// own lexicons, so that calls on other sessions go on meanwhile.
#include "engine/api.h"

#include "engine/check.h"
#include "engine/checkcache.h"
#include "engine/koda.h"
#include "engine/lexicon.h"
#include "engine/lexsq.h"
#include "engine/session.h"
#include "engine/suggest.h"
#include "engine/sugglist.h"
#include "engine/suggset.h"
#include "support/alloc.h"
#include "support/kodavector.h"
#include "support/log.h"

namespace {

constexpr int32_t kInitialLexiconSlots = 4;
constexpr int32_t kInitialBlockSlots = 4;

// Sets up the session's two vectors and its lexicon list; on failure nothing
// stays allocated.
int16_t SetUpSessionVectors(SessionRecord* session) {
    if (KodaVectorInit(&session->lexicons, sizeof(LexiconRecord), kInitialLexiconSlots) < 0) {
        KodaVectorFree(&session->lexicons);
        return KODA_ERR_NO_MEMORY;
    }
    if (SessionLexiconsCreate(session, kInitialLexiconSlots) < 0) {
        KodaVectorFree(&session->lexicons);
        return KODA_ERR_NO_MEMORY;
    }
    if (KodaVectorInit(&session->blocks, sizeof(BlockRecord), kInitialBlockSlots) < 0) {
        KodaVectorFree(&session->blocks);
        SessionLexiconsFree(session);
        KodaVectorFree(&session->lexicons);
        return KODA_ERR_NO_MEMORY;
    }
    return KODA_OK;
}

void CloseSessionLexicons(SessionRecord* session) {
    for (int32_t i = 0; i < session->lexicons.count; ++i) {
        LexiconRecord* lex = SessionLexiconAt(session, i);
        if (lex->kind == LEX_KIND_FREE) continue;
        LogWrite("KODA_CloseSession: closing lexId %d", static_cast<int>(i));
        LexClose(lex);  // closing never fails in a way the caller could act on
        lex->kind = LEX_KIND_FREE;
    }
    SessionLexiconsFree(session);
    KodaVectorFree(&session->lexicons);
}

void ReleaseSessionBlocks(SessionRecord* session) {
    for (int32_t i = 0; i < session->blocks.count; ++i) {
        BlockRecord* block = static_cast<BlockRecord*>(KodaVectorAt(&session->blocks, i));
        if (block->text == nullptr) continue;
        if (block->ownsText != 0) KodaFree(block->text);
        block->text = nullptr;
    }
    KodaVectorFree(&session->blocks);
}

void AbortSessionCompressor(SessionRecord* session) {
    if (session->compressor == nullptr) return;
    LexSq_Abort(session->compressor);
    KodaFree(session->compressor);
    session->compressor = nullptr;
}

}  // namespace

extern "C" int16_t KODA_OpenSession(void) {
    int32_t init = EngineInit(0, 0);
    if (init < 0) return static_cast<int16_t>(init);
    EngineLock lock;

    if (SessionTableEnsure() < 0) {
        LogWrite("KODA_OpenSession: Out of memory");
        return KODA_ERR_NO_MEMORY;
    }

    int32_t index = SessionTableTakeSlot();
    if (index < 0 || SetUpSessionVectors(SessionAt(index)) < 0) {
        LogWrite("KODA_OpenSession: Out of memory");
        SessionTableReleaseIfUnused();
        return KODA_ERR_NO_MEMORY;
    }
    if (SessionGuardCreate(SessionAt(index)) < 0) {
        KodaVectorFree(&SessionAt(index)->blocks);
        SessionLexiconsFree(SessionAt(index));
        KodaVectorFree(&SessionAt(index)->lexicons);
        LogWrite("KODA_OpenSession: Out of memory");
        SessionTableReleaseIfUnused();
        return KODA_ERR_NO_MEMORY;
    }

    SessionRecord* session = SessionAt(index);
    session->language = KODA_DEFAULT_LANGUAGE;
    session->options = KODA_DEFAULT_OPTIONS;
    session->compressor = nullptr;
    // Without its cache the session checks uncached, with the same answers.
    session->checkCache = CheckCacheCreate();
    session->inUse = 1;

    auto id = static_cast<int16_t>(index);
    LogWrite("KODA_OpenSession: session %hd opened", static_cast<short>(id));
    return id;
}

extern "C" int16_t KODA_CloseSession(int16_t sessionId) {
    SessionScope scope(sessionId, "KODA_CloseSession");
    SessionRecord* session = scope.session();
    if (session == nullptr) return KODA_ERR_BAD_SESSION;

    CloseSessionLexicons(session);
    ReleaseSessionBlocks(session);
    AbortSessionCompressor(session);
    CheckCacheFree(session->checkCache);
    session->checkCache = nullptr;
    SessionGuardClose(session);
    session->inUse = 0;
    LogWrite("KODA_CloseSession: Session %hd closed", static_cast<short>(sessionId));

    SessionTableReleaseIfUnused();
    return KODA_OK;
}

extern "C" int16_t KODA_CheckWord(int16_t sessionId, const char* word, char* replacement,
                                  int16_t replacementSize) {
    SessionScope scope(sessionId, "KODA_CheckWord");
    SessionRecord* session = scope.session();
    if (session == nullptr) return KODA_ERR_BAD_SESSION;
    if (word == nullptr || (replacement != nullptr && replacementSize < 1)) {
        LogWrite("KODA_CheckWord: bad argument");
        return KODA_ERR_BAD_ARGUMENT;
    }
    uint32_t options = session->options;
    CheckCache* cache = SessionCheckCache(session);
    // The session's lexicon records and their list belong to its own calls,
    // which its guard keeps out meanwhile: they are used outside the engine
    // lock.
    LexiconRecord** lexicons = SessionLexicons(session);
    scope.Leave();

    // Without a buffer there is no replacement, whatever size came with it.
    int32_t size = replacement != nullptr ? replacementSize : 0;
    // The caller's word goes to the cache as it is, with no copy on the way:
    // the cache reads at most its first 80 characters, keeps only short
    // words, and the check itself cuts a longer word to 80 characters. The
    // part of a word checked part by part that a finding speaks of matters
    // only to a text walk, so the offset is not looked at.
    int32_t offset = 0;
    int16_t result = CheckCacheCheckWord(cache, word, lexicons, options | KODA_OPT_SINGLE_WORD,
                                         replacement, size, &offset);
    return result == KODA_CHECK_NO_ERROR ? KODA_CHECK_OK : result;
}

extern "C" int16_t KODA_Suggest(int16_t sessionId, const char* word, int16_t depth,
                                char* suggestions, int32_t bufferSize, uint16_t* scores,
                                int16_t most) {
    SessionScope scope(sessionId, "KODA_Suggest");
    SessionRecord* session = scope.session();
    if (session == nullptr) return KODA_ERR_BAD_SESSION;
    if (word == nullptr || (suggestions == nullptr && bufferSize > 0)) {
        LogWrite("KODA_Suggest: bad argument");
        return KODA_ERR_BAD_ARGUMENT;
    }
    if (bufferSize > 0) suggestions[0] = '\0';
    uint32_t options = session->options;
    LexiconRecord** lexicons = SessionLexicons(session);  // as in KODA_CheckWord
    scope.Leave();

    // The set takes `most` words but its storage always has room for one.
    int32_t stored = most > 0 ? most : 1;
    auto* entries = static_cast<SuggestionEntry*>(
        KodaMalloc(sizeof(SuggestionEntry) * static_cast<size_t>(stored)));
    if (entries == nullptr) {
        LogWrite("KODA_Suggest: out of memory");
        return KODA_ERR_NO_MEMORY;
    }
    SuggestionSet set{entries, 0, most};

    SuggestEngine(word, depth, lexicons, options, &set);

    int16_t result = SuggestionListWrite(set, stored, suggestions, bufferSize, scores);
    KodaFree(entries);
    return result;
}
