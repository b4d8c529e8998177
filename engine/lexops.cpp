// The lexicon operations: opening a lexicon file with the kind its content
// calls for, creating text lexicons, closing, and adding words with the
// backup that precedes an addition.
#include <cstring>

#include "engine/api.h"
#include "engine/checkcache.h"
#include "engine/koda.h"
#include "engine/lexicon.h"
#include "engine/normalize.h"
#include "engine/session.h"
#include "support/log.h"
#include "support/port.h"

namespace {

constexpr int32_t kTemporaryLexiconCapacity = 16;
// PortMakeBackupName needs room for the source's length plus 5 bytes.
constexpr int32_t kBackupNameBuffer = KODA_FILE_NAME_BUFFER + 5;

// A lexicon compiled into the library that needs no file: the open copies
// the kind's part of `image` into the slot.
struct BuiltinLexicon {
    const char* name;  // null ends the table
    const LexiconRecord* image;
    int32_t kind;
};

// This library builds no lexicon in: the table holds only its terminator.
// A row here (a name and a prepared record image, kind 1 for a static word
// list) is what would let ORTH_OpenLex reach a lexicon without a file.
constexpr BuiltinLexicon kBuiltinLexicons[] = {
    {nullptr, nullptr, LEX_KIND_FREE},
};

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

}  // namespace

extern "C" int16_t KODA_OpenLex(int16_t sessionId, const char* fileName, int32_t memoryLimit) {
    SessionScope scope(sessionId, "KODA_OpenLex");
    SessionRecord* session = scope.session();
    if (session == nullptr) return KODA_ERR_BAD_SESSION;
    CheckCacheDrop(session->checkCache);  // what checks answer may change
    if (fileName == nullptr) {
        LogWrite("KODA_OpenLex: no file name");
        return KODA_ERR_BAD_ARGUMENT;
    }
    if (FileNameTooLong(fileName)) {
        LogWrite("KODA_OpenLex: file name too long");
        return KODA_ERR_BAD_ARGUMENT;
    }

    int32_t index = SessionTakeLexiconSlot(session);
    if (index < 0) {
        LogWrite("KODA_OpenLex: Out of memory");
        return KODA_ERR_NO_MEMORY;
    }
    // The slot lies in the session's own storage, which only this
    // session's calls (one at a time) change: the file is read outside the
    // engine lock.
    LexiconRecord* slot = SessionLexiconAt(session, index);
    scope.Leave();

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
    LogWrite("KODA_OpenLex: %s opened; id=%hd", fileName, static_cast<short>(id));
    return id;
}

extern "C" int16_t KODA_CreateLex(int16_t sessionId, const char* fileName, uint16_t language) {
    SessionScope scope(sessionId, "KODA_CreateLex");
    SessionRecord* session = scope.session();
    if (session == nullptr) return KODA_ERR_BAD_SESSION;
    CheckCacheDrop(session->checkCache);  // what checks answer may change
    bool onDisk = fileName != nullptr && fileName[0] != '\0';
    if (onDisk && FileNameTooLong(fileName)) {
        LogWrite("KODA_CreateLex: file name too long");
        return KODA_ERR_BAD_ARGUMENT;
    }

    int32_t index = SessionTakeLexiconSlot(session);
    if (index < 0) {
        LogWrite("KODA_CreateLex: Out of memory");
        return KODA_ERR_NO_MEMORY;
    }
    LexiconRecord* slot = SessionLexiconAt(session, index);
    scope.Leave();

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
    LogWrite("KODA_CreateLex: %s created; id=%hd", fileName != nullptr ? fileName : "temporary lex",
             static_cast<short>(id));
    return id;
}

extern "C" int16_t KODA_CloseLex(int16_t sessionId, int16_t lexId) {
    SessionScope scope(sessionId, "KODA_CloseLex");
    SessionRecord* session = scope.session();
    if (session == nullptr) return KODA_ERR_BAD_SESSION;
    CheckCacheDrop(session->checkCache);  // what checks answer may change
    LexiconRecord* lex = SessionFindLexicon(session, lexId);
    if (lex == nullptr) {
        LogWrite("KODA_CloseLex: bad lex id %hd", static_cast<short>(lexId));
        return KODA_ERR_BAD_LEXICON;
    }
    scope.Leave();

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

    SessionScope scope(sessionId, "KODA_AddToLex");
    SessionRecord* session = scope.session();
    if (session == nullptr) return KODA_ERR_BAD_SESSION;
    CheckCacheDrop(session->checkCache);  // what checks answer may change
    LexiconRecord* lex = SessionFindLexicon(session, lexId);
    if (lex == nullptr) {
        LogWrite("KODA_AddToLex: bad lex id %hd", static_cast<short>(lexId));
        return KODA_ERR_BAD_LEXICON;
    }
    if (word == nullptr) {
        LogWrite("KODA_AddToLex: no word");
        return KODA_ERR_BAD_ARGUMENT;
    }
    uint32_t options = session->options;
    scope.Leave();

    if ((options & KODA_OPT_BACKUP_LEXICONS) != 0) BackUpLexicon(lex);

    char normalized[KODA_WORD_BUFFER];
    NormalizeWord(word, options, normalized);
    return LexAddWord(lex, normalized, action, otherWord);
}
