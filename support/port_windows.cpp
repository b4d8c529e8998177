// The portability layer's host side for Windows: streams opened and synced,
// file status, update locks and atomic file replacement.
//
// Names are 8-bit texts in the system's code page. Each one reaches the
// system as an absolute wide name with the \\?\ prefix, so that names longer
// than the classic 260-character limit work and both '/' and '\' separate
// folders. Every stream is opened in binary mode (only the text read mode
// "r" translates line ends) and shares reading, writing and deletion with
// other processes.
//
// A saved file is never rewritten in place: the new contents go to a
// temporary file in the same folder, which is flushed to disk and then moved
// over the old file, so that a failed or interrupted save leaves the previous
// file whole. A file that some process holds open cannot be replaced, so the
// update lock is not taken on the lexicon file itself but on a companion file
// beside it, the lexicon's name with ".lock" added, which exists only while
// someone holds or waits for the lock.
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <wchar.h>
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <system_error>

#include "support/alloc.h"
#include "support/port.h"
#include "support/result.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Room for a wide name: any name of up to KODA_MAX_FILE_NAME bytes, made
// absolute against a current folder of up to a few thousand characters.
constexpr int kWideNameChars = 4200;
constexpr int kTempNameAttempts = 100;
constexpr int kMaxHeldLocks = 64;
// A file that a reader holds open for a moment cannot be replaced until the
// reader closes it: the move is tried again for about a second.
constexpr int kMoveAttempts = 50;
constexpr DWORD kMoveRetryMilliseconds = 20;
// 100-nanosecond ticks from 1601-01-01, the system's epoch, to 1970-01-01.
constexpr int64_t kEpochTicks = 116444736000000000LL;
constexpr int64_t kTicksPerSecond = 10000000LL;
// The attributes that a replacement takes over from the file it replaces.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// A name in the form the system's wide functions take.
struct WideName {
    wchar_t text[kWideNameChars];
};

// The update locks held: the companion file's handle and its name (heap), so
// that the companion can be removed when the lock goes. A token is an index.
// The table is shared by every thread, so it is read and written only under
// heldLocksMutex; a slot whose name is set but whose handle is not is taken
// by a lock that is being waited for.
struct HeldLock {
    HANDLE handle;
    wchar_t* name;
};
std::mutex heldLocksMutex;
HeldLock heldLocks[kMaxHeldLocks];
bool heldLocksReady = false;
// Numbers the temporary files of this process's replacements.
std::atomic<unsigned> replacementCounter{0};
// Numbers this process's unique files and folders.
std::atomic<unsigned> uniqueCounter{0};

bool AppendWide(WideName* name, size_t* length, const wchar_t* text) {
    size_t extra = wcslen(text);
    if (*length + extra + 1 > static_cast<size_t>(kWideNameChars)) return false;
    memcpy(name->text + *length, text, (extra + 1) * sizeof(wchar_t));
    *length += extra;
    return true;
}

// The absolute long form of an 8-bit name ("\\?\C:\..." or
// "\\?\UNC\server\..."); a name already in a device or long form is taken as
// it is.
bool ToWideName(const char* name, WideName* wide) {
    if (name == nullptr || name[0] == '\0') return false;
    WideName given;
    if (MultiByteToWideChar(CP_ACP, 0, name, -1, given.text, kWideNameChars) <= 0) return false;
    size_t length = 0;
    wide->text[0] = L'\0';
    if (wcsncmp(given.text, L"\\\\?\\", 4) == 0 || wcsncmp(given.text, L"\\\\.\\", 4) == 0) {
        return AppendWide(wide, &length, given.text);
    }
    WideName full;
    DWORD fullLength = GetFullPathNameW(given.text, kWideNameChars, full.text, nullptr);
    if (fullLength == 0 || fullLength >= static_cast<DWORD>(kWideNameChars)) return false;
    if (wcsncmp(full.text, L"\\\\.\\", 4) == 0 || wcsncmp(full.text, L"\\\\?\\", 4) == 0) {
        return AppendWide(wide, &length, full.text);  // a device such as NUL
    }
    if (full.text[0] == L'\\' && full.text[1] == L'\\') {
        return AppendWide(wide, &length, L"\\\\?\\UNC\\") &&
               AppendWide(wide, &length, full.text + 2);
    }
    return AppendWide(wide, &length, L"\\\\?\\") && AppendWide(wide, &length, full.text);
}

HANDLE HandleOf(FILE* stream) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

// Wraps an open handle in a stream; on failure closes the handle.
FILE* StreamOnHandle(HANDLE handle, int flags, const char* mode) {
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
    if (fd < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    FILE* stream = _fdopen(fd, mode);
    if (stream == nullptr) _close(fd);  // closes the handle as well
    return stream;
}

PortFile* NewCell() {
    PortFile* fid = static_cast<PortFile*>(KodaMalloc(sizeof(PortFile)));
    if (fid != nullptr) {
        fid->stream = nullptr;
        fid->stoppedAtNul = 0;
    }
    return fid;
}

// Wraps a handle open for writing in a file cell; on failure closes it.
PortFile* WrapWriteHandle(PortFile* cell, HANDLE handle) {
    cell->stream = StreamOnHandle(handle, _O_BINARY, "wb");
    if (cell->stream == nullptr) {
        KodaFree(cell);
        return nullptr;
    }
    return cell;
}

void ClearStamp(PortFileStamp* stamp) {
    memset(stamp, 0, sizeof *stamp);
}

int64_t FloorDivide(int64_t value, int64_t divisor) {
    int64_t quotient = value / divisor;
    return (value % divisor < 0) ? quotient - 1 : quotient;
}

// The volume serial number and file index identify the file, whichever name
// or handle it was reached by.
void StampOfHandle(HANDLE handle, PortFileStamp* stamp) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) {
        ClearStamp(stamp);
        return;
    }
    int64_t ticks =
        static_cast<int64_t>((static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                             info.ftLastWriteTime.dwLowDateTime) -
        kEpochTicks;
    int64_t seconds = FloorDivide(ticks, kTicksPerSecond);
    stamp->mtimeSeconds = seconds;
    stamp->mtimeNanoseconds = (ticks - seconds * kTicksPerSecond) * 100;
    stamp->size =
        static_cast<int64_t>((static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    stamp->device = info.dwVolumeSerialNumber;
    stamp->inode = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    stamp->exists = 1;
}

// A handle that reads only the status of a file or folder.
HANDLE OpenForStatus(const WideName& name) {
    return CreateFileW(name.text, FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

void StampOfName(const char* fileName, PortFileStamp* stamp) {
    ClearStamp(stamp);
    WideName name;
    if (!ToWideName(fileName, &name)) return;
    HANDLE handle = OpenForStatus(name);
    if (handle == INVALID_HANDLE_VALUE) return;
    StampOfHandle(handle, stamp);
    CloseHandle(handle);
}

DWORD AttributesOf(const char* fileName) {
    WideName name;
    if (!ToWideName(fileName, &name)) return INVALID_FILE_ATTRIBUTES;
    return GetFileAttributesW(name.text);
}

// Reserves a free slot of the lock table for a lock on the companion `name`
// (heap, owned by the slot from now on); -1 when every slot is taken.
int ReserveLockSlot(wchar_t* name) {
    std::lock_guard<std::mutex> guard(heldLocksMutex);
    if (!heldLocksReady) {
        for (HeldLock& lock : heldLocks) lock = HeldLock{INVALID_HANDLE_VALUE, nullptr};
        heldLocksReady = true;
    }
    for (int i = 0; i < kMaxHeldLocks; ++i) {
        if (heldLocks[i].handle == INVALID_HANDLE_VALUE && heldLocks[i].name == nullptr) {
            heldLocks[i].name = name;
            return i;
        }
    }
    return -1;
}

// Fills a reserved slot with the locked handle, or frees it again.
void FillLockSlot(int slot, HANDLE handle) {
    std::lock_guard<std::mutex> guard(heldLocksMutex);
    if (handle == INVALID_HANDLE_VALUE) {
        KodaFree(heldLocks[slot].name);
        heldLocks[slot].name = nullptr;
        return;
    }
    heldLocks[slot].handle = handle;
}

wchar_t* CopyWide(const wchar_t* text) {
    size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    wchar_t* copy = static_cast<wchar_t*>(KodaMalloc(bytes));
    if (copy != nullptr) memcpy(copy, text, bytes);
    return copy;
}

// Opens (creating it when needed) the companion file of `fileName` and waits
// for its exclusive lock, trying again and again within the bounded wait;
// the companion stays open meanwhile. It is shared for reading and writing
// but not for deletion, so that its holder's removal of it fails while
// anyone else has it open. 0 with the locked handle in *locked,
// PORT_LOCK_TIMED_OUT, or -1.
int16_t AcquireUpdateLock(const WideName& companion, HANDLE* locked) {
    HANDLE handle = CreateFileW(companion.text, GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return -1;
    PortLockWaiter waiter;
    PortLockWaitBegin(&waiter);
    for (;;) {
        OVERLAPPED whole = {};
        if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                       &whole)) {
            *locked = handle;
            return 0;
        }
        bool busy = GetLastError() == ERROR_LOCK_VIOLATION;
        if (!busy || PortLockWaitMore(&waiter) == 0) {
            CloseHandle(handle);
            return busy ? PORT_LOCK_TIMED_OUT : -1;
        }
    }
}

// Whether the process with this id runs, or may run: one that cannot be
// asked about is taken to be there.
bool ProcessRuns(DWORD id) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (process == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    bool runs = !GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
    CloseHandle(process);
    return runs;
}

bool CompanionName(const char* fileName, WideName* companion) {
    if (!ToWideName(fileName, companion)) return false;
    size_t length = wcslen(companion->text);
    return AppendWide(companion, &length, L".lock");
}

// A name beside `target` that no file has yet, created exclusively for
// writing; the handle, or INVALID_HANDLE_VALUE.
HANDLE CreateTemporary(const char* target, char* tempName, int32_t tempNameSize) {
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        int written = snprintf(tempName, static_cast<size_t>(tempNameSize), "%s.%lu-%u.tmp", target,
                               static_cast<unsigned long>(GetCurrentProcessId()),
                               replacementCounter.fetch_add(1));
        WideName name;
        if (written < 0 || written >= tempNameSize || !ToWideName(tempName, &name)) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return INVALID_HANDLE_VALUE;
        }
        HANDLE handle = CreateFileW(name.text, GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) return handle;
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    return INVALID_HANDLE_VALUE;
}

// Moves `from` over `to`, writing the move through to disk. A read-only
// file is never replaced.
bool MoveOver(const WideName& from, const WideName& to) {
    DWORD attributes = GetFileAttributesW(to.text);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
            SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
        SetFileAttributesW(from.text, (attributes & kKeptAttributes) | FILE_ATTRIBUTE_NORMAL);
    }
    for (int attempt = 0; attempt < kMoveAttempts; ++attempt) {
        if (MoveFileExW(from.text, to.text, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return true;
        }
        DWORD error = GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) return false;
        Sleep(kMoveRetryMilliseconds);
    }
    return false;
}

// Writes `prefix` and a new unique ending into `name`, and its wide form
// into `wide`; false when it does not fit.
bool NextUniqueName(const char* prefix, char* name, int32_t size, WideName* wide) {
    if (prefix == nullptr || name == nullptr || size < 1) return false;
    int written =
        snprintf(name, static_cast<size_t>(size), "%s%lu-%u", prefix,
                 static_cast<unsigned long>(GetCurrentProcessId()), uniqueCounter.fetch_add(1));
    if (written >= 0 && written < size && ToWideName(name, wide)) return true;
    name[0] = '\0';
    return false;
}

bool NameTaken(DWORD error) {
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

void RemoveByName(const char* fileName) {
    WideName name;
    if (ToWideName(fileName, &name)) DeleteFileW(name.text);
}

}  // namespace

FILE* PortOpenStream(const char* fileName, const char* mode) {
    if (fileName == nullptr || mode == nullptr) return nullptr;
    WideName name;
    if (!ToWideName(fileName, &name)) return nullptr;
    bool update = strchr(mode, '+') != nullptr;
    int flags = strchr(mode, 'b') != nullptr ? _O_BINARY : _O_TEXT;
    DWORD access = 0;
    DWORD disposition = 0;
    switch (mode[0]) {
        case 'r':
            access = GENERIC_READ | (update ? GENERIC_WRITE : 0);
            disposition = OPEN_EXISTING;
            if (!update) flags |= _O_RDONLY;
            break;
        case 'w':
            access = GENERIC_WRITE | (update ? GENERIC_READ : 0);
            disposition = CREATE_ALWAYS;
            break;
        case 'a':
            access = GENERIC_WRITE | (update ? GENERIC_READ : 0);
            disposition = OPEN_ALWAYS;
            flags |= _O_APPEND;
            break;
        default:
            return nullptr;
    }
    HANDLE handle = CreateFileW(name.text, access, kShareAll, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    return StreamOnHandle(handle, flags, mode);
}

int16_t PortSyncStream(FILE* stream) {
    return FlushFileBuffers(HandleOf(stream)) ? 0 : -1;
}

void PortLocalTime(struct tm* local) {
    time_t now = time(nullptr);
    if (localtime_s(local, &now) != 0) memset(local, 0, sizeof *local);
}

int32_t PortFileTime(const char* fileName) {
    PortFileStamp stamp;
    StampOfName(fileName, &stamp);
    return stamp.exists != 0 ? static_cast<int32_t>(stamp.mtimeSeconds) : 0;
}

void PortGetFileStamp(const char* fileName, PortFileStamp* stamp) {
    StampOfName(fileName, stamp);
}

void PortGetOpenFileStamp(PortFile* fid, PortFileStamp* stamp) {
    if (!PORT_IS_VALID_FILE_ID(fid)) {
        ClearStamp(stamp);
        return;
    }
    StampOfHandle(HandleOf(fid->stream), stamp);
}

int16_t PortIsDirectory(const char* fileName) {
    DWORD attributes = AttributesOf(fileName);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
               ? 1
               : 0;
}

int16_t PortLockFile(const char* fileName) {
    if (fileName == nullptr) return -1;
    WideName companion;
    if (!CompanionName(fileName, &companion)) return -1;
    wchar_t* name = CopyWide(companion.text);
    if (name == nullptr) return -1;
    int slot = ReserveLockSlot(name);
    if (slot < 0) {
        KodaFree(name);
        return -1;
    }
    HANDLE handle = INVALID_HANDLE_VALUE;
    int16_t result = AcquireUpdateLock(companion, &handle);
    FillLockSlot(slot, result == 0 ? handle : INVALID_HANDLE_VALUE);
    return result == 0 ? static_cast<int16_t>(slot) : result;
}

void PortUnlockFile(int16_t token) {
    std::lock_guard<std::mutex> guard(heldLocksMutex);
    if (!heldLocksReady || token < 0 || token >= kMaxHeldLocks) return;
    HeldLock& lock = heldLocks[token];
    if (lock.handle == INVALID_HANDLE_VALUE) return;
    OVERLAPPED whole = {};
    UnlockFileEx(lock.handle, 0, 1, 0, &whole);
    CloseHandle(lock.handle);
    // Fails, and so keeps the companion, while another process waits on it.
    DeleteFileW(lock.name);
    KodaFree(lock.name);
    lock = HeldLock{INVALID_HANDLE_VALUE, nullptr};
}

int16_t PortIsPathSeparator(char character) {
    return character == '/' || character == '\\' || character == ':' ? 1 : 0;
}

int16_t PortBeginReplacement(PortReplacement* replacement, const char* target, int16_t links) {
    replacement->file = nullptr;
    replacement->tempName[0] = '\0';
    replacement->replaced[0] = '\0';
    replacement->refusedLink[0] = '\0';
    replacement->error = ERROR_INVALID_PARAMETER;
    replacement->links = links;  // the name given is replaced either way
    if (target == nullptr) return -1;
    replacement->error = ERROR_FILENAME_EXCED_RANGE;
    if (strlen(target) >= sizeof replacement->replaced) return -1;
    memcpy(replacement->replaced, target, strlen(target) + 1);
    replacement->error = ERROR_WRITE_FAULT;
    if (PortIoFault(PORT_IO_OPEN)) return -1;
    replacement->error = ERROR_ACCESS_DENIED;
    if (PortIsDirectory(target) == 1) return -1;
    PortFile* cell = NewCell();
    replacement->error = ERROR_NOT_ENOUGH_MEMORY;
    if (cell == nullptr) return -1;
    char* tempName = replacement->tempName;
    HANDLE handle = CreateTemporary(target, tempName, sizeof replacement->tempName);
    if (handle == INVALID_HANDLE_VALUE) {
        replacement->error = static_cast<int32_t>(GetLastError());
        tempName[0] = '\0';
        KodaFree(cell);
        return -1;
    }
    replacement->file = WrapWriteHandle(cell, handle);
    if (replacement->file == nullptr) {
        replacement->error = ERROR_NOT_ENOUGH_MEMORY;
        RemoveByName(tempName);
        tempName[0] = '\0';
        return -1;
    }
    replacement->error = 0;
    return 0;
}

int16_t PortRenameReplacement(PortReplacement* replacement, const char* target) {
    const char* tempName = replacement->tempName;
    int32_t* error = &replacement->error;
    WideName from;
    WideName to;
    DWORD reason = ERROR_FILENAME_EXCED_RANGE;
    if (ToWideName(tempName, &from) && ToWideName(target, &to)) {
        reason = ERROR_WRITE_FAULT;
        if (PortIoFault(PORT_IO_RENAME) == 0) {
            if (MoveOver(from, to)) return 0;
            reason = GetLastError();
        }
    }
    *error = static_cast<int32_t>(reason);
    RemoveByName(tempName);
    return -1;
}

void PortErrorText(int32_t error, char* text, int32_t size) {
    if (text == nullptr || size < 1) return;
    text[0] = '\0';
    try {
        std::string message = std::system_category().message(error);
        snprintf(text, static_cast<size_t>(size), "%s", message.c_str());
    } catch (...) {
        // Without memory for the message the text stays empty.
    }
}

int32_t PortRemoveDeadReplacements(const char* target) {
    if (target == nullptr) return 0;
    // The temporary files are named after the target as it was given; its
    // folder part, separator included, leads to them.
    size_t baseStart = 0;
    for (size_t i = 0; target[i] != '\0'; ++i) {
        if (PortIsPathSeparator(target[i]) == 1) baseStart = i + 1;
    }
    const char* base = target + baseStart;
    char pattern[PORT_TEMP_NAME_BUFFER];
    int written = snprintf(pattern, sizeof pattern, "%s.*.tmp", target);
    WideName widePattern;
    if (written < 0 || static_cast<size_t>(written) >= sizeof pattern ||
        !ToWideName(pattern, &widePattern)) {
        return 0;
    }
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(widePattern.text, &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int32_t removed = 0;
    do {
        char name[MAX_PATH * 2];
        if (WideCharToMultiByte(CP_ACP, 0, found.cFileName, -1, name, sizeof name, nullptr,
                                nullptr) <= 0) {
            continue;
        }
        int64_t owner = PortReplacementOwner(name, base);
        if (owner <= 0 || owner > MAXDWORD || static_cast<DWORD>(owner) == GetCurrentProcessId() ||
            ProcessRuns(static_cast<DWORD>(owner))) {
            continue;
        }
        char path[PORT_TEMP_NAME_BUFFER];
        written = snprintf(path, sizeof path, "%.*s%s", static_cast<int>(baseStart), target, name);
        if (written < 0 || static_cast<size_t>(written) >= sizeof path) continue;
        if (PortRemove(path) == 0) ++removed;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return removed;
}

int16_t PortIsReadOnly(const char* fileName) {
    DWORD attributes = AttributesOf(fileName);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 1
                                                                                                : 0;
}

PortFile* PortCreateExclusive(const char* fileName, int16_t* existed) {
    if (existed != nullptr) *existed = 0;
    WideName name;
    if (fileName == nullptr || !ToWideName(fileName, &name)) return nullptr;
    if (PortIoFault(PORT_IO_OPEN)) return nullptr;
    PortFile* cell = NewCell();
    if (cell == nullptr) return nullptr;
    HANDLE handle = CreateFileW(name.text, GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if ((error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) && existed != nullptr) {
            *existed = 1;
        }
        KodaFree(cell);
        return nullptr;
    }
    return WrapWriteHandle(cell, handle);
}

int16_t PortRemove(const char* fileName) {
    WideName name;
    if (fileName == nullptr || !ToWideName(fileName, &name)) return -1;
    return DeleteFileW(name.text) ? 0 : -1;
}

int16_t PortCreateUniqueFile(const char* prefix, char* name, int32_t size, int32_t* error) {
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        WideName wide;
        if (!NextUniqueName(prefix, name, size, &wide)) {
            *error = ERROR_FILENAME_EXCED_RANGE;
            return -1;
        }
        HANDLE handle = CreateFileW(wide.text, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
            return 0;
        }
        *error = static_cast<int32_t>(GetLastError());
        if (!NameTaken(static_cast<DWORD>(*error))) break;
    }
    name[0] = '\0';
    return -1;
}

int16_t PortCreateUniqueFolder(const char* prefix, char* name, int32_t size, int32_t* error) {
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        WideName wide;
        if (!NextUniqueName(prefix, name, size, &wide)) {
            *error = ERROR_FILENAME_EXCED_RANGE;
            return -1;
        }
        if (CreateDirectoryW(wide.text, nullptr)) return 0;
        *error = static_cast<int32_t>(GetLastError());
        if (!NameTaken(static_cast<DWORD>(*error))) break;
    }
    name[0] = '\0';
    return -1;
}
