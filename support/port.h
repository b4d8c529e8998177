// The portability layer: files opened by mode code, read and written as
// bytes or as CR LF lines, file status, update locks and bounded strings.
#ifndef ORTH_SUPPORT_PORT_H
#define ORTH_SUPPORT_PORT_H

#include <stdint.h>
#include <stdio.h>
#include <type_traits>

// A handle to an open file: a small heap cell holding the runtime's stream.
struct PortFile {
    FILE* stream;
};

#define PORT_IS_VALID_FILE_ID(fid) \
    ((fid) != nullptr && (fid)->stream != nullptr && (fid)->stream != reinterpret_cast<FILE*>(~uintptr_t{0}))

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

extern "C" {
// Files.
PortFile* PortOpen(const char* fileName, int16_t mode);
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
// line's length, or -1 when the input ended before any byte was stored.
int16_t PortReadLine(PortFile* fid, char* buffer, int16_t size);
// Writes the text and CR LF: the bytes written, or -1 when one could not be.
int16_t PortWriteLine(PortFile* fid, const char* text);
// Flushes the stream and the file's data to disk; 0 or -1.
int16_t PortFlush(PortFile* fid);

// File status and names.
int32_t PortFileTime(const char* fileName);
// Fills `stamp` (exists 0 when the file cannot be examined). A symbolic link
// is followed to the file it names.
void PortGetFileStamp(const char* fileName, PortFileStamp* stamp);
// The stamp of the file behind an open handle: the state of exactly the file
// that is being read, whatever the name leads to meanwhile.
void PortGetOpenFileStamp(PortFile* fid, PortFileStamp* stamp);
// 1 when the two stamps describe the same state of the file.
int16_t PortSameFileStamp(const PortFileStamp* a, const PortFileStamp* b);
// 1 when the name is a folder.
int16_t PortIsDirectory(const char* fileName);
// Takes the exclusive update lock of a file (its folder's while the file does
// not exist), waiting while another process holds it. The token is a small
// index, or negative when the lock cannot be taken.
int16_t PortLockFile(const char* fileName);
void PortUnlockFile(int16_t token);
// Writes the backup name of `source` into `destination` (516 bytes): the
// extension of the last path component, or nothing, becomes ".bak".
void PortMakeBackupName(const char* source, char* destination);
// Room for the name of a replacement's temporary file.
#define PORT_TEMP_NAME_BUFFER 4160
// Opens a new temporary file beside the file that `target` leads to (through
// symbolic links), for an atomic replacement; its name goes into tempName
// (PORT_TEMP_NAME_BUFFER bytes). It has the target's permission bits. Null
// when the temporary file cannot be made, or `target` is a folder.
PortFile* PortOpenReplacement(const char* target, char* tempName, int32_t tempNameSize);
// Flushes `fid` to disk and closes it, then renames tempName over the file
// that target leads to, and fills `written` (may be null) with the stamp the
// file now has. With commit 0 the temporary file is removed instead (result
// 0). 0, or -1 when anything failed: the temporary file is then gone and
// the old file untouched.
int16_t PortFinishReplacement(PortFile* fid, const char* tempName, const char* target,
                              int16_t commit, PortFileStamp* written);
// Creates fileName exclusively (fails when it exists): a handle open for
// writing, or null. *existed is set to 1 when the file was already there.
PortFile* PortCreateExclusive(const char* fileName, int16_t* existed);
int16_t PortRemove(const char* fileName);

// Bounded strings. A size is the destination's capacity including the NUL.
int32_t PortStrLen(const char* text);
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
}

#endif
