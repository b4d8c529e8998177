// The portability layer's host side for POSIX systems: streams opened and
// synced, file status, update locks and atomic file replacement.
//
// A lexicon file is never rewritten in place: the new contents go to a
// temporary file in the same folder, which is flushed to disk and then
// renamed over the old file, so that a failed or interrupted save leaves the
// previous file whole. The update lock is an advisory lock on the file (or on
// its folder while the file does not exist) that other processes updating the
// same lexicon take as well.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "engine/koda.h"
#include "support/alloc.h"
#include "support/port.h"

namespace {

constexpr int kMaxLinkDepth = 40;
constexpr int kLockAttempts = 100;
constexpr int kTempNameAttempts = 100;
constexpr int kMaxHeldLocks = 64;

// The descriptors of the held update locks; a token is an index here.
int heldLocks[kMaxHeldLocks];
bool heldLocksReady = false;
unsigned replacementCounter = 0;

bool CopyBounded(char* destination, size_t size, const char* source) {
    size_t length = strlen(source);
    if (length + 1 > size) return false;
    memcpy(destination, source, length + 1);
    return true;
}

// The folder part of `path` ("." when it has none), as the lock and the
// replacement use it.
bool FolderOf(const char* path, char* folder, size_t size) {
    const char* slash = strrchr(path, '/');
    if (slash == nullptr) return CopyBounded(folder, size, ".");
    size_t length = slash == path ? 1 : static_cast<size_t>(slash - path);
    if (length + 1 > size) return false;
    memcpy(folder, path, length);
    folder[length] = '\0';
    return true;
}

// Follows a chain of symbolic links from `name` to the name of the file that
// a save must replace. A name that does not exist (or a dangling link's
// target) resolves to itself.
bool ResolveLinks(const char* name, char* resolved, size_t size) {
    if (!CopyBounded(resolved, size, name)) return false;
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat info;
        if (lstat(resolved, &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        char link[PATH_MAX];
        ssize_t length = readlink(resolved, link, sizeof link - 1);
        if (length < 0) return false;
        link[length] = '\0';
        if (link[0] == '/') {
            if (!CopyBounded(resolved, size, link)) return false;
            continue;
        }
        char folder[PATH_MAX];
        if (!FolderOf(resolved, folder, sizeof folder)) return false;
        int written = snprintf(resolved, size, "%s/%s", folder, link);
        if (written < 0 || static_cast<size_t>(written) >= size) return false;
    }
    return false;
}

void FillStamp(const struct stat& info, PortFileStamp* stamp) {
    stamp->mtimeSeconds = static_cast<int64_t>(info.st_mtim.tv_sec);
    stamp->mtimeNanoseconds = static_cast<int64_t>(info.st_mtim.tv_nsec);
    stamp->size = static_cast<int64_t>(info.st_size);
    stamp->device = static_cast<uint64_t>(info.st_dev);
    stamp->inode = static_cast<uint64_t>(info.st_ino);
    stamp->exists = 1;
}

void ClearStamp(PortFileStamp* stamp) {
    memset(stamp, 0, sizeof *stamp);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

PortFile* NewCell() {
    PortFile* fid = static_cast<PortFile*>(KodaMalloc(sizeof(PortFile)));
    if (fid != nullptr) fid->stream = nullptr;
    return fid;
}

// Wraps an open descriptor in a handle; on failure closes the descriptor.
PortFile* WrapDescriptor(PortFile* cell, int fd) {
    cell->stream = fdopen(fd, "wb");
    if (cell->stream == nullptr) {
        close(fd);
        KodaFree(cell);
        return nullptr;
    }
    return cell;
}

void PrepareLockTable() {
    if (heldLocksReady) return;
    for (int& fd : heldLocks) fd = -1;
    heldLocksReady = true;
}

int FreeLockSlot() {
    PrepareLockTable();
    for (int i = 0; i < kMaxHeldLocks; ++i) {
        if (heldLocks[i] < 0) return i;
    }
    return -1;
}

int OpenForLocking(const char* path) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) fd = open(path, O_WRONLY | O_CLOEXEC);
    return fd;
}

int LockExclusive(int fd) {
    int result;
    do {
        result = flock(fd, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    return result;
}

// Locks the file `name` names, or its folder while no such file exists, and
// returns the locked descriptor. A save replaces the file with a new one, so
// after the lock is granted the name must still lead to the locked file (or,
// for the folder, still lead nowhere); otherwise the lock is taken again.
int AcquireUpdateLock(const char* name) {
    char folder[PATH_MAX];
    if (!FolderOf(name, folder, sizeof folder)) return -1;
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        bool lockingFolder = false;
        int fd = OpenForLocking(name);
        if (fd < 0) {
            if (errno != ENOENT) return -1;
            lockingFolder = true;
            fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0) return -1;
        }
        if (LockExclusive(fd) != 0) {
            close(fd);
            return -1;
        }
        struct stat locked;
        struct stat current;
        bool found = stat(name, &current) == 0;
        if (lockingFolder && !found && errno == ENOENT) return fd;
        if (!lockingFolder && found && fstat(fd, &locked) == 0 && SameFile(locked, current)) {
            return fd;
        }
        close(fd);  // releases the lock too
    }
    return -1;
}

// A name beside `target` that no file has yet, created exclusively for
// writing with the default permissions; the descriptor, or -1.
int CreateTemporary(const char* target, char* tempName, int32_t tempNameSize) {
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        int written = snprintf(tempName, static_cast<size_t>(tempNameSize), "%s.%ld-%u.tmp", target,
                               static_cast<long>(getpid()), replacementCounter++);
        if (written < 0 || written >= tempNameSize) return -1;
        int fd = open(tempName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// The new file takes over the permission bits (and, where allowed, the owner)
// of the file it replaces.
void AdoptPermissions(int fd, const char* target) {
    struct stat old;
    if (stat(target, &old) != 0) return;
    struct stat fresh;
    if (fstat(fd, &fresh) == 0 && (fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid)) {
        if (fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Only a privileged process may give a file away; the bits still follow.
        }
    }
    fchmod(fd, old.st_mode & 07777);
}

void SyncFolderOf(const char* path) {
    char folder[PATH_MAX];
    if (!FolderOf(path, folder, sizeof folder)) return;
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

extern "C" FILE* PortOpenStream(const char* fileName, const char* mode) {
    return fopen(fileName, mode);
}

extern "C" int16_t PortSyncStream(FILE* stream) {
    return fsync(fileno(stream)) == 0 ? 0 : -1;
}

extern "C" void PortLocalTime(struct tm* local) {
    time_t now = time(nullptr);
    if (localtime_r(&now, local) == nullptr) memset(local, 0, sizeof *local);
}

extern "C" int32_t PortFileTime(const char* fileName) {
    struct stat info;
    if (fileName == nullptr || stat(fileName, &info) != 0) return 0;
    return static_cast<int32_t>(info.st_mtim.tv_sec);
}

extern "C" void PortGetFileStamp(const char* fileName, PortFileStamp* stamp) {
    struct stat info;
    if (fileName == nullptr || stat(fileName, &info) != 0) {
        ClearStamp(stamp);
        return;
    }
    FillStamp(info, stamp);
}

extern "C" void PortGetOpenFileStamp(PortFile* fid, PortFileStamp* stamp) {
    struct stat info;
    if (!PORT_IS_VALID_FILE_ID(fid) || fstat(fileno(fid->stream), &info) != 0) {
        ClearStamp(stamp);
        return;
    }
    FillStamp(info, stamp);
}

extern "C" int16_t PortIsDirectory(const char* fileName) {
    struct stat info;
    if (fileName == nullptr || stat(fileName, &info) != 0) return 0;
    return S_ISDIR(info.st_mode) ? 1 : 0;
}

extern "C" int16_t PortLockFile(const char* fileName) {
    if (fileName == nullptr) return -1;
    int slot = FreeLockSlot();
    if (slot < 0) return -1;
    int fd = AcquireUpdateLock(fileName);
    if (fd < 0) return -1;
    heldLocks[slot] = fd;
    return static_cast<int16_t>(slot);
}

extern "C" void PortUnlockFile(int16_t token) {
    if (!heldLocksReady || token < 0 || token >= kMaxHeldLocks || heldLocks[token] < 0) return;
    flock(heldLocks[token], LOCK_UN);
    close(heldLocks[token]);
    heldLocks[token] = -1;
}

extern "C" int16_t PortIsPathSeparator(char character) {
    // A backslash counts too, so that names written for other hosts keep
    // their folders out of the extension.
    return character == '/' || character == '\\' ? 1 : 0;
}

extern "C" PortFile* PortOpenReplacement(const char* target, char* tempName, int32_t tempNameSize) {
    if (target == nullptr || tempName == nullptr || tempNameSize < 1) return nullptr;
    tempName[0] = '\0';
    char resolved[PATH_MAX];
    if (!ResolveLinks(target, resolved, sizeof resolved)) return nullptr;
    struct stat info;
    if (stat(resolved, &info) == 0 && S_ISDIR(info.st_mode)) return nullptr;

    PortFile* cell = NewCell();
    if (cell == nullptr) return nullptr;
    int fd = CreateTemporary(resolved, tempName, tempNameSize);
    if (fd < 0) {
        tempName[0] = '\0';
        KodaFree(cell);
        return nullptr;
    }
    AdoptPermissions(fd, resolved);
    PortFile* fid = WrapDescriptor(cell, fd);
    if (fid == nullptr) {
        unlink(tempName);
        tempName[0] = '\0';
    }
    return fid;
}

extern "C" int16_t PortFinishReplacement(PortFile* fid, const char* tempName, const char* target,
                                         int16_t commit, PortFileStamp* written) {
    if (written != nullptr) ClearStamp(written);
    if (!PORT_IS_VALID_FILE_ID(fid)) {
        if (tempName != nullptr && tempName[0] != '\0') unlink(tempName);
        return -1;
    }

    // Every byte must be on disk before the name points at the new file.
    bool ok = fflush(fid->stream) == 0 && fsync(fileno(fid->stream)) == 0;
    struct stat info;
    if (ok && written != nullptr && fstat(fileno(fid->stream), &info) == 0) {
        FillStamp(info, written);
    }
    ok = fclose(fid->stream) == 0 && ok;
    KodaFree(fid);

    char resolved[PATH_MAX];
    ok = ok && commit != 0 && ResolveLinks(target, resolved, sizeof resolved);
    if (ok && rename(tempName, resolved) == 0) {
        SyncFolderOf(resolved);
        return 0;
    }
    unlink(tempName);
    if (written != nullptr) ClearStamp(written);
    return commit != 0 ? -1 : 0;
}

extern "C" PortFile* PortCreateExclusive(const char* fileName, int16_t* existed) {
    if (existed != nullptr) *existed = 0;
    if (fileName == nullptr) return nullptr;
    PortFile* cell = NewCell();
    if (cell == nullptr) return nullptr;
    int fd = open(fileName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST && existed != nullptr) *existed = 1;
        KodaFree(cell);
        return nullptr;
    }
    return WrapDescriptor(cell, fd);
}

extern "C" int16_t PortRemove(const char* fileName) {
    if (fileName == nullptr) return -1;
    return unlink(fileName) == 0 ? 0 : -1;
}
