// The command's internal surface over the engine.
#include "engine/internal/orth_internal.h"

#include "engine/api.h"
#include "engine/chartab.h"
#include "engine/extract.h"
#include "engine/lexicon.h"
#include "engine/lexsq.h"
#include "engine/session.h"
#include "support/alloc.h"
#include "support/log.h"
#include "support/port.h"

namespace {

// The open lexicon `lexId` of the session, or null with the result code in
// *result. The caller holds the engine lock through `scope`.
LexiconRecord* FindLexicon(const SessionScope& scope, int16_t lexId, int16_t* result) {
    *result = KODA_OK;
    // The session is tested first because the lookup below needs one, so a bad session is reported
    // as such even when lexId is wrong too. A null return goes with an error code in *result, a
    // non-null one with KODA_OK, so callers test only the pointer.
    if (scope.session() == nullptr) {
        *result = KODA_ERR_BAD_SESSION;
        return nullptr;
    }
    LexiconRecord* lexicon = SessionFindLexicon(scope.session(), lexId);
    if (lexicon == nullptr) *result = KODA_ERR_BAD_LEXICON;
    return lexicon;
}

// The word listings refuse these three kinds. OrthGetSegmentTable does not use this test, since it
// serves two of the three and refuses LEX_KIND_FCLEX.
bool IsCompressed(const LexiconRecord* lexicon) {
    return lexicon->kind == LEX_KIND_MCLEX || lexicon->kind == LEX_KIND_MFCLEX ||
           lexicon->kind == LEX_KIND_FCLEX;
}

}  // namespace

extern "C" int16_t OrthOpenLex(int16_t sessionId, const char* fileName, int32_t memoryLimit) {
    return KODA_OpenLex(sessionId, fileName, memoryLimit);
}

extern "C" int16_t OrthGetOptions(int16_t sessionId, uint32_t* options) {
    // The scope lives to the end of the function, so the option word is read while it is held.
    // With a bad session *options is left as it was.
    SessionScope scope(sessionId, "OrthGetOptions");
    if (scope.session() == nullptr) return KODA_ERR_BAD_SESSION;
    *options = scope.session()->options;
    return KODA_OK;
}

extern "C" int16_t OrthCheckText(int16_t sessionId, const char* text, int32_t length,
                                 uint32_t options, int32_t* cursor, char* wordBuffer,
                                 int32_t wordBufferSize, char* replacement,
                                 int32_t replacementSize) {
    SessionScope scope(sessionId, "OrthCheckText");
    if (scope.session() == nullptr) return KODA_ERR_BAD_SESSION;
    // Both pointers are fetched from the session while the scope still holds it. The list is not
    // tested here but goes on to CheckTextWithCache as it is.
    LexiconRecord** lexicons = SessionLexicons(scope.session());
    CheckCache* cache = SessionCheckCache(scope.session());
    // The scope is left before the walk, which may be long. From here on the code uses only the
    // two pointers fetched above and the arguments, and must not go back to scope.session().
    scope.Leave();
    // A negative length is taken as an empty text: -5 is passed on as 0.
    int16_t result =
        CheckTextWithCache(text, length > 0 ? length : 0, cache, lexicons, options, cursor,
                           wordBuffer, wordBufferSize, replacement, replacementSize);
    return result;
}

// Needs no session and takes no scope: the result depends on the arguments and the engine's
// character rules, not on an open lexicon.
extern "C" int32_t OrthExtractWord(const char* text, int32_t length, int32_t cursor,
                                   uint32_t options, char* word, int32_t size) {
    return ExtractWordOfLength(text, length, cursor, options, word, size);
}

extern "C" int32_t OrthNextWord(const char* text, int32_t length, int32_t cursor,
                                uint32_t options) {
    return NextWordOfLength(text, length, cursor, options);
}

extern "C" int32_t OrthGetWordsSize(int16_t sessionId, int16_t lexId) {
    SessionScope scope(sessionId, "OrthGetWordsSize");
    int16_t result;
    LexiconRecord* lexicon = FindLexicon(scope, lexId, &result);
    // The 16-bit code widens to the 32-bit return type with its sign, so an error shares the
    // return value with a size and callers must test for it before using the number.
    if (lexicon == nullptr) return result;
    if (IsCompressed(lexicon)) return KODA_ERR_UNSUPPORTED;
    return LexGetWordsSize(lexicon);
}

extern "C" int32_t OrthGetWords(int16_t sessionId, int16_t lexId, char* buffer, int32_t size) {
    SessionScope scope(sessionId, "OrthGetWords");
    int16_t result;
    LexiconRecord* lexicon = FindLexicon(scope, lexId, &result);
    if (lexicon == nullptr) return result;
    // The kind is tested only after the lookup has succeeded, as it is read from the record. The
    // buffer is not touched on this path.
    if (IsCompressed(lexicon)) return KODA_ERR_UNSUPPORTED;
    return LexGetWords(lexicon, buffer, size);
}

extern "C" int16_t OrthGetSegmentTable(int16_t sessionId, int16_t lexId, OrthSegmentTable* table) {
    SessionScope scope(sessionId, "OrthGetSegmentTable");
    int16_t result;
    LexiconRecord* lexicon = FindLexicon(scope, lexId, &result);
    if (lexicon == nullptr) return result;
    const MclexRecord* mclex = nullptr;
    // The kind decides which member of u may be read. A LEX_KIND_MFCLEX record holds its
    // MclexRecord one level down, a LEX_KIND_MCLEX record is one itself, and any other kind leaves
    // the pointer null and is refused below before *table is written.
    if (lexicon->kind == LEX_KIND_MFCLEX) mclex = &lexicon->u.mfc.mclex;
    if (lexicon->kind == LEX_KIND_MCLEX) mclex = &lexicon->u.mc;
    if (mclex == nullptr) return KODA_ERR_UNSUPPORTED;
    *table = {mclex->segTbl,
              mclex->numSegs,
              {mclex->simpleSuffixes, mclex->numSimpleSuffixes, mclex->extSuffixes,
               mclex->numExtSuffixes},
              mclex->charWidth};
    return KODA_OK;
}

extern "C" int16_t OrthCompressInit(int16_t sessionId, const char* lexFileName,
                                    const char* suffixFileName, uint16_t language,
                                    int32_t* errLine) {
    return KODA_CompressLexInit(sessionId, lexFileName, suffixFileName, language, errLine);
}

extern "C" int16_t OrthCompressFile(int16_t sessionId, const char* wordFileName, int32_t* errLine) {
    return KODA_CompressLexFile(sessionId, wordFileName, errLine);
}

extern "C" int16_t OrthCompressEnd(int16_t sessionId) {
    return KODA_CompressLexEnd(sessionId);
}

extern "C" void OrthCompressAbort(int16_t sessionId) {
    KODA_CompressLexAbort(sessionId);
}

extern "C" int32_t OrthLastError(char* buffer, int32_t size) {
    return LogLastError(buffer, size);
}

extern "C" void OrthClearLastError(void) {
    LogClearLastError();
}

extern "C" void OrthSetMessageSink(OrthMessageSink sink, void* context) {
    LogSetSink(sink, context);
}

extern "C" bool OrthIsWordCharacter(unsigned char c) {
    return CharIsWordCharacter(c);
}

extern "C" unsigned char OrthToLower(unsigned char c) {
    return CharToLower(c);
}

// ---- Replacing files ------------------------------------------------------

struct OrthReplacement {
    // Held by value, so one allocation carries the whole state and one KodaFree returns it.
    // Callers of the header see only the declared name and work through the pointer.
    PortReplacement port;
};

namespace {

// The most bytes handed to PortWrite at once, 1,048,576. It must fit the int32_t count that
// PortWrite is given, while callers pass a size_t.
constexpr int32_t kWriteChunk = 1 << 20;
constexpr char kNoMemory[] = "not enough memory";

// The reason is optional: a null buffer or a size below 1 skips the text, and the caller still
// gets its failure code.
void ReasonText(int32_t error, char* reason, int32_t size) {
    if (reason != nullptr && size > 0) PortErrorText(error, reason, size);
}

}  // namespace

// OrthBeginReplacement hands `links` to the port layer without translating it, so the two sets of
// values must stay equal; a change to one alone stops the build here.
static_assert(ORTH_LINKS_FOLLOW == PORT_LINKS_FOLLOW &&
              ORTH_LINKS_FOLLOW_TO_FILE == PORT_LINKS_FOLLOW_TO_FILE &&
              ORTH_LINKS_NONE == PORT_LINKS_NONE);

extern "C" OrthReplacement* OrthBeginReplacement(const char* target, int16_t links, char* reason,
                                                 int32_t reasonSize) {
    auto* replacement = static_cast<OrthReplacement*>(KodaMalloc(sizeof(OrthReplacement)));
    if (replacement == nullptr) {
        if (reason != nullptr && reasonSize > 0) PortStrCopy(reason, reasonSize, kNoMemory);
        return nullptr;
    }
    // On failure the reason is read out of the port record, so it has to be copied before the
    // record is freed. The caller gets null and has nothing to abandon.
    if (PortBeginReplacement(&replacement->port, target, links) != 0) {
        if (reason != nullptr && reasonSize > 0) {
            PortReplacementReason(&replacement->port, reason, reasonSize);
        }
        KodaFree(replacement);
        return nullptr;
    }
    return replacement;
}

// Reads the live record, so it must be called before Commit or Abandon frees it.
extern "C" const char* OrthReplacementName(const OrthReplacement* replacement) {
    return replacement->port.tempName;
}

extern "C" const char* OrthReplacedName(const OrthReplacement* replacement) {
    return replacement->port.replaced;
}

extern "C" int16_t OrthWriteReplacement(OrthReplacement* replacement, const char* bytes,
                                        size_t count) {
    PortFile* file = replacement->port.file;
    // Without an open file even a count of 0 fails, since this test comes before the loop.
    if (!PORT_IS_VALID_FILE_ID(file)) return -1;
    while (count > 0) {
        // With 2,500,000 bytes the loop writes 1,048,576 twice and then 402,848. The comparison is
        // made in size_t, so a count is narrowed only once it is known to be below the chunk size.
        int32_t chunk =
            count < static_cast<size_t>(kWriteChunk) ? static_cast<int32_t>(count) : kWriteChunk;
        // A short write counts as a failure. Chunks already written stay in the temporary file, so
        // the caller should abandon the replacement rather than repeat the call.
        if (PortWrite(file, bytes, chunk) != chunk) return -1;
        bytes += chunk;
        count -= static_cast<size_t>(chunk);
    }
    return 0;
}

// The record is not freed here: a Commit or an Abandon must still follow.
extern "C" int16_t OrthCloseReplacement(OrthReplacement* replacement) {
    return PortCloseReplacementFile(&replacement->port, nullptr);
}

extern "C" int16_t OrthCommitReplacement(OrthReplacement* replacement, const char* target,
                                         char* reason, int32_t reasonSize) {
    int16_t result = PortCommitReplacement(&replacement->port, target, nullptr);
    // The reason comes from the record and so is taken before the free below. The record is freed
    // on failure too, so the caller must not abandon it after a failed commit.
    if (result != 0 && reason != nullptr && reasonSize > 0) {
        PortReplacementReason(&replacement->port, reason, reasonSize);
    }
    KodaFree(replacement);
    return result;
}

extern "C" void OrthAbandonReplacement(OrthReplacement* replacement) {
    // Null is accepted, so cleanup code may call this even when Begin gave nothing.
    if (replacement == nullptr) return;
    PortAbandonReplacement(&replacement->port);
    KodaFree(replacement);
}

extern "C" int32_t OrthRemoveDeadReplacements(const char* target) {
    return PortRemoveDeadReplacements(target);
}

extern "C" int16_t OrthCreateUniqueFile(const char* prefix, char* name, int32_t size, char* reason,
                                        int32_t reasonSize) {
    int32_t error = 0;
    if (PortCreateUniqueFile(prefix, name, size, &error) == 0) return 0;
    // Reached only on failure, with the host's error number in `error`; on success the reason
    // buffer is left as it was.
    ReasonText(error, reason, reasonSize);
    return -1;
}

extern "C" int16_t OrthCreateUniqueFolder(const char* prefix, char* name, int32_t size,
                                          char* reason, int32_t reasonSize) {
    int32_t error = 0;
    if (PortCreateUniqueFolder(prefix, name, size, &error) == 0) return 0;
    ReasonText(error, reason, reasonSize);
    return -1;
}
