#include "support/port.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <atomic>

#include "support/alloc.h"
#include "support/charclass.h"
#include "support/result.h"

namespace {

constexpr int kCarriageReturn = '\r';
constexpr int kLineFeed = '\n';

const char* StreamMode(int16_t mode) {
    switch (mode) {
        case PORT_MODE_READ:
            return "rb";
        case PORT_MODE_WRITE:
            return "wb";
        case PORT_MODE_READ_WRITE:
            return "w+b";
        case PORT_MODE_EXISTS:
            return "rb";
        case PORT_MODE_CREATE:
            return "wb";
        default:
            return "r";
    }
}

// The stream of a usable handle, or null.
FILE* StreamOf(PortFile* fid) {
    return PORT_IS_VALID_FILE_ID(fid) ? fid->stream : nullptr;
}

int StreamOrigin(int16_t origin) {
    switch (origin) {
        case 0:
            return SEEK_SET;
        case 1:
            return SEEK_CUR;
        case 2:
            return SEEK_END;
        default:
            return -1;
    }
}

// Length of the text within its first `size` bytes; `size` when no NUL is there.
// Copies at most `limit` bytes of `source` and fewer than `size`, then a NUL.
void CopyBounded(char* destination, int32_t size, const char* source, int32_t limit) {
    if (size < 1) return;
    int32_t most = size - 1 < limit ? size - 1 : limit;
    if (most < 0) most = 0;
    size_t copied = strnlen(source, static_cast<size_t>(most));
    memmove(destination, source, copied);  // the two may be one buffer
    destination[copied] = '\0';
}

int16_t Sign(int difference) {
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

template <typename Fold>
int16_t CompareBytes(const char* a, const char* b, Fold fold) {
    const unsigned char* left = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* right = reinterpret_cast<const unsigned char*>(b);
    for (;; ++left, ++right) {
        unsigned char l = fold(*left);
        unsigned char r = fold(*right);
        if (l != r) return Sign(static_cast<int>(l) - static_cast<int>(r));
        if (l == 0) return 0;
    }
}

// Upper-case letters of the current set compare as their lower-case forms,
// by the engine's case rule.
unsigned char FoldUpper(unsigned char c) {
    return orthchars::CaseLower(c, g_charClass[c]);
}

}  // namespace

// ---- Bytes ----------------------------------------------------------------

namespace {

// The next byte as 0-255; KODA_ERR_FAILED at the end of the file (or for no
// usable handle), KODA_ERR_READ when the stream reports a read error.
int16_t GetByte(PortFile* fid) {
    FILE* stream = StreamOf(fid);
    if (stream == nullptr) return KODA_ERR_FAILED;
    int c = fgetc(stream);
    if (c != EOF) return static_cast<int16_t>(c);
    return ferror(stream) != 0 ? KODA_ERR_READ : KODA_ERR_FAILED;
}

int16_t PutByte(PortFile* fid, int16_t character) {
    FILE* stream = StreamOf(fid);
    if (stream == nullptr) return 0;
    return fputc(character & 0xFF, stream) == EOF ? 0 : 1;
}

}  // namespace

// ---- I/O fault injection --------------------------------------------------

namespace {

struct IoFaults {
    std::atomic<long> failAfter{-1};  // negative: off
    std::atomic<int> sticky{0};
    std::atomic<uint32_t> operations{0};
    std::atomic<long> reached{0};
    std::atomic<long> failures{0};
};

IoFaults ioFaults;

}  // namespace

void PortIoFailAfter(long n, int sticky, uint32_t operations) {
    ioFaults.failAfter = -1;
    ioFaults.sticky = sticky;
    ioFaults.operations = operations;
    ioFaults.reached = 0;
    ioFaults.failures = 0;
    ioFaults.failAfter = n;
}

long PortIoReached(void) {
    return ioFaults.reached;
}

long PortIoFailures(void) {
    return ioFaults.failures;
}

int16_t PortIoFault(uint32_t operation) {
    long failAfter = ioFaults.failAfter.load(std::memory_order_relaxed);
    if (failAfter < 0 || (ioFaults.operations & operation) == 0) return 0;
    long index = ioFaults.reached++;
    bool fail = ioFaults.sticky != 0 ? index >= failAfter : index == failAfter;
    if (!fail) return 0;
    ++ioFaults.failures;
    return 1;
}

// ---- Files ----------------------------------------------------------------

PortFile* PortOpen(const char* fileName, int16_t mode) {
    if (fileName == nullptr) return nullptr;
    if (PortIoFault(PORT_IO_OPEN)) return nullptr;
    PortFile* fid = static_cast<PortFile*>(KodaMalloc(sizeof(PortFile)));
    if (fid == nullptr) return nullptr;
    fid->stream = PortOpenStream(fileName, StreamMode(mode));
    fid->stoppedAtNul = 0;
    if (fid->stream == nullptr) {
        KodaFree(fid);
        return nullptr;
    }
    return fid;
}

// The stream's close result counts: for a written file it is the last word
// on whether the buffered bytes reached the file.
int16_t PortClose(PortFile* fid) {
    if (fid == nullptr) return KODA_OK;
    bool fault = PortIoFault(PORT_IO_CLOSE) != 0;
    FILE* stream = StreamOf(fid);
    int closed = stream != nullptr ? fclose(stream) : 0;
    KodaFree(fid);
    return closed == 0 && !fault ? KODA_OK : KODA_ERR_FAILED;
}

int32_t PortRead(PortFile* fid, void* buffer, int32_t count) {
    FILE* stream = StreamOf(fid);
    if (stream == nullptr || buffer == nullptr || count <= 0) return 0;
    if (PortIoFault(PORT_IO_READ)) return 0;
    return static_cast<int32_t>(fread(buffer, 1, static_cast<size_t>(count), stream));
}

int32_t PortWrite(PortFile* fid, const void* buffer, int32_t count) {
    FILE* stream = StreamOf(fid);
    if (stream == nullptr || buffer == nullptr || count <= 0) return 0;
    if (PortIoFault(PORT_IO_WRITE)) return 0;
    return static_cast<int32_t>(fwrite(buffer, 1, static_cast<size_t>(count), stream));
}

int16_t PortSeek(PortFile* fid, int32_t offset, int16_t origin) {
    FILE* stream = StreamOf(fid);
    int whence = StreamOrigin(origin);
    if (stream == nullptr || whence < 0) return KODA_ERR_FAILED;
    if (PortIoFault(PORT_IO_SEEK)) return KODA_ERR_FAILED;
    return fseek(stream, offset, whence) == 0 ? KODA_OK : KODA_ERR_FAILED;
}

int32_t PortTell(PortFile* fid) {
    FILE* stream = StreamOf(fid);
    if (stream == nullptr) return KODA_ERR_FAILED;
    long position = ftell(stream);
    if (position < 0 || position > INT32_MAX) return KODA_ERR_FAILED;
    return static_cast<int32_t>(position);
}

int16_t PortGetc(PortFile* fid) {
    if (PortIoFault(PORT_IO_READ)) return KODA_ERR_FAILED;
    int16_t c = GetByte(fid);
    return c < 0 ? KODA_ERR_FAILED : c;
}

int16_t PortPutc(PortFile* fid, int16_t character) {
    if (PortIoFault(PORT_IO_WRITE)) return 0;
    return PutByte(fid, character);
}

// A line ends at LF; a CR right before the LF belongs to the line end. A CR
// on its own is part of the line. A line longer than size - 1 bytes comes in
// pieces of size - 1 bytes. A NUL byte ends the input as the end of the file
// does. A read error is no end of the file: it has a result of its own, so
// that no reader takes what it got so far for the whole file.
int16_t PortReadLine(PortFile* fid, char* buffer, int16_t size) {
    if (buffer == nullptr || size < 1) return KODA_ERR_FAILED;
    // One line is one read for fault injection, however many bytes it takes.
    if (PortIoFault(PORT_IO_READ)) {
        buffer[0] = '\0';
        return KODA_ERR_READ;
    }
    int32_t stored = 0;
    bool endOfInput = false;
    bool endOfLine = false;
    while (stored < size - 1) {
        int16_t c = GetByte(fid);
        if (c == KODA_ERR_READ) {
            buffer[stored] = '\0';
            return KODA_ERR_READ;
        }
        if (c == KODA_ERR_FAILED) {
            endOfInput = true;
            break;
        }
        if (c == 0) {
            // A NUL byte ends the input for good, as the end of the file does:
            // nothing after it is read by this or any later call.
            fseek(StreamOf(fid), 0, SEEK_END);
            fid->stoppedAtNul = 1;
            endOfInput = true;
            break;
        }
        if (c == kLineFeed) {
            endOfLine = true;
            break;
        }
        buffer[stored++] = static_cast<char>(c);
    }

    // A full piece that stops between CR and LF: the CR LF still ends this
    // line instead of leaving a CR behind and an empty line to come.
    if (!endOfInput && !endOfLine && stored > 0 && buffer[stored - 1] == kCarriageReturn) {
        FILE* stream = StreamOf(fid);
        int next = fgetc(stream);
        if (next == kLineFeed) {
            endOfLine = true;
        } else if (next != EOF) {
            ungetc(next, stream);
        } else if (ferror(stream) != 0) {
            buffer[stored] = '\0';
            return KODA_ERR_READ;
        }
    }

    if (endOfLine && stored > 0 && buffer[stored - 1] == kCarriageReturn) --stored;
    buffer[stored] = '\0';
    if (endOfInput && stored == 0) return KODA_ERR_FAILED;
    return static_cast<int16_t>(stored);
}

int16_t PortStoppedAtNul(const PortFile* fid) {
    return fid != nullptr && fid->stoppedAtNul != 0 ? 1 : 0;
}

int16_t PortWriteLine(PortFile* fid, const char* text) {
    if (text == nullptr) return KODA_ERR_FAILED;
    // One line is one write for fault injection.
    if (PortIoFault(PORT_IO_WRITE)) return KODA_ERR_FAILED;
    int32_t written = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (PutByte(fid, static_cast<unsigned char>(*p)) != 1) return KODA_ERR_FAILED;
        ++written;
    }
    if (PutByte(fid, kCarriageReturn) != 1 || PutByte(fid, kLineFeed) != 1) {
        return KODA_ERR_FAILED;
    }
    written += 2;
    // A line too long for the 16-bit count still reports success.
    return static_cast<int16_t>(written > INT16_MAX ? INT16_MAX : written);
}

int16_t PortFlush(PortFile* fid) {
    FILE* stream = StreamOf(fid);
    if (stream == nullptr) return KODA_ERR_FAILED;
    if (PortIoFault(PORT_IO_FLUSH)) return KODA_ERR_FAILED;
    if (fflush(stream) != 0) return KODA_ERR_FAILED;
    return PortSyncStream(stream) == 0 ? KODA_OK : KODA_ERR_FAILED;
}

// ---- File stamps and backup names -----------------------------------------

int16_t PortSameFileStamp(const PortFileStamp* a, const PortFileStamp* b) {
    if (a->exists == 0 || b->exists == 0) return a->exists == b->exists ? 1 : 0;
    return a->mtimeSeconds == b->mtimeSeconds && a->mtimeNanoseconds == b->mtimeNanoseconds &&
                   a->size == b->size && a->device == b->device && a->inode == b->inode
               ? 1
               : 0;
}

void PortMakeBackupName(const char* source, char* destination) {
    size_t length = strlen(source);
    if (length > KODA_MAX_FILE_NAME) length = KODA_MAX_FILE_NAME;
    memcpy(destination, source, length);
    destination[length] = '\0';

    // Only a dot in the last path component starts an extension.
    size_t componentStart = 0;
    for (size_t i = 0; i < length; ++i) {
        if (PortIsPathSeparator(destination[i]) == 1) componentStart = i + 1;
    }
    size_t end = length;
    for (size_t i = length; i > componentStart; --i) {
        if (destination[i - 1] == '.') {
            end = i - 1;
            break;
        }
    }
    static constexpr char kSuffix[] = ".bak";
    for (size_t i = 0; kSuffix[i] != '\0' && end < KODA_MAX_FILE_NAME; ++i) {
        destination[end++] = kSuffix[i];
    }
    destination[end] = '\0';
}

namespace {

// Reads the decimal number at *text (1 to 10 digits) and moves past it; -1
// when there are no digits or too many.
int64_t ReadNumber(const char** text) {
    int64_t value = 0;
    int digits = 0;
    while (**text >= '0' && **text <= '9') {
        if (++digits > 10) return -1;
        value = value * 10 + (**text - '0');
        ++*text;
    }
    return digits == 0 ? -1 : value;
}

}  // namespace

int64_t PortReplacementOwner(const char* name, const char* base) {
    size_t length = strlen(base);
    if (length == 0 || strncmp(name, base, length) != 0 || name[length] != '.') return -1;
    const char* rest = name + length + 1;
    int64_t owner = ReadNumber(&rest);
    if (owner < 0 || *rest++ != '-' || ReadNumber(&rest) < 0) return -1;
    return strcmp(rest, ".tmp") == 0 ? owner : -1;
}

// ---- Replacements ---------------------------------------------------------

namespace {

void ClearStampOf(PortFileStamp* stamp) {
    if (stamp != nullptr) memset(stamp, 0, sizeof *stamp);
}

void RemoveTemporary(PortReplacement* replacement) {
    if (replacement->tempName[0] != '\0') PortRemove(replacement->tempName);
    replacement->tempName[0] = '\0';
}

}  // namespace

int16_t PortCloseReplacementFile(PortReplacement* replacement, PortFileStamp* written) {
    ClearStampOf(written);
    replacement->error = 0;
    PortFile* fid = replacement->file;
    replacement->file = nullptr;
    if (!PORT_IS_VALID_FILE_ID(fid)) return -1;
    // Every byte must be on disk before the name leads to the new file.
    bool ok = PortFlush(fid) == KODA_OK;
    if (ok && written != nullptr) PortGetOpenFileStamp(fid, written);
    ok = PortClose(fid) == KODA_OK && ok;
    if (!ok) ClearStampOf(written);
    return ok ? 0 : -1;
}

int16_t PortCommitReplacement(PortReplacement* replacement, const char* target,
                              PortFileStamp* written) {
    ClearStampOf(written);
    bool ok = replacement->file == nullptr || PortCloseReplacementFile(replacement, written) == 0;
    ok = ok && replacement->tempName[0] != '\0' && target != nullptr &&
         PortRenameReplacement(replacement, target) == 0;
    if (!ok) {
        RemoveTemporary(replacement);
        ClearStampOf(written);
        return -1;
    }
    replacement->tempName[0] = '\0';
    return 0;
}

void PortAbandonReplacement(PortReplacement* replacement) {
    int32_t error = replacement->error;
    if (replacement->file != nullptr) PortCloseReplacementFile(replacement, nullptr);
    replacement->error = error;
    RemoveTemporary(replacement);
}

void PortReplacementReason(const PortReplacement* replacement, char* text, int32_t size) {
    if (text == nullptr || size < 1) return;
    if (replacement->refusedLink[0] == '\0') {
        PortErrorText(replacement->error, text, size);
        return;
    }
    snprintf(text, static_cast<size_t>(size),
             "will not follow the link %s: it lies in a folder that others may write and "
             "belongs neither to this user nor to the folder's owner",
             replacement->refusedLink);
}

PortFile* PortOpenReplacement(const char* target, char* tempName, int32_t tempNameSize) {
    if (tempName == nullptr || tempNameSize < 1) return nullptr;
    tempName[0] = '\0';
    PortReplacement replacement;
    if (PortBeginReplacement(&replacement, target, PORT_LINKS_FOLLOW) != 0) return nullptr;
    size_t length = strlen(replacement.tempName);
    if (length + 1 > static_cast<size_t>(tempNameSize)) {
        PortAbandonReplacement(&replacement);
        return nullptr;
    }
    memcpy(tempName, replacement.tempName, length + 1);
    return replacement.file;
}

int16_t PortFinishReplacement(PortFile* fid, const char* tempName, const char* target,
                              int16_t commit, PortFileStamp* written) {
    PortReplacement replacement;
    replacement.file = fid;
    replacement.tempName[0] = '\0';
    replacement.replaced[0] = '\0';
    replacement.refusedLink[0] = '\0';
    replacement.error = 0;
    replacement.links = PORT_LINKS_FOLLOW;
    // A name that does not fit is none of a replacement's: nothing is removed.
    if (tempName != nullptr && strlen(tempName) < sizeof replacement.tempName) {
        memcpy(replacement.tempName, tempName, strlen(tempName) + 1);
    }
    if (!PORT_IS_VALID_FILE_ID(fid)) {
        ClearStampOf(written);
        RemoveTemporary(&replacement);
        return -1;
    }
    if (commit == 0) {
        ClearStampOf(written);
        PortAbandonReplacement(&replacement);
        return 0;
    }
    return PortCommitReplacement(&replacement, target, written);
}

// ---- Bounded strings ------------------------------------------------------

int32_t PortStrLen(const char* text) {
    size_t length = strlen(text);
    return length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
}

int32_t PortStrNLen(const char* text, int32_t size) {
    int32_t length = 0;
    while (length < size && text[length] != '\0') ++length;
    return length;
}

void PortStrCopy(char* destination, int32_t size, const char* source) {
    CopyBounded(destination, size, source, INT32_MAX);
}

void PortStrNCopy(char* destination, int32_t size, const char* source, int32_t n) {
    CopyBounded(destination, size, source, n);
}

void PortStrCat(char* destination, int32_t size, const char* source) {
    int32_t length = PortStrNLen(destination, size);
    CopyBounded(destination + length, size - length, source, INT32_MAX);
}

void PortStrAppendChar(char* text, int32_t size, int16_t character) {
    int32_t length = PortStrNLen(text, size);
    if (length + 1 >= size) return;
    text[length] = static_cast<char>(character & 0xFF);
    text[length + 1] = '\0';
}

char* PortStrDup(const char* text) {
    if (text == nullptr) return nullptr;
    size_t bytes = strlen(text) + 1;
    char* copy = static_cast<char*>(KodaMalloc(bytes));
    if (copy == nullptr) return nullptr;
    memcpy(copy, text, bytes);
    return copy;
}

char* PortStrChr(const char* text, int16_t character) {
    const unsigned char wanted = static_cast<unsigned char>(character & 0xFF);
    for (const char* p = text;; ++p) {
        if (static_cast<unsigned char>(*p) == wanted) return const_cast<char*>(p);
        if (*p == '\0') return nullptr;
    }
}

char* PortStrRChr(const char* text, int16_t character) {
    const unsigned char wanted = static_cast<unsigned char>(character & 0xFF);
    const char* last = nullptr;
    for (const char* p = text; *p != '\0'; ++p) {
        if (static_cast<unsigned char>(*p) == wanted) last = p;
    }
    return const_cast<char*>(last);
}

// The C library's strcmp compares as unsigned bytes too, and fast.
int16_t PortStrCmp(const char* a, const char* b) {
    return Sign(strcmp(a, b));
}

int16_t PortStrICmp(const char* a, const char* b) {
    return CompareBytes(a, b, FoldUpper);
}

// Digits are produced from the least significant one, so a buffer that is too
// small loses the most significant digits and then the sign.
void PortItoa(int32_t value, char* buffer, int32_t size) {
    if (size < 1) return;
    if (size < 2) {  // no room for even one digit
        buffer[0] = '\0';
        return;
    }
    uint32_t rest = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    int32_t emitted = 0;
    do {
        buffer[emitted++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest > 0 && emitted < size - 1);
    if (value < 0 && emitted < size - 1) buffer[emitted++] = '-';
    buffer[emitted] = '\0';
    for (int32_t low = 0, high = emitted - 1; low < high; ++low, --high) {
        char swapped = buffer[low];
        buffer[low] = buffer[high];
        buffer[high] = swapped;
    }
}

// Wraps like 32-bit arithmetic: the digits are summed unsigned and the result
// is taken modulo 2^32.
int32_t PortAtoi(const char* text) {
    const char* p = text;
    bool negative = *p == '-';
    if (negative) ++p;
    uint32_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) value = value * 10u + static_cast<uint32_t>(*p - '0');
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}
