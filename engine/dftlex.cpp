// The disk-file text lexicon: a dmtlex that belongs to a file. The file is
// read whole when the lexicon opens; every change is made under the file's
// update lock, after merging in what another process wrote since this
// lexicon last read or wrote the file, and is saved at once by writing a new
// file and renaming it over the old one. A failed save leaves both the file
// and the entries in memory as they were.
#include "engine/dftlex.h"

#include <assert.h>
#include <string.h>
#include <time.h>

#include "engine/chartab.h"
#include "engine/koda.h"
#include "support/alloc.h"
#include "support/log.h"

namespace {

// The longest line the writer makes: an 80-byte word, TAB, the action and an
// 80-byte other word. The reader takes such a line whole.
constexpr int16_t kLineBuffer = 163;
// One byte more than the longest line, so that a longer line shows as one.
constexpr int16_t kReadBuffer = kLineBuffer + 1;
// Room for why a save could not begin: a refused link's name and the rule.
constexpr int32_t kReasonBuffer = PORT_TEMP_NAME_BUFFER + 160;
constexpr int32_t kHeaderBuffer = 80;
constexpr int32_t kTokenBuffer = 10;
constexpr int32_t kInitialCapacity = 16;

struct LcidRow {
    uint16_t localeId;
    uint16_t languageId;
};

// Windows locale ids that a header may carry in place of a language id.
constexpr LcidRow kLcidTable[] = {
    {1033, 24941},  // English, United States: a m
    {2057, 25202},  // English, United Kingdom: b r
    {4105, 25441},  // English, Canada: c a
    {1027, 29539},  // Catalan: s c
    {1029, 25459},  // Czech: c s
    {1030, 25697},  // Danish: d a
    {1043, 25717},  // Dutch, Netherlands: d u
    {1035, 26217},  // Finnish: f i
    {1036, 26226},  // French, France: f r
    {1031, 26469},  // German, Germany: g e
    {1038, 26741},  // Hungarian: h u
    {1040, 26996},  // Italian, Italy: i t
    {1044, 28258},  // Norwegian, Bokmal: n b
    {2068, 28270},  // Norwegian, Nynorsk: n n
    {1045, 28780},  // Polish: p l
    {1046, 28770},  // Portuguese, Brazil: p b
    {2070, 28783},  // Portuguese, Portugal: p o
    {1049, 29301},  // Russian: r u
    {1034, 29552},  // Spanish, traditional sort: s p
    {1053, 29559},  // Swedish: s w
};
static_assert(sizeof kLcidTable / sizeof kLcidTable[0] == 20);

[[maybe_unused]] bool IsOpen(const DftlexRecord* lex) {
    return lex != nullptr && lex->magic == DFTLEX_MAGIC;
}

// A name is stored whole or not at all: a cut name would send the writes to
// some other file.
bool NameFits(const char* fileName) {
    if (strnlen(fileName, KODA_FILE_NAME_BUFFER) <= KODA_MAX_FILE_NAME) return true;
    LogWrite("%.60s...: file name too long", fileName);
    return false;
}

int32_t Now() {
    return static_cast<int32_t>(time(nullptr));
}

// Remembers the state of the file as this lexicon has just read or written it.
void RememberFile(DftlexRecord* lex, const PortFileStamp& stamp) {
    lex->stamp = stamp;
    lex->timestamp = static_cast<int32_t>(stamp.mtimeSeconds);
}

// Splits an entry line in place into word, action and other word. The word
// ends at the first TAB; a TAB that ends the line leaves action 'i'.
void SplitEntry(char* line, uint16_t* action, char* otherWord, int32_t otherSize) {
    *action = KODA_ACTION_IGNORE;
    otherWord[0] = '\0';
    char* tab = strchr(line, '\t');
    if (tab == nullptr) return;
    *tab = '\0';
    if (tab[1] == '\0') return;
    *action = static_cast<unsigned char>(tab[1]);
    PortStrCopy(otherWord, otherSize, tab + 2);
}

// One entry as the file holds it: word, TAB, the action's low byte and the
// other word, never longer than the line buffer.
void BuildEntryLine(const DmtlexEntry* entry, char* line, int32_t size) {
    PortStrCopy(line, size, entry->word);
    PortStrAppendChar(line, size, '\t');
    PortStrAppendChar(line, size, static_cast<int16_t>(entry->action & 0xFF));
    if (entry->otherWord != nullptr) PortStrCat(line, size, entry->otherWord);
}

// The language id is written as a signed 16-bit number, so an id with its
// high bit set comes out negative; the reader keeps the low 16 bits either way.
bool WriteHeader(PortFile* fid, uint16_t language) {
    char header[kHeaderBuffer];
    char number[12];
    PortItoa(static_cast<int16_t>(language), number, sizeof number);
    PortStrCopy(header, sizeof header, "#LID ");
    PortStrCat(header, sizeof header, number);
    return PortWriteLine(fid, header) >= 0;
}

// What a save leaves out of the file: a change that memory takes only once
// the file holds it (a deletion, a clear) is saved this way first.
struct Omission {
    const char* word;  // this entry, or null
    bool all;          // every entry
};

constexpr Omission kOmitNothing = {nullptr, false};

// An accepted word without replacement: all that a plain word list's line
// says. The empty word (read from a line that begins with a TAB) is not one:
// alone it would be an empty line, which reads as nothing.
bool IsPlainWord(const DmtlexEntry* entry) {
    return entry->word[0] != '\0' && entry->action == KODA_ACTION_IGNORE &&
           (entry->otherWord == nullptr || entry->otherWord[0] == '\0');
}

bool WriteEntries(PortFile* fid, const DftlexRecord* lex, const Omission& omit) {
    if (omit.all) return true;
    const KodaVector* entries = &lex->memLex.entries;
    for (int32_t i = 0; i < entries->count; ++i) {
        const DmtlexEntry* entry = static_cast<const DmtlexEntry*>(KodaVectorAt(entries, i));
        if (omit.word != nullptr && PortStrCmp(entry->word, omit.word) == 0) continue;
        // A plain word list holds words alone; an entry that it was given
        // with an action or a replacement (a line with a TAB) keeps its whole
        // line, so that a save loses nothing the list held.
        if (lex->external != 0 && IsPlainWord(entry)) {
            if (PortWriteLine(fid, entry->word) < 0) return false;
            continue;
        }
        char line[kLineBuffer];
        BuildEntryLine(entry, line, sizeof line);
        if (PortWriteLine(fid, line) < 0) return false;
    }
    return true;
}

// Writes the lexicon to a new file that then replaces `fileName`, treating a
// link there as `links` says (PORT_LINKS_); `written` (may be null)
// receives the stamp of the file written.
int16_t SaveToFile(const DftlexRecord* lex, const char* fileName, int16_t links,
                   const Omission& omit, PortFileStamp* written) {
    // A file that its owner may not write is kept as it is, whoever runs
    // this: replacing it would take the protection away.
    if (PortIsReadOnly(fileName) == 1) {
        LogWrite("%s: file is read-only", fileName);
        return KODA_ERR_WRITE;
    }
    PortReplacement replacement;
    if (PortBeginReplacement(&replacement, fileName, links) != 0) {
        // The reason comes last, so that it is what a caller reads of the
        // failure.
        char reason[kReasonBuffer];
        PortReplacementReason(&replacement, reason, sizeof reason);
        LogWrite("Can't open %s for writing", fileName);
        LogWrite("%s: %s", fileName, reason);
        return KODA_ERR_CREATE;
    }
    PortFile* fid = replacement.file;
    bool ok = (lex->external != 0 || WriteHeader(fid, lex->memLex.language)) &&
              WriteEntries(fid, lex, omit);
    if (!ok) {
        PortAbandonReplacement(&replacement);
        LogWrite("%s: file write err", fileName);
        return KODA_ERR_WRITE;
    }
    if (PortCommitReplacement(&replacement, fileName, written) != 0) {
        LogWrite("%s: file write err", fileName);
        return KODA_ERR_WRITE;
    }
    return KODA_OK;
}

// Saves the lexicon to its own file and remembers the file's new state, so
// that the lexicon's own writes never look like someone else's.
// It also clears away what saves that were killed half-way left beside the
// file.
int16_t SaveOwnFile(DftlexRecord* lex, const Omission& omit = kOmitNothing) {
    PortFileStamp written;
    int16_t result = SaveToFile(lex, lex->fileName, PORT_LINKS_FOLLOW, omit, &written);
    if (result != KODA_OK) return result;
    RememberFile(lex, written);
    int32_t removed = PortRemoveDeadReplacements(lex->fileName);
    if (removed > 0) {
        LogWrite("removed %ld temporary files of ended processes beside %s",
                 static_cast<long>(removed), lex->fileName);
    }
    return KODA_OK;
}

// An entry as it stood before an add, to put back when the add cannot be
// saved: memory must keep agreeing with the file, or the next save would drop
// the old entry from it.
struct SavedEntry {
    bool present;
    uint16_t action;
    char* otherWord;  // owned copy, or null
};

DmtlexEntry* FindEntry(const DmtlexRecord* memLex, const char* word) {
    const KodaVector* entries = &memLex->entries;
    for (int32_t i = 0; i < entries->count; ++i) {
        DmtlexEntry* entry = static_cast<DmtlexEntry*>(KodaVectorAt(entries, i));
        if (PortStrCmp(entry->word, word) == 0) return entry;
    }
    return nullptr;
}

// Copies the entry for `word`, if any. False when memory runs out.
bool SaveEntry(const DmtlexRecord* memLex, const char* word, SavedEntry* saved) {
    saved->present = false;
    saved->action = 0;
    saved->otherWord = nullptr;
    const DmtlexEntry* entry = FindEntry(memLex, word);
    if (entry == nullptr) return true;
    if (entry->otherWord != nullptr) {
        saved->otherWord = PortStrDup(entry->otherWord);
        if (saved->otherWord == nullptr) return false;
    }
    saved->present = true;
    saved->action = entry->action;
    return true;
}

// Undoes an add without needing memory: a new word is removed again, a
// replaced entry gets its action and other word back in place (the word and
// so the order stay as they are).
void RestoreEntry(DmtlexRecord* memLex, const char* word, SavedEntry* saved) {
    if (!saved->present) {
        DmtlexDeleteWord(memLex, word);
        return;
    }
    DmtlexEntry* entry = FindEntry(memLex, word);
    if (entry == nullptr) return;
    KodaFree(entry->otherWord);
    entry->otherWord = saved->otherWord;
    entry->action = saved->action;
    saved->otherWord = nullptr;
}

void ReleaseSavedEntry(SavedEntry* saved) {
    KodaFree(saved->otherWord);
    saved->otherWord = nullptr;
}

int16_t LockOrLog(const DftlexRecord* lex) {
    int16_t token = PortLockFile(lex->fileName);
    if (token == PORT_LOCK_TIMED_OUT) {
        LogWrite("Can't lock %s: still locked by another process after %ld ms", lex->fileName,
                 static_cast<long>(PortLockWait()));
    } else if (token < 0) {
        LogWrite("Can't lock %s (%ld)", lex->fileName, static_cast<long>(token));
    }
    return token;
}

// Whether the file can give the entry back as it is written: a word that
// begins with '#' would read back as a comment (or, first in a plain list,
// as the header), and a replacement byte that a word may not hold (a TAB,
// CR or LF among them) would split its line or plant another one.
bool ReadsBack(const char* word, const char* otherWord) {
    // An empty word would be written as an empty line, which reads as none.
    if (word[0] == '\0') {
        LogWrite("AddWord: an empty word would not read back");
        return false;
    }
    if (word[0] == '#') {
        LogWrite("AddWord: %s would read back as a comment", word);
        return false;
    }
    for (int32_t i = 0; otherWord != nullptr && otherWord[i] != '\0'; ++i) {
        unsigned char c = static_cast<unsigned char>(otherWord[i]);
        if (!CharIsWordCharacter(c)) {
            LogWrite("AddWord: replacement %s contains invalid character (0x%x)", otherWord,
                     static_cast<unsigned>(c));
            return false;
        }
    }
    return true;
}

// Opens `fileName` for reading; null for a folder, which reads as nothing.
PortFile* OpenForReading(const char* fileName) {
    if (PortIsDirectory(fileName) == 1) return nullptr;
    PortFile* fid = PortOpen(fileName, PORT_MODE_READ);
    if (!PORT_IS_VALID_FILE_ID(fid)) {
        PortClose(fid);
        return nullptr;
    }
    return fid;
}

// What one read of a line found. A NUL byte is damage, not an end: the
// entries after it would be lost by the next save. So is a line longer than
// the writer makes, which would otherwise come back in pieces, each taken
// for an entry of its own.
enum class LineRead { kLine, kEnd, kError, kNul, kTooLong };

// Reads one line into `line` (kReadBuffer bytes) and counts it in
// `*lineNumber`. A last line without a line end still counts as a line;
// after a read error `line` is empty.
LineRead ReadLine(PortFile* file, char* line, int32_t* lineNumber) {
    line[0] = '\0';
    ++*lineNumber;
    int16_t length = PortReadLine(file, line, kReadBuffer);
    if (length == KODA_ERR_READ) {
        line[0] = '\0';
        return LineRead::kError;
    }
    if (PortStoppedAtNul(file) == 1) return LineRead::kNul;
    if (length >= kLineBuffer) return LineRead::kTooLong;
    return length >= 0 || line[0] != '\0' ? LineRead::kLine : LineRead::kEnd;
}

// Takes one entry line into the batch; lines that are empty or begin with
// '#' are skipped.
int16_t LoadEntryLine(DmtlexBatch* batch, char* line) {
    if (line[0] == '\0' || line[0] == '#') return KODA_OK;
    uint16_t action;
    char otherWord[KODA_WORD_BUFFER];
    SplitEntry(line, &action, otherWord, sizeof otherWord);
    return DmtlexBatchAdd(batch, line, action, otherWord);
}

// Reads the entry lines from `line` (what `next` found) on into the
// lexicon, all at once: in whatever order the lines come, the load sorts
// them once. A read error, a NUL byte or a line too long before the end of
// the file adds nothing (KODA_ERR_READ); `*next` and `*lineNumber` are left
// at the line that failed.
int16_t LoadEntryLines(PortFile* file, DftlexRecord* lex, char* line, LineRead* next,
                       int32_t* lineNumber) {
    DmtlexBatch batch;
    int16_t result = DmtlexBatchBegin(&batch);
    while (*next == LineRead::kLine && result == KODA_OK) {
        result = LoadEntryLine(&batch, line);
        if (result == KODA_OK) *next = ReadLine(file, line, lineNumber);
    }
    if (result == KODA_OK && *next != LineRead::kLine && *next != LineRead::kEnd) {
        result = KODA_ERR_READ;
    }
    if (result != KODA_OK) {
        DmtlexBatchDiscard(&batch);
        return result;
    }
    result = DmtlexBatchCommit(&lex->memLex, &batch);
    DmtlexBatchDiscard(&batch);
    return result;
}

}  // namespace

const char* DftlexNextToken(const char* text, char* buffer, int32_t size) {
    assert(text != nullptr);
    const char* pos = text;
    while (*pos != '\0' && CharIsSpace(static_cast<unsigned char>(*pos))) ++pos;
    int32_t stored = 0;
    while (*pos != '\0' && !CharIsSpace(static_cast<unsigned char>(*pos)) && stored < size - 1) {
        buffer[stored++] = *pos++;
    }
    if (size > 0) buffer[stored] = '\0';
    return pos;
}

void DftlexParseHeader(const char* line, uint16_t* language) {
    char token[kTokenBuffer];
    const char* rest = DftlexNextToken(line, token, sizeof token);  // the keyword
    DftlexNextToken(rest, token, sizeof token);
    uint16_t value = static_cast<uint16_t>(static_cast<uint32_t>(PortAtoi(token)) & 0xFFFFu);
    for (const LcidRow& row : kLcidTable) {
        if (row.localeId == value) {
            value = row.languageId;
            break;
        }
    }
    *language = value;
}

int16_t DftlexLoad(PortFile* file, DftlexRecord* lex, int16_t merge) {
    assert(lex != nullptr);
    if (merge == 0) DmtlexClear(&lex->memLex);

    // The first line decides: a header, or the first word of a plain list.
    char line[kReadBuffer];
    int32_t lineNumber = 0;
    LineRead next = ReadLine(file, line, &lineNumber);
    bool header = line[0] == '#';
    uint16_t language = KODA_NO_LANGUAGE;
    if (header) {
        DftlexParseHeader(line, &language);
        if (next == LineRead::kLine) next = ReadLine(file, line, &lineNumber);
    }

    int16_t result = next == LineRead::kTooLong
                         ? KODA_ERR_READ
                         : LoadEntryLines(file, lex, line, &next, &lineNumber);
    if (result == KODA_ERR_READ) {
        // The file was not read to its end: the lexicon keeps what it held,
        // so that no save writes a shortened list over the file.
        if (next == LineRead::kTooLong) {
            LogWrite("Can't load %s", lex->fileName);
            LogWrite("%s: line %ld is longer than any entry (%d bytes at most)", lex->fileName,
                     static_cast<long>(lineNumber), static_cast<int>(kLineBuffer - 1));
        } else if (PortStoppedAtNul(file) == 1) {
            LogWrite("Can't load %s", lex->fileName);
            LogWrite("%s: line %ld holds a NUL byte", lex->fileName, static_cast<long>(lineNumber));
        } else {
            LogWrite("%s: read error", lex->fileName);
            LogWrite("Can't load %s", lex->fileName);
        }
        return result;
    }
    lex->memLex.language = language;
    if (!header) lex->external = 1;
    if (result != KODA_OK) {
        // The reason comes last, so that it is what a caller reads of the
        // failure.
        LogWrite("Can't load %s", lex->fileName);
        if (result == KODA_ERR_BAD_WORD) {
            LogWrite("%s: line %ld holds a character that no word may hold", lex->fileName,
                     static_cast<long>(lineNumber));
        }
        DmtlexClear(&lex->memLex);
        return result;
    }
    return KODA_OK;
}

int16_t DftlexSave(DftlexRecord* lex, const char* fileName) {
    assert(lex != nullptr && fileName != nullptr);
    if (!NameFits(fileName)) return KODA_ERR_BAD_ARGUMENT;
    // A copy replaces whatever has its name, and never writes through a link.
    return SaveToFile(lex, fileName, PORT_LINKS_NONE, kOmitNothing, nullptr);
}

int16_t DftlexOpen(DftlexRecord* lex, const char* fileName) {
    assert(lex != nullptr && fileName != nullptr);
    lex->magic = 0;
    if (!NameFits(fileName)) return KODA_ERR_BAD_ARGUMENT;
    PortFile* file = OpenForReading(fileName);
    if (file == nullptr) {
        LogWrite("%s: file open error", fileName);
        return KODA_ERR_OPEN_FAILED;
    }
    lex->timestamp = Now();
    lex->external = 0;
    PortStrCopy(lex->fileName, sizeof lex->fileName, fileName);
    if (DmtlexCreate(&lex->memLex, kInitialCapacity, KODA_NO_LANGUAGE) != KODA_OK) {
        PortClose(file);
        return KODA_ERR_NO_MEMORY;
    }
    PortFileStamp stamp;
    PortGetOpenFileStamp(file, &stamp);
    int16_t result = DftlexLoad(file, lex, 0);
    PortClose(file);
    if (result != KODA_OK) {
        DmtlexClose(&lex->memLex);
        return result;
    }
    lex->stamp = stamp;
    lex->magic = DFTLEX_MAGIC;
    return KODA_OK;
}

int16_t DftlexCreate(DftlexRecord* lex, const char* fileName, uint16_t language) {
    assert(lex != nullptr && fileName != nullptr);
    lex->magic = 0;
    if (!NameFits(fileName)) return KODA_ERR_BAD_ARGUMENT;
    lex->timestamp = Now();
    lex->external = 0;
    PortStrCopy(lex->fileName, sizeof lex->fileName, fileName);
    if (DmtlexCreate(&lex->memLex, kInitialCapacity, language) != KODA_OK) {
        return KODA_ERR_NO_MEMORY;
    }

    // The exclusive create reserves the name: a file that appears after any
    // test for it is never truncated.
    int16_t existed = 0;
    PortFile* reserved = PortCreateExclusive(fileName, &existed);
    if (!PORT_IS_VALID_FILE_ID(reserved)) {
        PortClose(reserved);
        DmtlexClose(&lex->memLex);
        if (existed != 0) {
            LogWrite("%s already exists", fileName);
            return KODA_ERR_FILE_EXISTS;
        }
        return KODA_ERR_CREATE;
    }
    PortFileStamp empty;
    PortGetOpenFileStamp(reserved, &empty);
    PortClose(reserved);

    int16_t result = SaveOwnFile(lex);
    if (result != KODA_OK) {
        // Take back the empty file this call made, unless something else
        // has written it meanwhile.
        PortFileStamp now;
        PortGetFileStamp(fileName, &now);
        if (PortSameFileStamp(&now, &empty) == 1) PortRemove(fileName);
        DmtlexClose(&lex->memLex);
        return result;
    }
    lex->magic = DFTLEX_MAGIC;
    LogWrite("%s created", fileName);
    return KODA_OK;
}

int16_t DftlexReloadIfChanged(DftlexRecord* lex) {
    assert(IsOpen(lex));
    PortFileStamp current;
    PortGetFileStamp(lex->fileName, &current);
    if (PortSameFileStamp(&current, &lex->stamp) == 1) return KODA_OK;
    if (current.exists == 0) {
        // The file is gone: nothing to merge, and the next save writes it anew.
        RememberFile(lex, current);
        return KODA_OK;
    }
    PortFile* file = OpenForReading(lex->fileName);
    if (file == nullptr) {
        LogWrite("%s: Can't open", lex->fileName);
        return KODA_ERR_OPEN_FAILED;
    }
    PortFileStamp stamp;
    PortGetOpenFileStamp(file, &stamp);
    int16_t result = DftlexLoad(file, lex, 1);
    PortClose(file);
    if (result != KODA_OK) return result;
    RememberFile(lex, stamp);
    return KODA_OK;
}

namespace {

int16_t AddWord(DftlexRecord* lex, const char* word, uint16_t action, const char* otherWord) {
    assert(IsOpen(lex) && word != nullptr);
    if (lex->external != 0 && action != KODA_ACTION_IGNORE) {
        LogWrite("Can't use action %c with external lexicon %s", static_cast<int>(action & 0xFF),
                 lex->fileName);
        return KODA_ERR_UNSUPPORTED;
    }
    if (!ReadsBack(word, otherWord)) {
        LogWrite("Can't add word to %s (%ld)", lex->fileName, static_cast<long>(KODA_ERR_BAD_WORD));
        return KODA_ERR_BAD_WORD;
    }
    int16_t token = LockOrLog(lex);
    if (token < 0) return KODA_ERR_WRITE;

    int16_t result = DftlexReloadIfChanged(lex);
    SavedEntry saved{};
    if (result == KODA_OK && !SaveEntry(&lex->memLex, word, &saved)) result = KODA_ERR_NO_MEMORY;
    if (result != KODA_OK) {
        PortUnlockFile(token);
        return result;
    }

    // The file's reader keeps the first 80 characters of a replacement, so
    // the lexicon keeps no more either.
    char kept[KODA_WORD_BUFFER];
    if (otherWord != nullptr) PortStrCopy(kept, KODA_WORD_BUFFER, otherWord);
    result = DmtlexAddWord(&lex->memLex, word, action, otherWord != nullptr ? kept : nullptr);
    if (result != KODA_OK) {
        LogWrite("Can't add word to %s (%ld)", lex->fileName, static_cast<long>(result));
    } else {
        result = SaveOwnFile(lex);
        // A file that could not be made has said why last (a link it will
        // not follow, a folder it may not write): no summary hides that.
        if (result != KODA_OK && result != KODA_ERR_CREATE) {
            LogWrite("Can't write %s (%ld)", lex->fileName, static_cast<long>(result));
        }
        if (result != KODA_OK) RestoreEntry(&lex->memLex, word, &saved);
    }
    ReleaseSavedEntry(&saved);
    PortUnlockFile(token);
    return result;
}

int16_t DeleteWord(DftlexRecord* lex, const char* word) {
    assert(IsOpen(lex) && word != nullptr);
    int16_t token = LockOrLog(lex);
    if (token < 0) return KODA_ERR_WRITE;

    // Merge first, so that a word another process added can be deleted and a
    // failed merge never reaches the file. The file
    // loses the word before memory does, so a failed save changes nothing.
    int16_t result = DftlexReloadIfChanged(lex);
    if (result == KODA_OK && FindEntry(&lex->memLex, word) == nullptr) {
        LogWrite("%s doesn't exist in %s", word, lex->fileName);
        result = LEX_NOT_FOUND;
    }
    if (result == KODA_OK) {
        result = SaveOwnFile(lex, Omission{word, false});
        if (result != KODA_OK) {
            LogWrite("Can't save %s (%ld)", lex->fileName, static_cast<long>(result));
        } else {
            result = DmtlexDeleteWord(&lex->memLex, word);
            if (result != KODA_OK) LogWrite("Can't delete %s from %s", word, lex->fileName);
        }
    }
    PortUnlockFile(token);
    return result;
}

int16_t Clear(DftlexRecord* lex) {
    assert(IsOpen(lex));
    int16_t token = LockOrLog(lex);
    if (token < 0) return KODA_ERR_WRITE;
    int16_t result = SaveOwnFile(lex, Omission{nullptr, true});
    if (result != KODA_OK) {
        LogWrite("Can't write %s (%ld)", lex->fileName, static_cast<long>(result));
    } else {
        DmtlexClear(&lex->memLex);
    }
    PortUnlockFile(token);
    return result;
}

int16_t Sync(DftlexRecord* lex) {
    return DftlexReloadIfChanged(lex);
}

int16_t SaveAs(DftlexRecord* lex, const char* fileName) {
    assert(lex != nullptr && fileName != nullptr);
    return DftlexSave(lex, fileName);
}

int16_t Close(DftlexRecord* lex) {
    assert(IsOpen(lex));
    DmtlexClose(&lex->memLex);
    lex->magic = 0;
    return KODA_OK;
}

int16_t GetFileName(DftlexRecord* lex, char* buffer, int32_t size) {
    assert(IsOpen(lex));
    if (buffer == nullptr || size < 1) return KODA_OK;
    PortStrCopy(buffer, size, lex->fileName);
    buffer[size - 1] = '\0';
    return KODA_OK;
}

int16_t LookupWord(DftlexRecord* lex, const char* word, int16_t caseSensitive, char* otherWord,
                   int32_t size) {
    assert(IsOpen(lex));
    return DmtlexLookupWord(&lex->memLex, word, caseSensitive, otherWord, size);
}

int16_t FindMatches(DftlexRecord* lex, const char* pattern, int16_t caseSensitive,
                    SuggestionSet* matches) {
    assert(IsOpen(lex));
    return DmtlexFindMatches(&lex->memLex, pattern, caseSensitive, matches);
}

int16_t Suggest(DftlexRecord* lex, const char* word, int32_t depth, WordComparator cb,
                SuggestionSet* suggestions) {
    assert(IsOpen(lex));
    return DmtlexSuggest(&lex->memLex, word, depth, cb, suggestions);
}

int32_t GetWords(DftlexRecord* lex, char* bfr, int32_t size) {
    assert(IsOpen(lex));
    return DmtlexGetWords(&lex->memLex, bfr, size);
}

int32_t GetWordsSize(DftlexRecord* lex) {
    assert(IsOpen(lex));
    return DmtlexGetWordsSize(&lex->memLex);
}

int32_t GetLanguage(DftlexRecord* lex) {
    assert(IsOpen(lex));
    return DmtlexGetLanguage(&lex->memLex);
}

}  // namespace

constexpr LexiconMethods kDftlexMethods = {
    .addWord = LexMethod<AddWord>,
    .lookupWord = LexMethod<LookupWord>,
    .findMatches = LexMethod<FindMatches>,
    .suggest = LexMethod<Suggest>,
    .close = LexMethod<Close>,
    .getFileName = LexMethod<GetFileName>,
    .saveAs = LexMethod<SaveAs>,
    .clear = LexMethod<Clear>,
    .deleteWord = LexMethod<DeleteWord>,
    .getWords = LexMethod<GetWords>,
    .getWordsSize = LexMethod<GetWordsSize>,
    .getLanguage = LexMethod<GetLanguage>,
    .sync = LexMethod<Sync>,
};
