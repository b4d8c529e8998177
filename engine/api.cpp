// The engine interface: the process-wide session table, sessions and their
// options, the lexicon operations, and the check and suggest entry points.
//
// Every entry point enters the engine lock first and leaves it exactly once
// on every path; the lock only counts nesting. Records live by value in
// KodaVectors that move when they grow, so nothing here keeps a pointer to a
// session or lexicon record past a call that may add a slot.
#include "engine/api.h"

#include <cstring>

#include "engine/check.h"
#include "engine/koda.h"
#include "engine/lexicon.h"
#include "engine/lexsq.h"
#include "engine/normalize.h"
#include "engine/suggest.h"
#include "engine/suggset.h"
#include "support/alloc.h"
#include "support/kodavector.h"
#include "support/log.h"
#include "support/port.h"

namespace {

constexpr int32_t kInitialSessionSlots = 4;
constexpr int32_t kInitialLexiconSlots = 4;
constexpr int32_t kInitialBlockSlots = 4;
constexpr int32_t kTemporaryLexiconCapacity = 16;
// Ids are signed 16-bit numbers: no table may hold more slots than that.
constexpr int32_t kMaxSlots = 32768;
// PortMakeBackupName needs room for the source's length plus 5 bytes.
constexpr int32_t kBackupNameBuffer = KODA_FILE_NAME_BUFFER + 5;

int32_t engineLockDepth = 0;

KodaVector sessionTable;  // of SessionRecord; the index is the session id
int32_t sessionTableReady = 0;

// A lexicon compiled into the library that needs no file: the open copies
// the kind's part of `image` into the slot.
struct BuiltinLexicon {
    const char* name;  // null ends the table
    const LexiconRecord* image;
    int32_t kind;
};

// This library builds no lexicon in: the table holds only its terminator.
constexpr BuiltinLexicon kBuiltinLexicons[] = {
    {nullptr, nullptr, LEX_KIND_FREE},
};

// Holds the engine lock for a scope; Leave() lets an operation drop it
// early (before calling into a lexicon) without leaving it twice.
class EngineLock {
  public:
    EngineLock() : token_(EngineLockEnter()) {}
    ~EngineLock() { Leave(); }
    EngineLock(const EngineLock&) = delete;
    EngineLock& operator=(const EngineLock&) = delete;

    void Leave() {
        if (!held_) return;
        held_ = false;
        EngineLockLeave(token_);
    }

  private:
    int32_t token_;
    bool held_ = true;
};

SessionRecord* SessionAt(int32_t index) {
    return static_cast<SessionRecord*>(KodaVectorAt(&sessionTable, index));
}

LexiconRecord* LexiconAt(SessionRecord* session, int32_t index) {
    return static_cast<LexiconRecord*>(KodaVectorAt(&session->lexicons, index));
}

// The open lexicon with this id, or null (out of range or a free slot).
LexiconRecord* LexiconLookup(SessionRecord* session, int16_t lexId) {
    LexiconRecord* lex = LexiconAt(session, lexId);
    if (lex == nullptr || lex->kind == LEX_KIND_FREE) return nullptr;
    return lex;
}

bool AnySessionOpen() {
    for (int32_t i = 0; i < sessionTable.count; ++i) {
        if (SessionAt(i)->inUse != 0) return true;
    }
    return false;
}

// The table exists only while some session is open; once none is, its
// storage goes and the next open starts again at id 0.
void ReleaseSessionTableIfUnused() {
    if (sessionTableReady == 0 || AnySessionOpen()) return;
    KodaVectorFree(&sessionTable);
    sessionTableReady = 0;
}

// The index of the lowest free session slot, appending one when every slot
// is taken; negative when memory runs out.
int32_t TakeSessionSlot() {
    for (int32_t i = 0; i < sessionTable.count; ++i) {
        if (SessionAt(i)->inUse == 0) return i;
    }
    if (sessionTable.count >= kMaxSlots) return KODA_ERR_NO_MEMORY;
    SessionRecord blank{};
    int32_t index = KodaVectorAppend(&sessionTable, &blank);
    return index < 0 ? KODA_ERR_NO_MEMORY : index;
}

// Sets up the session's two vectors; on failure nothing stays allocated.
int16_t SetUpSessionVectors(SessionRecord* session) {
    if (KodaVectorInit(&session->lexicons, sizeof(LexiconRecord), kInitialLexiconSlots) < 0) {
        KodaVectorFree(&session->lexicons);
        return KODA_ERR_NO_MEMORY;
    }
    if (KodaVectorInit(&session->blocks, sizeof(BlockRecord), kInitialBlockSlots) < 0) {
        KodaVectorFree(&session->blocks);
        KodaVectorFree(&session->lexicons);
        return KODA_ERR_NO_MEMORY;
    }
    return KODA_OK;
}

void CloseSessionLexicons(SessionRecord* session) {
    for (int32_t i = 0; i < session->lexicons.count; ++i) {
        LexiconRecord* lex = LexiconAt(session, i);
        if (lex->kind == LEX_KIND_FREE) continue;
        LogWrite("KODA_CloseSession: closing lexId %d", static_cast<int>(i));
        LexClose(lex);  // closing never fails in a way the caller could act on
        lex->kind = LEX_KIND_FREE;
    }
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

// The index of the lowest free lexicon slot, appending one when every slot
// is taken; negative when memory runs out. The slot's kind stays 0 until
// the lexicon in it is open.
int32_t TakeLexiconSlot(SessionRecord* session) {
    for (int32_t i = 0; i < session->lexicons.count; ++i) {
        if (LexiconAt(session, i)->kind == LEX_KIND_FREE) return i;
    }
    if (session->lexicons.count >= kMaxSlots) return KODA_ERR_NO_MEMORY;
    LexiconRecord blank{};
    int32_t index = KodaVectorAppend(&session->lexicons, &blank);
    return index < 0 ? KODA_ERR_NO_MEMORY : index;
}

bool FileNameTooLong(const char* fileName) {
    return PortStrLen(fileName) > KODA_MAX_FILE_NAME;
}

const BuiltinLexicon* FindBuiltinLexicon(const char* fileName) {
    for (const BuiltinLexicon* entry = kBuiltinLexicons; entry->name != nullptr; ++entry) {
        if (std::strcmp(entry->name, fileName) == 0) return entry;
    }
    return nullptr;
}

bool IsBuiltinKind(int32_t kind) {
    switch (kind) {
        case LEX_KIND_SMTLEX:
        case LEX_KIND_DMTLEX:
        case LEX_KIND_DFTLEX:
        case LEX_KIND_MCLEX:
        case LEX_KIND_FCLEX:
            return true;
        default:
            return false;
    }
}

// Copies the kind's part of a built-in image into the slot.
void CopyBuiltinImage(const BuiltinLexicon& entry, LexiconRecord* slot) {
    switch (entry.kind) {
        case LEX_KIND_SMTLEX:
            slot->u.smt = entry.image->u.smt;
            break;
        case LEX_KIND_DMTLEX:
            slot->u.dmt = entry.image->u.dmt;
            break;
        case LEX_KIND_DFTLEX:
            slot->u.dft = entry.image->u.dft;
            break;
        case LEX_KIND_MCLEX:
            slot->u.mc = entry.image->u.mc;
            break;
        case LEX_KIND_FCLEX:
            slot->u.fc = entry.image->u.fc;
            break;
        default:
            break;
    }
    slot->kind = entry.kind;
}

// Opens a lexicon file in the slot with the kind its content calls for;
// the slot's kind is that kind on success and 0 on failure.
int16_t OpenLexiconFile(LexiconRecord* slot, const char* fileName, int32_t memoryLimit) {
    int16_t probe = FclexProbe(fileName);
    if (probe < 0) return probe;
    int16_t result;
    int32_t kind;
    if (probe == 1) {
        if (memoryLimit < 0) {
            result = MfclexOpen(&slot->u.mfc, fileName);
            kind = LEX_KIND_MFCLEX;
        } else {
            result = FclexOpen(&slot->u.fc, fileName, memoryLimit);
            kind = LEX_KIND_FCLEX;
        }
    } else {
        result = DftlexOpen(&slot->u.dft, fileName);
        kind = LEX_KIND_DFTLEX;
    }
    slot->kind = result < 0 ? LEX_KIND_FREE : kind;
    return result;
}

bool IsKnownAction(uint16_t action) {
    switch (action) {
        case KODA_ACTION_IGNORE:
        case KODA_ACTION_EXCLUDE:
        case KODA_ACTION_AUTO_CHANGE:
        case KODA_ACTION_AUTO_CHANGE_MATCH_CASE:
        case KODA_ACTION_CONDITIONAL_CHANGE:
        case KODA_ACTION_CONDITIONAL_CHANGE_MATCH_CASE:
            return true;
        default:
            return false;
    }
}

// Whether a derived backup name is whole and fits a file name buffer. A name
// that was cut short to fit has lost (part of) its ".bak", so it is refused
// too: the copy would land under a wrong name.
bool BackupNameFits(const char* backupName) {
    static constexpr char kBackupExtension[] = ".bak";
    constexpr int32_t kExtensionLength = sizeof kBackupExtension - 1;
    int32_t length = PortStrLen(backupName);
    return length <= KODA_MAX_FILE_NAME && length >= kExtensionLength &&
           std::strcmp(backupName + length - kExtensionLength, kBackupExtension) == 0;
}

// Writes a copy of a lexicon that has a file to the file's backup name. A
// lexicon that cannot write a copy (-13) is passed over in silence; no
// outcome of the backup stops the add that follows.
void BackUpLexicon(LexiconRecord* lex) {
    char fileName[KODA_FILE_NAME_BUFFER];
    if (LexGetFileName(lex, fileName, KODA_FILE_NAME_BUFFER) < 0 || fileName[0] == '\0') return;
    char backupName[kBackupNameBuffer];
    PortMakeBackupName(fileName, backupName);
    if (!BackupNameFits(backupName)) {
        LogWrite("KODA_AddToLex: backup name of %s too long", fileName);
        return;
    }
    int16_t result = LexSaveAs(lex, backupName);
    if (result < 0 && result != KODA_ERR_UNSUPPORTED) {
        LogWrite("KODA_AddToLex: Unable to backup %s to %s (%ld)", fileName, backupName,
                 static_cast<long>(result));
    }
}

int16_t ToOptionResult(bool anyBitSet) {
    return anyBitSet ? 1 : 0;
}

// The length of a text held in a buffer of `size` bytes, never reading past it.
int32_t BoundedLength(const char* text, int32_t size) {
    int32_t length = 0;
    while (length < size && text[length] != '\0') ++length;
    return length;
}

// Writes the set's words into the caller's buffer as NUL-terminated texts
// ended by an empty text, and their scores in the same order. It never
// writes past `bufferSize`: a word that would leave no room for the final
// NUL stops the list with KODA_ERR_BUFFER_TOO_SMALL. Empty words are passed
// over, since an empty text would end the list early.
int16_t WriteSuggestionList(const SuggestionSet& set, int32_t stored, char* suggestions,
                            int32_t bufferSize, uint16_t* scores) {
    int32_t written = 0;
    int32_t listed = 0;
    int32_t count = set.count < stored ? set.count : stored;
    for (int32_t i = 0; i < count; ++i) {
        const SuggestionEntry& entry = set.entries[i];
        int32_t length = BoundedLength(entry.word, KODA_MAX_WORD);
        if (length == 0) continue;
        if (int64_t{written} + length + 1 >= bufferSize) {
            LogWrite("KODA_Suggest: buffer too small");
            return KODA_ERR_BUFFER_TOO_SMALL;
        }
        std::memcpy(suggestions + written, entry.word, static_cast<size_t>(length));
        suggestions[written + length] = '\0';
        written += length + 1;
        if (scores != nullptr) scores[listed] = static_cast<uint16_t>(entry.score);
        ++listed;
    }
    if (bufferSize > 0) suggestions[written] = '\0';
    return KODA_OK;
}

}  // namespace

// ---------------------------------------------------------------------------
// Engine lock and session table

extern "C" int32_t EngineLockEnter(void) {
    ++engineLockDepth;
    return 0;
}

extern "C" void EngineLockLeave(int32_t /*token*/) {
    --engineLockDepth;
}

extern "C" int32_t EngineLockDepth(void) {
    return engineLockDepth;
}

extern "C" int32_t EngineInit(int32_t /*a*/, int32_t /*b*/) {
    return 1;
}

extern "C" SessionRecord* SessionLookup(int16_t sessionId) {
    if (sessionTableReady == 0) return nullptr;
    SessionRecord* session = SessionAt(sessionId);
    if (session == nullptr || session->inUse == 0) return nullptr;
    return session;
}

extern "C" LexiconRecord** SessionLexiconList(SessionRecord* session) {
    int32_t count = session->lexicons.count;
    auto* list = static_cast<LexiconRecord**>(
        KodaMalloc(sizeof(LexiconRecord*) * (static_cast<size_t>(count) + 1)));
    if (list == nullptr) return nullptr;
    for (int32_t i = 0; i < count; ++i) list[i] = LexiconAt(session, i);
    list[count] = nullptr;
    return list;
}

extern "C" LexiconRecord* SessionLexicon(int16_t sessionId, int16_t lexId) {
    SessionRecord* session = SessionLookup(sessionId);
    if (session == nullptr) return nullptr;
    return LexiconAt(session, lexId);
}

// ---------------------------------------------------------------------------
// Sessions

extern "C" int16_t KODA_OpenSession(void) {
    int32_t init = EngineInit(0, 0);
    if (init < 0) return static_cast<int16_t>(init);
    EngineLock lock;

    if (sessionTableReady == 0) {
        if (KodaVectorInit(&sessionTable, sizeof(SessionRecord), kInitialSessionSlots) < 0) {
            LogWrite("KODA_OpenSession: Out of memory");
            KodaVectorFree(&sessionTable);
            return KODA_ERR_NO_MEMORY;
        }
        sessionTableReady = 1;
    }

    int32_t index = TakeSessionSlot();
    if (index < 0 || SetUpSessionVectors(SessionAt(index)) < 0) {
        lock.Leave();
        LogWrite("KODA_OpenSession: Out of memory");
        ReleaseSessionTableIfUnused();
        return KODA_ERR_NO_MEMORY;
    }

    SessionRecord* session = SessionAt(index);
    session->language = KODA_DEFAULT_LANGUAGE;
    session->options = KODA_DEFAULT_OPTIONS;
    session->compressor = nullptr;
    session->inUse = 1;

    auto id = static_cast<int16_t>(index);
    LogWrite("KODA_OpenSession: session %hd opened", static_cast<short>(id));
    return id;
}

extern "C" int16_t KODA_CloseSession(int16_t sessionId) {
    EngineLock lock;
    SessionRecord* session = SessionLookup(sessionId);
    if (session == nullptr) {
        LogWrite("KODA_CloseSession: bad session id %hd", static_cast<short>(sessionId));
        return KODA_ERR_BAD_SESSION;
    }

    CloseSessionLexicons(session);
    ReleaseSessionBlocks(session);
    AbortSessionCompressor(session);
    session->inUse = 0;
    LogWrite("KODA_CloseSession: Session %hd closed", static_cast<short>(sessionId));

    ReleaseSessionTableIfUnused();
    return KODA_OK;
}

// ---------------------------------------------------------------------------
// Options

extern "C" int32_t KODA_GetOption(int16_t sessionId, uint32_t optionId) {
    EngineLock lock;
    SessionRecord* session = SessionLookup(sessionId);
    if (session == nullptr) {
        LogWrite("KODA_GetOption: bad session id %hd", static_cast<short>(sessionId));
        return KODA_ERR_BAD_SESSION;
    }
    uint32_t options = session->options;
    auto language = static_cast<int16_t>(session->language);
    lock.Leave();

    if (optionId == KODA_OPT_LANGUAGE) return language;
    return ToOptionResult((options & optionId) != 0);
}

extern "C" int32_t KODA_SetOption(int16_t sessionId, uint32_t optionId, uint32_t value) {
    EngineLock lock;
    SessionRecord* session = SessionLookup(sessionId);
    if (session == nullptr) {
        LogWrite("KODA_SetOption: bad session id %hd", static_cast<short>(sessionId));
        return KODA_ERR_BAD_SESSION;
    }

    if (optionId == KODA_OPT_LANGUAGE) {
        int32_t previous = static_cast<int16_t>(session->language);
        session->language = static_cast<uint16_t>(value & 0xFFFFu);
        return previous;
    }

    // A mask may hold several bits: they are set or cleared together, and
    // the answer is 1 when any of them was set before.
    int32_t previous = ToOptionResult((session->options & optionId) != 0);
    if (value != 0) {
        session->options |= optionId;
    } else {
        session->options &= ~optionId;
    }
    return previous;
}

// ---------------------------------------------------------------------------
// Lexicon operations

extern "C" int16_t KODA_OpenLex(int16_t sessionId, const char* fileName, int32_t memoryLimit) {
    EngineLock lock;
    SessionRecord* session = SessionLookup(sessionId);
    if (session == nullptr) {
        LogWrite("KODA_OpenLex: bad session id %hd", static_cast<short>(sessionId));
        return KODA_ERR_BAD_SESSION;
    }
    if (fileName == nullptr) {
        LogWrite("KODA_OpenLex: no file name");
        return KODA_ERR_BAD_ARGUMENT;
    }
    if (FileNameTooLong(fileName)) {
        LogWrite("KODA_OpenLex: file name too long");
        return KODA_ERR_BAD_ARGUMENT;
    }

    int32_t index = TakeLexiconSlot(session);
    if (index < 0) {
        LogWrite("KODA_OpenLex: Out of memory");
        return KODA_ERR_NO_MEMORY;
    }
    LexiconRecord* slot = LexiconAt(session, index);

    if (const BuiltinLexicon* entry = FindBuiltinLexicon(fileName)) {
        if (!IsBuiltinKind(entry->kind)) {
            LogWrite("KODA_OpenLex: %s: Unknown memory-based lexicon type", fileName);
            slot->kind = LEX_KIND_FREE;
            return KODA_ERR_UNSUPPORTED;
        }
        CopyBuiltinImage(*entry, slot);
    } else {
        int16_t result = OpenLexiconFile(slot, fileName, memoryLimit);
        if (result < 0) {
            LogWrite("KODA_OpenLex(%s): returning %hd", fileName, static_cast<short>(result));
            slot->kind = LEX_KIND_FREE;
            return result;
        }
    }

    auto id = static_cast<int16_t>(index);
    lock.Leave();
    LogWrite("KODA_OpenLex: %s opened; id=%hd", fileName, static_cast<short>(id));
    return id;
}

extern "C" int16_t KODA_CreateLex(int16_t sessionId, const char* fileName, uint16_t language) {
    EngineLock lock;
    SessionRecord* session = SessionLookup(sessionId);
    if (session == nullptr) {
        LogWrite("KODA_CreateLex: bad session id %hd", static_cast<short>(sessionId));
        return KODA_ERR_BAD_SESSION;
    }
    bool onDisk = fileName != nullptr && fileName[0] != '\0';
    if (onDisk && FileNameTooLong(fileName)) {
        LogWrite("KODA_CreateLex: file name too long");
        return KODA_ERR_BAD_ARGUMENT;
    }

    int32_t index = TakeLexiconSlot(session);
    if (index < 0) {
        LogWrite("KODA_CreateLex: Out of memory");
        return KODA_ERR_NO_MEMORY;
    }
    LexiconRecord* slot = LexiconAt(session, index);

    // Without a name the lexicon lives in memory only and is gone once closed.
    int16_t result;
    int32_t kind;
    if (onDisk) {
        result = DftlexCreate(&slot->u.dft, fileName, language);
        kind = LEX_KIND_DFTLEX;
    } else {
        result = DmtlexCreate(&slot->u.dmt, kTemporaryLexiconCapacity, language);
        kind = LEX_KIND_DMTLEX;
    }
    if (result < 0) {
        LogWrite("KODA_CreateLex: returning %hd", static_cast<short>(result));
        slot->kind = LEX_KIND_FREE;
        return result;
    }
    slot->kind = kind;

    auto id = static_cast<int16_t>(index);
    lock.Leave();
    LogWrite("KODA_CreateLex: %s created; id=%hd", fileName != nullptr ? fileName : "temporary lex",
             static_cast<short>(id));
    return id;
}

extern "C" int16_t KODA_CloseLex(int16_t sessionId, int16_t lexId) {
    EngineLock lock;
    SessionRecord* session = SessionLookup(sessionId);
    if (session == nullptr) {
        LogWrite("KODA_CloseLex: bad session id %hd", static_cast<short>(sessionId));
        return KODA_ERR_BAD_SESSION;
    }
    LexiconRecord* lex = LexiconLookup(session, lexId);
    if (lex == nullptr) {
        LogWrite("KODA_CloseLex: bad lex id %hd", static_cast<short>(lexId));
        return KODA_ERR_BAD_LEXICON;
    }
    lock.Leave();

    LogWrite("KODA_CloseLex: closing %hd", static_cast<short>(lexId));
    LexClose(lex);  // whatever the close reports, the slot is free again
    lex->kind = LEX_KIND_FREE;
    return KODA_OK;
}

extern "C" int16_t KODA_AddToLex(int16_t sessionId, int16_t lexId, const char* word,
                                 uint16_t action, const char* otherWord) {
    // An unknown action is refused before anything else is looked at.
    if (!IsKnownAction(action)) {
        LogWrite("KODA_AddToLex: unknown action %hd", static_cast<short>(action));
        return KODA_ERR_BAD_ACTION;
    }

    EngineLock lock;
    SessionRecord* session = SessionLookup(sessionId);
    if (session == nullptr) {
        LogWrite("KODA_AddToLex: bad session id %hd", static_cast<short>(sessionId));
        return KODA_ERR_BAD_SESSION;
    }
    LexiconRecord* lex = LexiconLookup(session, lexId);
    if (lex == nullptr) {
        LogWrite("KODA_AddToLex: bad lex id %hd", static_cast<short>(lexId));
        return KODA_ERR_BAD_LEXICON;
    }
    if (word == nullptr) {
        LogWrite("KODA_AddToLex: no word");
        return KODA_ERR_BAD_ARGUMENT;
    }
    uint32_t options = session->options;
    lock.Leave();

    if ((options & KODA_OPT_BACKUP_LEXICONS) != 0) BackUpLexicon(lex);

    char normalized[KODA_WORD_BUFFER];
    NormalizeWord(word, options, normalized);
    return LexAddWord(lex, normalized, action, otherWord);
}

// ---------------------------------------------------------------------------
// Checking and suggesting

extern "C" int16_t KODA_CheckWord(int16_t sessionId, const char* word, char* replacement,
                                  int16_t replacementSize) {
    EngineLock lock;
    SessionRecord* session = SessionLookup(sessionId);
    if (session == nullptr) {
        LogWrite("KODA_CheckWord: bad session id %hd", static_cast<short>(sessionId));
        return KODA_ERR_BAD_SESSION;
    }
    if (word == nullptr || (replacement != nullptr && replacementSize < 1)) {
        LogWrite("KODA_CheckWord: bad argument");
        return KODA_ERR_BAD_ARGUMENT;
    }
    LexiconRecord** lexicons = SessionLexiconList(session);
    if (lexicons == nullptr) {
        LogWrite("KODA_CheckText: Out of memory");
        return KODA_ERR_NO_MEMORY;
    }
    uint32_t options = session->options;
    lock.Leave();

    // Without a buffer there is no replacement, whatever size came with it.
    int32_t size = replacement != nullptr ? replacementSize : 0;
    int32_t cursor = 0;
    char wordBuffer[KODA_WORD_BUFFER];
    int16_t result = CheckText(word, lexicons, options | KODA_OPT_SINGLE_WORD, &cursor, wordBuffer,
                               KODA_WORD_BUFFER, replacement, size);
    KodaFree(lexicons);
    return result == KODA_CHECK_NO_ERROR ? KODA_CHECK_OK : result;
}

extern "C" int16_t KODA_Suggest(int16_t sessionId, const char* word, int16_t depth,
                                char* suggestions, int32_t bufferSize, uint16_t* scores,
                                int16_t most) {
    EngineLock lock;
    SessionRecord* session = SessionLookup(sessionId);
    if (session == nullptr) {
        LogWrite("KODA_Suggest: bad session id %hd", static_cast<short>(sessionId));
        return KODA_ERR_BAD_SESSION;
    }
    if (word == nullptr || (suggestions == nullptr && bufferSize > 0)) {
        LogWrite("KODA_Suggest: bad argument");
        return KODA_ERR_BAD_ARGUMENT;
    }
    if (bufferSize > 0) suggestions[0] = '\0';

    // The set takes `most` words but its storage always has room for one.
    int32_t stored = most > 0 ? most : 1;
    auto* entries = static_cast<SuggestionEntry*>(
        KodaMalloc(sizeof(SuggestionEntry) * static_cast<size_t>(stored)));
    if (entries == nullptr) {
        LogWrite("KODA_Suggest: out of memory");
        return KODA_ERR_NO_MEMORY;
    }
    SuggestionSet set{entries, 0, most};

    LexiconRecord** lexicons = SessionLexiconList(session);
    if (lexicons == nullptr) {
        LogWrite("KODA_Suggest: Out of memory");
        KodaFree(entries);
        return KODA_ERR_NO_MEMORY;
    }
    uint32_t options = session->options;
    lock.Leave();

    SuggestEngine(word, depth, lexicons, options, &set);
    KodaFree(lexicons);

    int16_t result = WriteSuggestionList(set, stored, suggestions, bufferSize, scores);
    KodaFree(entries);
    return result;
}
