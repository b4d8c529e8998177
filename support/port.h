// The portability layer: files opened by mode code, read and written as
// bytes or as CR LF lines, file status, update locks and bounded strings.
//
// One interface, two implementations: support/port.cpp holds what every host
// shares (streams once open, lines, backup names, stamps compared,
// replacements once begun, bounded strings); the host's own file,
// support/port_posix.cpp or support/port_windows.cpp (the build picks one),
// holds everything that asks the operating system: opening and syncing
// streams, file status, update locks, beginning and renaming an atomic
// replacement, unique files and folders, creation and removal, error texts,
// path separators and the local time. A function marked [host] below lives
// in the host's file.
#ifndef ORTH_SUPPORT_PORT_H
#define ORTH_SUPPORT_PORT_H

#include <stdint.h>
#include <stdio.h>
#include <time.h>

#include <type_traits>

// A handle to an open file: a small heap cell holding the runtime's stream.
struct PortFile {
    FILE* stream;
    int32_t stoppedAtNul;  // a line read met a NUL byte and ended the input there
};

#define PORT_IS_VALID_FILE_ID(fid)                   \
    ((fid) != nullptr && (fid)->stream != nullptr && \
     (fid)->stream != reinterpret_cast<FILE*>(~uintptr_t{0}))

// Open mode codes.
#define PORT_MODE_READ 0        // "rb"
#define PORT_MODE_WRITE 1       // "wb"
#define PORT_MODE_READ_WRITE 2  // "w+b"
#define PORT_MODE_EXISTS 3      // "rb"
#define PORT_MODE_CREATE 4      // "wb"

// What identifies the state of a file on disk: a change of any field means
// that someone else has written (or replaced) the file.
struct PortFileStamp {
    int64_t mtimeSeconds;
    int64_t mtimeNanoseconds;
    int64_t size;
    uint64_t device;
    uint64_t inode;
    int32_t exists;  // 0 when the file could not be examined
};
static_assert(std::is_trivially_copyable_v<PortFileStamp>);

// Test hook: I/O fault injection, in the manner of the allocation hook
// (support/alloc.h). PortIoFailAfter(n, sticky, operations) makes the
// operation of the given kinds (PORT_IO_ bits) after the next n fail (n = 0:
// the very next one), and every later one too when `sticky` is non-zero; a
// negative n turns injection off. A failed operation fails as the host's
// would: an open gives no file, a read or write moves no byte, a seek, flush
// or rename reports failure, and a close releases the file but reports
// failure. PortIoReached counts the operations of the armed kinds asked for
// since the last PortIoFailAfter, PortIoFailures those that were failed.
// PortIoFault is the question each operation asks: 1 when it is to fail.
#define PORT_IO_OPEN 0x01u
#define PORT_IO_READ 0x02u
#define PORT_IO_WRITE 0x04u
#define PORT_IO_SEEK 0x08u
#define PORT_IO_FLUSH 0x10u
#define PORT_IO_CLOSE 0x20u
#define PORT_IO_RENAME 0x40u
#define PORT_IO_ALL 0x7Fu
void PortIoFailAfter(long n, int sticky, uint32_t operations);
long PortIoReached(void);
long PortIoFailures(void);
int16_t PortIoFault(uint32_t operation);

// Files.
PortFile* PortOpen(const char* fileName, int16_t mode);
// [host] Opens a byte stream on a named file; `mode` is one of "rb", "wb",
// "w+b", "ab" (binary, every byte kept as it is) or "r" (read as text).
// Null when the file cannot be opened.
FILE* PortOpenStream(const char* fileName, const char* mode);
// [host] Writes what the operating system holds of a flushed stream to disk;
// 0 or -1.
int16_t PortSyncStream(FILE* stream);
// Closes the stream and frees the handle: 0, or -1 when the close failed
// (for a written file: its buffered bytes may not all have reached it).
int16_t PortClose(PortFile* fid);
int32_t PortRead(PortFile* fid, void* buffer, int32_t count);
int32_t PortWrite(PortFile* fid, const void* buffer, int32_t count);
int16_t PortSeek(PortFile* fid, int32_t offset, int16_t origin);
int32_t PortTell(PortFile* fid);
int16_t PortGetc(PortFile* fid);
int16_t PortPutc(PortFile* fid, int16_t character);
// Reads one line without its line end (LF, or CR LF) into `buffer`; a lone CR
// stays in the line. A line longer than size - 1 bytes comes in pieces of
// size - 1 bytes. A NUL byte ends the input as the end of the file does. The
// line's length, -1 when the input ended before any byte was stored, or
// KODA_ERR_READ (-22) when reading failed: the file was not read to its end.
int16_t PortReadLine(PortFile* fid, char* buffer, int16_t size);
// 1 when a line read ended the input at a NUL byte rather than at the end of
// the file, else 0: a reader that must not lose what follows can tell them
// apart.
int16_t PortStoppedAtNul(const PortFile* fid);
// Writes the text and CR LF: the bytes written, or -1 when one could not be.
int16_t PortWriteLine(PortFile* fid, const char* text);
// Flushes the stream and the file's data to disk; 0 or -1.
int16_t PortFlush(PortFile* fid);

// File status and names.
// [host]
int32_t PortFileTime(const char* fileName);
// [host] Fills `stamp` (exists 0 when the file cannot be examined). A symbolic link
// is followed to the file it names. A stamp taken by name equals one taken by
// handle (PortGetOpenFileStamp) for the same state of the same file.
void PortGetFileStamp(const char* fileName, PortFileStamp* stamp);
// [host] The stamp of the file behind an open handle: the state of exactly the file
// that is being read, whatever the name leads to meanwhile.
void PortGetOpenFileStamp(PortFile* fid, PortFileStamp* stamp);
// 1 when the two stamps describe the same state of the file.
int16_t PortSameFileStamp(const PortFileStamp* a, const PortFileStamp* b);
// [host] 1 when the name is a folder.
int16_t PortIsDirectory(const char* fileName);
// [host] Takes the exclusive update lock of a file, whether or not the file
// exists yet, waiting while another process (or another thread's handle)
// holds it, for PortLockWait() milliseconds at most; replacing the file
// (PortFinishReplacement) works while the lock is held, and a waiter whose
// file was replaced meanwhile goes on to wait for the new one. POSIX locks
// the file itself (its folder while it does not exist); Windows a companion
// file beside it. The token is a small index; PORT_LOCK_TIMED_OUT when the
// wait ran out, another negative value when the lock cannot be taken.
int16_t PortLockFile(const char* fileName);
// [host]
void PortUnlockFile(int16_t token);
// How long PortLockFile waits for a lock that is held elsewhere.
#define PORT_LOCK_WAIT_MS 10000
#define PORT_LOCK_TIMED_OUT (-2)
int32_t PortLockWait(void);
// For tests: sets the wait in milliseconds (PORT_LOCK_WAIT_MS restores it).
void PortSetLockWait(int32_t milliseconds);
// One bounded wait: PortLockWaitBegin starts it, and each PortLockWaitMore
// pauses a little (longer each time) and returns 1, or returns 0 at once
// when the wait is over.
struct PortLockWaiter {
    int64_t deadline;  // microseconds on the steady clock
    int64_t pause;     // microseconds
};
void PortLockWaitBegin(PortLockWaiter* waiter);
int16_t PortLockWaitMore(PortLockWaiter* waiter);
// [host] 1 when the character separates the components of a path.
int16_t PortIsPathSeparator(char character);
// Writes the backup name of `source` into `destination`
// (KODA_FILE_NAME_BUFFER bytes): the extension of the last path component,
// or nothing, becomes ".bak".
void PortMakeBackupName(const char* source, char* destination);
// Room for the name of a replacement's temporary file.
#define PORT_TEMP_NAME_BUFFER 4160

// Replacing a file in one step. The new contents go to a temporary file
// "<file>.<process>-<n>.tmp" beside the file that the target leads to
// (through symbolic links on POSIX), made with that file's permission bits
// and, where allowed, its owner (on Windows: its attributes, once it
// replaces it). Once written and on disk, the temporary file takes the
// file's name in one rename, so that a failed or interrupted replacement
// leaves the old file whole. Begin, then write `file`, then commit or
// abandon; every failure leaves no temporary file behind.
//
// A target that is a symbolic link (POSIX; Windows replaces the name it is
// given): with PORT_LINKS_FOLLOW the file at the end of the chain is
// replaced, and made when it is not there; with PORT_LINKS_FOLLOW_TO_FILE
// only when the chain ends at a file, and otherwise the link itself is;
// with PORT_LINKS_NONE the name itself is always replaced, a link there
// included (a backup: never written through whatever the name leads to).
//
// A link is followed only where a link planted by someone else cannot lead
// the save astray: not in a folder that others may write (group or world
// writable, sticky or not) when the link belongs neither to this process's
// user nor to the folder's owner. Such a link refuses the replacement
// (EACCES, refusedLink names it), whatever the host's own setting. The
// host's own resolution of the target must then reach the same file (its
// own protection of links applies too); a chain that keeps changing fails
// with EAGAIN.
#define PORT_LINKS_FOLLOW 0
#define PORT_LINKS_FOLLOW_TO_FILE 1
#define PORT_LINKS_NONE 2
struct PortReplacement {
    PortFile* file;                        // open for writing; null once closed
    char tempName[PORT_TEMP_NAME_BUFFER];  // empty when there is no temporary file
    // The name the temporary file takes: the target, or the end of its
    // chain of links.
    char replaced[PORT_TEMP_NAME_BUFFER];
    // The link that the rule above refused to follow; empty when none was.
    char refusedLink[PORT_TEMP_NAME_BUFFER];
    // The host's error number (errno, or the Windows system error code) of
    // the step that failed; 0 when that step gave none (a write or flush).
    int32_t error;
    int16_t links;  // PORT_LINKS_
};
// [host] Starts replacing `target`, treating links as `links` says: 0, or -1
// (nothing made) when the temporary file cannot be made or `target` is a
// folder.
int16_t PortBeginReplacement(PortReplacement* replacement, const char* target, int16_t links);
// Flushes the temporary file to disk and closes it, and fills `written` (may
// be null) with the stamp it has: 0, or -1 when a byte may not have reached
// it. The temporary file stays until committed or abandoned.
int16_t PortCloseReplacementFile(PortReplacement* replacement, PortFileStamp* written);
// Closes the temporary file when still open, then moves it over the file that
// target leads to (a read-only file is never replaced on Windows), and fills
// `written` (may be null) with the stamp the file now has. 0, or -1 when
// anything failed: the temporary file is then gone and the old file untouched.
int16_t PortCommitReplacement(PortReplacement* replacement, const char* target,
                              PortFileStamp* written);
// Closes and removes the temporary file; the target stays as it was.
void PortAbandonReplacement(PortReplacement* replacement);
// [host] Moves the closed temporary file over the file that target leads to
// (as the replacement's `links` say); on failure removes it and puts the
// host's error number in `error` (and a refused link in `refusedLink`). 0 or
// -1.
int16_t PortRenameReplacement(PortReplacement* replacement, const char* target);
// [host] The host's text for one of its error numbers, bounded by `size`.
void PortErrorText(int32_t error, char* text, int32_t size);
// Why the replacement failed, bounded by `size`: the refused link and the
// rule it breaks, or the host's text for its error number.
void PortReplacementReason(const PortReplacement* replacement, char* text, int32_t size);
// The same replacement, following links, with the temporary file's name in
// a buffer of the caller's: PortOpenReplacement begins it (null on failure,
// or when the name does not fit tempNameSize bytes), PortFinishReplacement
// commits it (commit 1) or abandons it (commit 0, result 0); an invalid
// `fid` only removes tempName (result -1).
PortFile* PortOpenReplacement(const char* target, char* tempName, int32_t tempNameSize);
int16_t PortFinishReplacement(PortFile* fid, const char* tempName, const char* target,
                              int16_t commit, PortFileStamp* written);
// The id of the process whose replacement of the file named `base` (no
// folder) made the temporary file `name` (no folder): the number in
// "<base>.<process>-<n>.tmp"; -1 for any other name.
int64_t PortReplacementOwner(const char* name, const char* base);
// [host] Removes the temporary files that replacements of the file `target`
// leads to left beside it in processes that have ended (killed while saving):
// the files named like this host's replacements of that file, with the id of
// a process that no longer runs. On POSIX only regular files of this
// process's user go (never a link, nor a file of another user's that merely
// bears such a name). The number of files removed.
int32_t PortRemoveDeadReplacements(const char* target);
// [host] 1 when the file exists and its owner may not write it (POSIX: the
// owner's write bit is clear; Windows: the read-only attribute), else 0.
int16_t PortIsReadOnly(const char* fileName);
// [host] Creates fileName exclusively (fails when it exists): a handle open for
// writing, or null. *existed is set to 1 when the file was already there.
PortFile* PortCreateExclusive(const char* fileName, int16_t* existed);
// [host] Creates a new empty file named `prefix` and a unique ending, readable
// only by its owner where the host has owners, and puts its name in `name`
// (`size` bytes): 0, or -1 with the host's error number in *error.
int16_t PortCreateUniqueFile(const char* prefix, char* name, int32_t size, int32_t* error);
// [host] The same for a new folder.
int16_t PortCreateUniqueFolder(const char* prefix, char* name, int32_t size, int32_t* error);
// [host]
int16_t PortRemove(const char* fileName);

// [host] The local calendar time now.
void PortLocalTime(struct tm* local);

// Bounded strings. A size is the destination's capacity including the NUL.
int32_t PortStrLen(const char* text);
// The length of a text held in a buffer of `size` bytes: at most `size`,
// never reading past the buffer.
int32_t PortStrNLen(const char* text, int32_t size);
void PortStrCopy(char* destination, int32_t size, const char* source);
void PortStrNCopy(char* destination, int32_t size, const char* source, int32_t n);
void PortStrCat(char* destination, int32_t size, const char* source);
void PortStrAppendChar(char* text, int32_t size, int16_t character);
char* PortStrDup(const char* text);
char* PortStrChr(const char* text, int16_t character);
char* PortStrRChr(const char* text, int16_t character);
int16_t PortStrCmp(const char* a, const char* b);
int16_t PortStrICmp(const char* a, const char* b);
void PortItoa(int32_t value, char* buffer, int32_t size);
int32_t PortAtoi(const char* text);

#endif
