// The lexicon compressor. A run writes its file front to back: the magic, the
// language, character-width and suffix sections, then the data section, to
// which every word list appends its segments as it encodes them, and last the
// segment index: it is known only once every segment is written.
#include "engine/lexsq.h"

#include <string.h>

#include "engine/chartab.h"
#include "engine/clexformat.h"
#include "engine/clexseal.h"
#include "engine/koda.h"
#include "engine/session.h"
#include "support/alloc.h"
#include "support/kodavector.h"
#include "support/log.h"
#include "support/sma.h"

namespace {

constexpr int16_t kLineBufferSize = 128;
constexpr int32_t kWordListCapacity = 1024;
constexpr uint32_t kWordStorageItemSize = 9;
constexpr uint32_t kWordStorageItemCount = 1024;

constexpr uint16_t kMaxSimpleSuffixes = CLEX_MAX_SIMPLE_SUFFIXES;
constexpr uint16_t kMaxExtSuffixes = CLEX_MAX_EXT_SUFFIXES;
constexpr int32_t kSuffixBuffer = CLEX_MAX_SUFFIX_LENGTH + 1;
constexpr uint16_t kMaxSegments = CLEX_MAX_SEGMENTS;
constexpr int kKeyLength = CLEX_KEY_LENGTH;

// Every write and seek of a run goes through these. A short write is
// remembered in the context, and the run fails at its next step: a full disk
// or a file-size limit never leaves a truncated lexicon reported as written.
void Put(LexSqContext* context, const void* bytes, int32_t count) {
    if (PortWrite(context->file, bytes, count) != count) context->writeFailed = 1;
}

void PutByte(LexSqContext* context, int16_t byte) {
    if (PortPutc(context->file, byte) != 1) context->writeFailed = 1;
}

void Put32(LexSqContext* context, uint32_t value) {
    uint8_t bytes[CLEX_FIELD_SIZE];
    ClexStore32(value, bytes);
    Put(context, bytes, CLEX_FIELD_SIZE);
}

void SeekTo(LexSqContext* context, int32_t offset) {
    if (PortSeek(context->file, offset, 0) != 0) context->writeFailed = 1;
}

int16_t WriteFailure(const LexSqContext* context) {
    LogWrite("error writing to %s", context->lexFileName);
    return KODA_ERR_WRITE;
}

// True when the text has more than `limit` bytes; reads at most limit + 1.
bool LongerThan(const char* text, int32_t limit) {
    for (int32_t i = 0; i <= limit; ++i) {
        if (text[i] == '\0') return false;
    }
    return true;
}

bool NameUsable(const char* name) {
    return name != nullptr && !LongerThan(name, KODA_MAX_FILE_NAME);
}

// Reads CR LF (or LF) lines. A last line without a line end is still a line;
// the input ends at the end of the file or at a NUL byte. A read error ends
// it too, and is remembered: the caller must not take the lines it got for
// the whole file.
class LineReader {
  public:
    explicit LineReader(PortFile* file) : file_(file) {}

    // The next line into `line` (kLineBufferSize bytes); false once the
    // input is used up or could not be read.
    bool Next(char* line) {
        if (atEnd_) return false;
        line[0] = '\0';
        int16_t length = PortReadLine(file_, line, kLineBufferSize);
        if (length >= 0) return true;
        atEnd_ = true;
        if (length == KODA_ERR_READ) {
            failed_ = true;
            return false;
        }
        return line[0] != '\0';
    }

    // True when the input ended at a read error.
    bool Failed() const { return failed_; }

  private:
    PortFile* file_;
    bool atEnd_ = false;
    bool failed_ = false;
};

int16_t ReadFailure(const char* fileName) {
    LogWrite("%s: read error", fileName);
    return KODA_ERR_READ;
}

bool IsComment(const char* line) {
    return line[0] == '#';
}

int CompareWordPointers(const void* a, const void* b) {
    return PortStrCmp(*static_cast<char* const*>(a), *static_cast<char* const*>(b));
}

void FreeSegments(LexSqContext* context) {
    LexSqSegmentNode* node = context->segments;
    while (node != nullptr) {
        LexSqSegmentNode* next = node->next;
        KodaFree(node);
        node = next;
    }
    context->segments = nullptr;
    context->lastAdded = nullptr;
    context->numSegs = 0;
    KodaVectorFree(&context->restarts);
}

void CloseLexFile(LexSqContext* context) {
    if (context->fileOpen != 0) {
        PortClose(context->file);
        context->file = nullptr;
        context->fileOpen = 0;
    }
}

int16_t LexSqReadSuffixFile(LexSqContext* context, const char* suffixFileName, int32_t* errLine) {
    *errLine = 0;
    PortFile* fid = PortOpen(suffixFileName, PORT_MODE_EXISTS);
    if (!PORT_IS_VALID_FILE_ID(fid)) {
        LogWrite("can't open %s", suffixFileName);
        return KODA_ERR_CREATE;
    }
    LineReader reader(fid);
    char line[kLineBufferSize];
    // errLine counts the lines read for the simple table, comments included.
    while (context->numSimpleSuffixes < kMaxSimpleSuffixes && reader.Next(line)) {
        ++*errLine;
        if (IsComment(line)) continue;
        PortStrCopy(context->simpleSuffixes[context->numSimpleSuffixes++], kSuffixBuffer, line);
    }
    while (context->numExtSuffixes < kMaxExtSuffixes && reader.Next(line)) {
        if (IsComment(line)) continue;
        PortStrCopy(context->extSuffixes[context->numExtSuffixes++], kSuffixBuffer, line);
    }
    PortClose(fid);
    return reader.Failed() ? ReadFailure(suffixFileName) : KODA_OK;
}

uint32_t SuffixTableLength(const char (*suffixes)[kSuffixBuffer], uint16_t count) {
    uint32_t length = 0;
    for (uint16_t i = 0; i < count; ++i) length += static_cast<uint32_t>(strlen(suffixes[i])) + 1;
    return length;
}

void WriteSuffixTable(LexSqContext* context, const char (*suffixes)[kSuffixBuffer],
                      uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) {
        Put(context, suffixes[i], static_cast<int32_t>(strlen(suffixes[i])) + 1);
    }
}

int16_t LexSqWriteSuffixSection(LexSqContext* context) {
    Put32(context, CLEX_SECTION_SUFFIXES);
    if (context->writeFailed != 0) return WriteFailure(context);
    uint32_t simpleLength = SuffixTableLength(context->simpleSuffixes, context->numSimpleSuffixes);
    uint32_t extLength = SuffixTableLength(context->extSuffixes, context->numExtSuffixes);
    Put32(context, simpleLength + extLength + 8);
    Put32(context, simpleLength);
    WriteSuffixTable(context, context->simpleSuffixes, context->numSimpleSuffixes);
    Put32(context, extLength);
    WriteSuffixTable(context, context->extSuffixes, context->numExtSuffixes);
    return context->writeFailed != 0 ? WriteFailure(context) : KODA_OK;
}

// The word list of one LexSqFile call: pointers in a vector, texts in an Sma.
// Both are released when it goes.
struct WordList {
    KodaVector words{};
    Sma storage{};

    WordList() = default;
    WordList(const WordList&) = delete;
    WordList& operator=(const WordList&) = delete;
    ~WordList() {
        KodaVectorFree(&words);
        SmaFreeAll(&storage);
    }

    const char* At(int32_t index) const {
        return *static_cast<char* const*>(KodaVectorAt(&words, index));
    }
};

int16_t AppendWord(WordList* list, const char* line, int32_t length) {
    char* text = static_cast<char*>(SmaAlloc(&list->storage, static_cast<uint32_t>(length) + 1));
    if (text == nullptr) return KODA_ERR_NO_MEMORY;
    memcpy(text, line, static_cast<size_t>(length) + 1);
    return KodaVectorAppend(&list->words, &text) < 0 ? KODA_ERR_NO_MEMORY : KODA_OK;
}

int16_t LexSqReadWordList(PortFile* wordFile, const char* wordFileName, WordList* list,
                          int32_t* errLine) {
    LineReader reader(wordFile);
    char line[kLineBufferSize];
    while (reader.Next(line)) {
        ++*errLine;
        if (line[0] == '\0' || IsComment(line)) continue;
        int32_t length = static_cast<int32_t>(strlen(line));
        if (length > KODA_MAX_WORD) {
            LogWrite("word at line %lu too long", static_cast<unsigned long>(*errLine));
            return KODA_ERR_BAD_WORD;
        }
        for (int32_t i = 0; i < length; ++i) {
            if (!CharIsWordCharacter(static_cast<unsigned char>(line[i]))) {
                LogWrite("invalid word at line %lu", static_cast<unsigned long>(*errLine));
                return KODA_ERR_BAD_WORD;
            }
        }
        if (AppendWord(list, line, length) != KODA_OK) {
            LogWrite("Out of memory at line %lu", static_cast<unsigned long>(*errLine));
            return KODA_ERR_NO_MEMORY;
        }
    }
    if (reader.Failed()) return ReadFailure(wordFileName);
    KodaVectorSort(&list->words, CompareWordPointers);
    return KODA_OK;
}

// Links a new node into the list, which stays ascending by key.
int16_t addSegment(LexSqContext* context, uint32_t start, uint32_t size, const uint8_t* key) {
    auto* node = static_cast<LexSqSegmentNode*>(KodaMalloc(sizeof(LexSqSegmentNode)));
    if (node == nullptr) {
        LogWrite("addSegment: out of memory");
        return KODA_ERR_NO_MEMORY;
    }
    node->start = start;
    node->size = size;
    node->next = nullptr;
    memcpy(node->key, key, kKeyLength);

    LexSqSegmentNode** link = &context->segments;
    if (context->lastAdded != nullptr && ClexCompareKeys(context->lastAdded->key, key) < 0) {
        link = &context->lastAdded->next;
    }
    while (*link != nullptr && ClexCompareKeys((*link)->key, key) < 0) link = &(*link)->next;

    if (*link != nullptr && ClexCompareKeys((*link)->key, key) == 0) {
        LogWrite("addSegment: segment exists");
        KodaFree(node);
        return KODA_ERR_DUPLICATE;
    }
    // The index counts its segments in 16 bits.
    if (context->numSegs == kMaxSegments) {
        LogWrite("addSegment: more than %lu segments", static_cast<unsigned long>(kMaxSegments));
        KodaFree(node);
        return KODA_ERR_NO_MEMORY;
    }
    node->next = *link;
    *link = node;
    context->lastAdded = node;
    ++context->numSegs;
    return KODA_OK;
}

// The file offset for a segment boundary, or -1 when the file has grown past
// what the index's 32-bit offsets (and the port layer's offsets) can reach.
int32_t SegmentBoundary(const LexSqContext* context) {
    int32_t offset = PortTell(context->file);
    if (offset < 0 || static_cast<uint32_t>(offset) < context->dataOrigin) {
        LogWrite("LexSqFile: %s too large", context->lexFileName);
        return -1;
    }
    return offset;
}

int FindSuffix(const char (*suffixes)[kSuffixBuffer], uint16_t count, const char* rest) {
    for (uint16_t i = 0; i < count; ++i) {
        if (PortStrCmp(rest, suffixes[i]) == 0) return i;
    }
    return -1;
}

// Writes one entry: the prefix byte, then the tail's remaining characters up
// to the first position from which the rest is a whole suffix. `current` and
// `previous` are word buffers padded with zero bytes, so a short word's tail
// is empty.
void WriteEntry(LexSqContext* context, const char* current, const char* previous) {
    const char* tail = current + kKeyLength;
    const char* previousTail = previous + kKeyLength;
    auto prefix = static_cast<int16_t>(ClexKeptPrefix(tail, previousTail));
    PutByte(context, prefix);

    for (const char* rest = tail + prefix; *rest != '\0'; ++rest) {
        int simple = FindSuffix(context->simpleSuffixes, context->numSimpleSuffixes, rest);
        if (simple >= 0) {
            PutByte(context, static_cast<int16_t>(CLEX_CODE_FIRST_SIMPLE_SUFFIX + simple));
            return;
        }
        int extended = FindSuffix(context->extSuffixes, context->numExtSuffixes, rest);
        if (extended >= 0) {
            PutByte(context, CLEX_CODE_EXTENDED_SUFFIX);
            PutByte(context, static_cast<int16_t>(extended));
            return;
        }
        PutByte(context, static_cast<unsigned char>(*rest));
    }
    PutByte(context, CLEX_CODE_END_OF_WORD);
}

// The segment being written: its key and where its data starts.
struct OpenSegment {
    bool open = false;
    uint8_t key[kKeyLength] = {};
    uint32_t start = 0;
};

int16_t EnterSegment(LexSqContext* context, const OpenSegment& segment) {
    int32_t end = SegmentBoundary(context);
    if (end < 0) return KODA_ERR_NO_MEMORY;
    return addSegment(context, segment.start, static_cast<uint32_t>(end) - segment.start,
                      segment.key);
}

// Lists the entry about to be written as a restart point, so that a lookup
// can start there; the segment's bytes stay as they would be without it.
int16_t MarkRestart(LexSqContext* context, const char* current) {
    if (context->writeFailed != 0) return WriteFailure(context);
    int32_t at = SegmentBoundary(context);
    if (at < 0) return KODA_ERR_NO_MEMORY;
    ClexRestartPoint point = {static_cast<uint32_t>(at) - context->dataOrigin,
                              ClexTailHead(current)};
    if (KodaVectorAppend(&context->restarts, &point) < 0) return KODA_ERR_NO_MEMORY;
    return KODA_OK;
}

// Whether the entry of `current` after `previous` is where the next restart
// point goes: CLEX_RESTART_INTERVAL entries on from the last one (or the
// segment's start), at the first that keeps few enough characters.
bool RestartGoesHere(int32_t sinceRestart, const char* current, const char* previous) {
    return sinceRestart >= CLEX_RESTART_INTERVAL &&
           ClexKeptPrefix(current + kKeyLength, previous + kKeyLength) <= CLEX_RESTART_MOST_KEPT;
}

int16_t EncodeWords(LexSqContext* context, const WordList& list, int32_t* errLine) {
    char buffers[2][KODA_WORD_BUFFER] = {};
    char* current = buffers[0];
    char* previous = buffers[1];
    OpenSegment segment;
    int32_t sinceRestart = 0;  // entries of the open segment since its last restart

    for (int32_t i = 0; i < list.words.count; ++i) {
        memset(current, 0, KODA_WORD_BUFFER);
        PortStrCopy(current, KODA_WORD_BUFFER, list.At(i));
        ++*errLine;

        if (!segment.open ||
            ClexCompareKeys(segment.key, reinterpret_cast<uint8_t*>(current)) != 0) {
            if (segment.open) {
                int16_t result = EnterSegment(context, segment);
                if (result != KODA_OK) return result;
            }
            // Encoding on after a failed write would only fill a full disk.
            if (context->writeFailed != 0) return WriteFailure(context);
            int32_t start = SegmentBoundary(context);
            if (start < 0) return KODA_ERR_NO_MEMORY;
            segment.open = true;
            segment.start = static_cast<uint32_t>(start);
            memcpy(segment.key, current, kKeyLength);
            // The first entry of every segment has prefix byte 0.
            memset(previous, 0, KODA_WORD_BUFFER);
            sinceRestart = 0;
        }
        if (RestartGoesHere(sinceRestart, current, previous)) {
            int16_t result = MarkRestart(context, current);
            if (result != KODA_OK) return result;
            sinceRestart = 0;
        }
        ++sinceRestart;
        WriteEntry(context, current, previous);
        char* swap = current;
        current = previous;
        previous = swap;
    }
    return segment.open ? EnterSegment(context, segment) : KODA_OK;
}

}  // namespace

int16_t LexSq_Init(LexSqContext* context, const char* lexFileName, const char* suffixFileName,
                   uint16_t language, int32_t* errLine) {
    int32_t ignoredLine = 0;
    if (errLine == nullptr) errLine = &ignoredLine;
    if (context == nullptr) return KODA_ERR_BAD_ARGUMENT;
    if (!NameUsable(lexFileName) || !NameUsable(suffixFileName)) {
        LogWrite("LexSq_Init: file name missing or longer than %lu bytes",
                 static_cast<unsigned long>(KODA_MAX_FILE_NAME));
        return KODA_ERR_BAD_ARGUMENT;
    }
    LexSq_Abort(context);
    KodaVectorInit(&context->restarts, sizeof(ClexRestartPoint), 0);  // allocates nothing yet

    PortStrCopy(context->lexFileName, KODA_FILE_NAME_BUFFER, lexFileName);
    context->numSimpleSuffixes = 0;
    context->numExtSuffixes = 0;

    PortFile* file = PortOpen(lexFileName, PORT_MODE_READ_WRITE);
    if (!PORT_IS_VALID_FILE_ID(file)) {
        LogWrite("can't open %s", lexFileName);
        return KODA_ERR_CREATE;
    }
    context->file = file;
    context->fileOpen = 1;
    context->writeFailed = 0;

    Put32(context, CLEX_FILE_MAGIC);
    if (context->writeFailed != 0) {
        LogWrite("can't write to %s", lexFileName);
        return KODA_ERR_WRITE;
    }
    // The writer stores the 16-bit language id sign-extended.
    uint32_t languageValue =
        static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(language)));
    Put32(context, CLEX_SECTION_LANGUAGE);
    Put32(context, 4);
    Put32(context, languageValue);
    Put32(context, CLEX_SECTION_CHAR_WIDTH);
    Put32(context, 4);
    Put32(context, 1);
    if (context->writeFailed != 0) {
        LogWrite("can't write to %s", lexFileName);
        LexSq_Abort(context);
        return KODA_ERR_WRITE;
    }

    int16_t result = LexSqReadSuffixFile(context, suffixFileName, errLine);
    if (result == KODA_OK) result = LexSqWriteSuffixSection(context);
    if (result != KODA_OK) {
        LexSq_Abort(context);
        return result;
    }

    // The data section's length is known only at the end; LexSq_End writes it
    // over this placeholder.
    Put32(context, CLEX_SECTION_DATA);
    Put32(context, CLEX_SECTION_DATA);
    int32_t origin = PortTell(file);
    if (origin < 0 || context->writeFailed != 0) {
        LogWrite("can't write to %s", lexFileName);
        LexSq_Abort(context);
        return KODA_ERR_WRITE;
    }
    context->dataOrigin = static_cast<uint32_t>(origin);
    return KODA_OK;
}

int16_t LexSqFile(LexSqContext* context, const char* wordFileName, int32_t* errLine) {
    int32_t ignoredLine = 0;
    if (errLine == nullptr) errLine = &ignoredLine;
    *errLine = 0;
    if (context == nullptr) return KODA_ERR_BAD_ARGUMENT;
    if (context->fileOpen == 0) {
        LogWrite("LexSq_Init not called");
        return KODA_ERR_UNSUPPORTED;
    }
    if (!NameUsable(wordFileName)) {
        LogWrite("LexSqFile: file name missing or longer than %lu bytes",
                 static_cast<unsigned long>(KODA_MAX_FILE_NAME));
        return KODA_ERR_BAD_ARGUMENT;
    }

    WordList list;
    if (KodaVectorInit(&list.words, sizeof(char*), kWordListCapacity) != KODA_OK) {
        LogWrite("LexSqFile: Can't create word list vector");
        return KODA_ERR_NO_MEMORY;
    }
    if (SmaInit(&list.storage, kWordStorageItemSize, kWordStorageItemCount) != 0) {
        LogWrite("LexSqFile: Can't create SMA");
        return KODA_ERR_NO_MEMORY;
    }

    PortFile* wordFile = PortOpen(wordFileName, PORT_MODE_EXISTS);
    if (!PORT_IS_VALID_FILE_ID(wordFile)) {
        LogWrite("can't open %s", wordFileName);
        return KODA_ERR_CREATE;
    }
    int16_t result = LexSqReadWordList(wordFile, wordFileName, &list, errLine);
    PortClose(wordFile);
    if (result != KODA_OK) return result;

    if (context->writeFailed != 0) return WriteFailure(context);
    result = EncodeWords(context, list, errLine);
    if (result == KODA_OK && context->writeFailed != 0) return WriteFailure(context);
    return result;
}

namespace {

// Feeds the file's bytes [from, to) to the hasher, read back through a small
// buffer; a failed read fails the run as a failed write does.
void HashFileBytes(LexSqContext* context, uint32_t from, uint32_t to, ClexHasher* hasher) {
    uint8_t buffer[4096];
    SeekTo(context, static_cast<int32_t>(from));
    for (uint32_t at = from; at < to && context->writeFailed == 0;) {
        uint32_t want = to - at < sizeof buffer ? to - at : static_cast<uint32_t>(sizeof buffer);
        int32_t got = PortRead(context->file, buffer, static_cast<int32_t>(want));
        if (got != static_cast<int32_t>(want)) {
            context->writeFailed = 1;
            return;
        }
        ClexHashAdd(hasher, buffer, want);
        at += want;
    }
}

// The seal section (engine/clexseal.h), the file's last: its type and length
// are hashed with the sections, its value covers them and the data.
void WriteSealSection(LexSqContext* context, uint32_t dataEnd) {
    Put32(context, CLEX_SECTION_SEAL);
    Put32(context, 8);
    int32_t valueAt = PortTell(context->file);
    if (valueAt < 0 || context->writeFailed != 0) {
        context->writeFailed = 1;
        return;
    }
    ClexHasher data;
    ClexHashStart(&data);
    HashFileBytes(context, context->dataOrigin, dataEnd, &data);
    ClexHasher sections;
    ClexHashStart(&sections);
    HashFileBytes(context, CLEX_FIELD_SIZE, context->dataOrigin, &sections);
    HashFileBytes(context, dataEnd, static_cast<uint32_t>(valueAt), &sections);
    uint64_t seal = ClexSeal(ClexHashEnd(&data), ClexHashEnd(&sections));
    SeekTo(context, valueAt);
    Put32(context, static_cast<uint32_t>(seal >> 32));
    Put32(context, static_cast<uint32_t>(seal));
}

// Only a file with restart points gets the section, and the seal after it:
// a file whose segments are all short gains little from either.
void WriteRestartSection(LexSqContext* context) {
    auto count = static_cast<uint32_t>(context->restarts.count);
    Put32(context, CLEX_SECTION_RESTARTS);
    Put32(context, CLEX_FIELD_SIZE + CLEX_RESTART_POINT_SIZE * count);
    Put32(context, count);
    const auto* points = static_cast<const ClexRestartPoint*>(context->restarts.data);
    for (uint32_t i = 0; i < count; ++i) {
        Put32(context, points[i].offset);
        Put32(context, points[i].head);
    }
}

}  // namespace

int16_t LexSq_End(LexSqContext* context) {
    if (context == nullptr) return KODA_ERR_BAD_ARGUMENT;
    if (context->fileOpen == 0) {
        LogWrite("LexSq_Init not called");
        return KODA_ERR_UNSUPPORTED;
    }
    // A run whose writes failed already fails for that, whatever its
    // position now reads.
    if (context->writeFailed != 0) {
        LexSq_Abort(context);
        return WriteFailure(context);
    }
    PortFile* file = context->file;
    int32_t end = PortTell(file);
    if (end < 0 || static_cast<uint32_t>(end) < context->dataOrigin) {
        LogWrite("LexSq_End: %s too large", context->lexFileName);
        LexSq_Abort(context);
        return KODA_ERR_NO_MEMORY;
    }
    SeekTo(context, static_cast<int32_t>(context->dataOrigin - 4));
    Put32(context, static_cast<uint32_t>(end) - context->dataOrigin);
    SeekTo(context, end);

    Put32(context, CLEX_SECTION_INDEX);
    Put32(context, context->numSegs * CLEX_INDEX_ENTRY_SIZE + 4);
    Put32(context, context->numSegs);
    for (const LexSqSegmentNode* node = context->segments; node != nullptr; node = node->next) {
        Put(context, node->key, kKeyLength);
        Put32(context, node->start - context->dataOrigin);
        Put32(context, node->size);
    }
    if (context->restarts.count > 0) {
        WriteRestartSection(context);
        WriteSealSection(context, static_cast<uint32_t>(end));
    }
    // The file is complete only once its bytes are on disk and it closed
    // cleanly.
    if (context->writeFailed == 0 && PortFlush(file) != KODA_OK) context->writeFailed = 1;
    if (PortClose(file) != KODA_OK) context->writeFailed = 1;
    context->file = nullptr;
    context->fileOpen = 0;
    int16_t result = context->writeFailed != 0 ? WriteFailure(context) : KODA_OK;
    LexSq_Abort(context);
    return result;
}

void LexSq_Abort(LexSqContext* context) {
    if (context == nullptr) return;
    CloseLexFile(context);
    FreeSegments(context);
}

// A compression run belongs to its session: the entry points find it under
// the engine lock and run it outside, while the session's guard keeps the
// session's other calls out.
extern "C" int16_t KODA_CompressLexInit(int16_t sessionId, const char* lexFileName,
                                        const char* suffixFileName, uint16_t language,
                                        int32_t* errLine) {
    SessionScope scope(sessionId, "KODA_CompressLexInit");
    SessionRecord* session = scope.session();
    if (session == nullptr) return KODA_ERR_BAD_SESSION;
    if (session->compressor == nullptr) {
        auto* context = static_cast<LexSqContext*>(KodaMalloc(sizeof(LexSqContext)));
        if (context == nullptr) {
            LogWrite("KODA_CompressLexInit: out of memory");
            return KODA_ERR_NO_MEMORY;
        }
        memset(context, 0, sizeof(LexSqContext));
        session->compressor = context;
    }
    LexSqContext* context = session->compressor;
    scope.Leave();
    return LexSq_Init(context, lexFileName, suffixFileName, language, errLine);
}

extern "C" int16_t KODA_CompressLexFile(int16_t sessionId, const char* wordFileName,
                                        int32_t* errLine) {
    SessionScope scope(sessionId, "KODA_CompressLexFile");
    SessionRecord* session = scope.session();
    if (session == nullptr) return KODA_ERR_BAD_SESSION;
    LexSqContext* context = session->compressor;
    scope.Leave();
    if (context == nullptr) {
        LogWrite("KODA_CompressLexFile: call KODA_CompressLexInit first");
        return KODA_ERR_UNSUPPORTED;
    }
    return LexSqFile(context, wordFileName, errLine);
}

namespace {

// Takes the session's compression run away from it, for ending it.
LexSqContext* TakeCompressor(SessionScope* scope) {
    LexSqContext* context = scope->session()->compressor;
    scope->session()->compressor = nullptr;
    scope->Leave();
    return context;
}

}  // namespace

extern "C" int16_t KODA_CompressLexEnd(int16_t sessionId) {
    SessionScope scope(sessionId, "KODA_CompressLexEnd");
    if (scope.session() == nullptr) return KODA_ERR_BAD_SESSION;
    LexSqContext* context = TakeCompressor(&scope);
    if (context == nullptr) return KODA_OK;
    int16_t result = LexSq_End(context);
    KodaFree(context);
    return result;
}

extern "C" void KODA_CompressLexAbort(int16_t sessionId) {
    SessionScope scope(sessionId, "KODA_CompressLexAbort");
    if (scope.session() == nullptr) return;
    LexSqContext* context = TakeCompressor(&scope);
    if (context == nullptr) return;
    LexSq_Abort(context);
    KodaFree(context);
}
