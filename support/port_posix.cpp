// The portability layer's host side for POSIX systems: streams opened and
// synced, file status, update locks and atomic file replacement.
//
// A saved file is never rewritten in place: the new contents go to a
// temporary file in the same folder, which is flushed to disk and then
// renamed over the old file, so that a failed or interrupted save leaves the
// previous file whole. The update lock is an advisory lock on the file (or on
// its folder while the file does not exist) that other processes updating the
// same lexicon take as well; each lock has a descriptor of its own, so it
// excludes the other threads of this process too.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include "support/alloc.h"
#include "support/port.h"
#include "support/result.h"

namespace {

constexpr int kMaxLinkDepth = 40;
constexpr int kTempNameAttempts = 100;
constexpr int kMaxHeldLocks = 64;
constexpr int kFreeSlot = -1;
constexpr int kReservedSlot = -2;  // taken by a lock that is being waited for

// The descriptors of the held update locks; a token is an index here. The
// table is shared by every thread, so it is read and written only under
// heldLocksMutex.
std::mutex heldLocksMutex;
int heldLocks[kMaxHeldLocks];
bool heldLocksReady = false;
// Numbers the temporary files of this process's replacements.
std::atomic<unsigned> replacementCounter{0};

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

// Whether a link planted by someone else could lead a save to a file of
// their choice: the link lies in a folder that others may write, and it
// belongs neither to this process's user nor to the folder's owner. Such a
// link is never followed, whatever the host's own protection of links says.
bool LinkIsRefused(const char* link, const struct stat& linkInfo) {
    if (linkInfo.st_uid == geteuid()) return false;
    char folder[PATH_MAX];
    struct stat folderInfo;
    if (!FolderOf(link, folder, sizeof folder) || stat(folder, &folderInfo) != 0) return true;
    bool writableByOthers = (folderInfo.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return writableByOthers && linkInfo.st_uid != folderInfo.st_uid;
}

// Where a save is to go: the name, and the link that the rule refused.
struct Resolution {
    char* resolved;
    size_t size;
    char* refusedLink;  // may be null
    size_t refusedSize;
    bool refused;
};

void NoteRefusedLink(Resolution* at, const char* link) {
    at->refused = true;
    if (at->refusedLink != nullptr && !CopyBounded(at->refusedLink, at->refusedSize, link) &&
        at->refusedSize > 0) {
        at->refusedLink[0] = '\0';
    }
}

// The name the link leads to; a relative one is taken from the link's folder.
bool LinkTarget(const char* link, char* target, size_t size) {
    char text[PATH_MAX];
    ssize_t length = readlink(link, text, sizeof text - 1);
    if (length < 0) return false;
    text[length] = '\0';
    char folder[PATH_MAX];
    int written = text[0] == '/' ? snprintf(target, size, "%s", text)
                  : FolderOf(link, folder, sizeof folder)
                      ? snprintf(target, size, "%s/%s", folder, text)
                      : -1;
    if (written < 0 || static_cast<size_t>(written) >= size) {
        errno = ENAMETOOLONG;
        return false;
    }
    return true;
}

// Follows a chain of symbolic links from `name` to the name of the file that
// a save must replace. A name that does not exist (or a dangling link's
// target) resolves to itself. On failure errno says why: EACCES for a link
// that LinkIsRefused, which is then noted.
bool ResolveLinks(const char* name, Resolution* at) {
    if (!CopyBounded(at->resolved, at->size, name)) {
        errno = ENAMETOOLONG;
        return false;
    }
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat info;
        if (lstat(at->resolved, &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        if (LinkIsRefused(at->resolved, info)) {
            NoteRefusedLink(at, at->resolved);
            errno = EACCES;
            return false;
        }
        char next[PATH_MAX];
        if (!LinkTarget(at->resolved, next, sizeof next)) return false;
        if (!CopyBounded(at->resolved, at->size, next)) {
            errno = ENAMETOOLONG;
            return false;
        }
    }
    errno = ELOOP;
    return false;
}

// The name that a replacement of `target` renames over, as `links` says: the
// target itself, the end of the chain of links, or, when following only to a
// file and the chain leads to none, the target itself. A refused link
// refuses the replacement in every case but the first.
bool ReplacedName(const char* target, int16_t links, Resolution* at) {
    if (links == PORT_LINKS_NONE) return CopyBounded(at->resolved, at->size, target);
    bool followed = ResolveLinks(target, at);
    if (at->refused) return false;
    struct stat info;
    if (followed && (links == PORT_LINKS_FOLLOW || stat(at->resolved, &info) == 0)) return true;
    return links == PORT_LINKS_FOLLOW_TO_FILE && CopyBounded(at->resolved, at->size, target);
}

// Whether the kernel, resolving the target by itself (with the host's own
// protection of links, where it has one), reaches the file that the walk
// found: a link that changed meanwhile, or one the host refuses, fails the
// try (errno EAGAIN or EACCES).
bool KernelAgrees(const char* target, const char* resolved) {
    struct stat reached;
    if (stat(target, &reached) != 0) return errno != EACCES;
    struct stat found;
    if (lstat(resolved, &found) == 0 && found.st_dev == reached.st_dev &&
        found.st_ino == reached.st_ino) {
        return true;
    }
    errno = EAGAIN;
    return false;
}

// Resolves the replacement's target into its `replaced` name, noting a
// refused link and the host's error. A chain of links that changes while it
// is walked is walked again, a few times.
bool ResolveReplacement(PortReplacement* replacement, const char* target) {
    constexpr int kAttempts = 3;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        replacement->refusedLink[0] = '\0';
        Resolution at{replacement->replaced, sizeof replacement->replaced, replacement->refusedLink,
                      sizeof replacement->refusedLink, false};
        bool resolved = ReplacedName(target, replacement->links, &at);
        if (resolved && (replacement->links == PORT_LINKS_NONE ||
                         KernelAgrees(target, replacement->replaced))) {
            return true;
        }
        if (!resolved || errno != EAGAIN) break;
    }
    replacement->error = errno;
    replacement->replaced[0] = '\0';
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
    if (fid != nullptr) {
        fid->stream = nullptr;
        fid->stoppedAtNul = 0;
    }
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

// Reserves a free slot of the lock table; -1 when every slot is taken.
int ReserveLockSlot() {
    std::lock_guard<std::mutex> guard(heldLocksMutex);
    if (!heldLocksReady) {
        for (int& fd : heldLocks) fd = kFreeSlot;
        heldLocksReady = true;
    }
    for (int i = 0; i < kMaxHeldLocks; ++i) {
        if (heldLocks[i] == kFreeSlot) {
            heldLocks[i] = kReservedSlot;
            return i;
        }
    }
    return -1;
}

// Fills a reserved slot with the locked descriptor, or frees it again (-1).
void FillLockSlot(int slot, int fd) {
    std::lock_guard<std::mutex> guard(heldLocksMutex);
    heldLocks[slot] = fd < 0 ? kFreeSlot : fd;
}

int OpenForLocking(const char* path) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) fd = open(path, O_WRONLY | O_CLOEXEC);
    return fd;
}

// The outcome of one try at the lock.
enum class Try { kLocked, kBusy, kMoved, kFailed };

// Tries, without waiting, to lock what `fd` is open on. A save replaces the
// file with a new one, so a granted lock counts only while the name still
// leads to the locked file (or, for the folder, still leads nowhere);
// otherwise the lock that was granted is worthless and the file has moved.
Try TryLock(int fd, const char* name, bool lockingFolder) {
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        return errno == EWOULDBLOCK || errno == EINTR ? Try::kBusy : Try::kFailed;
    }
    struct stat locked;
    struct stat current;
    bool found = stat(name, &current) == 0;
    if (lockingFolder) return !found && errno == ENOENT ? Try::kLocked : Try::kMoved;
    return found && fstat(fd, &locked) == 0 && SameFile(locked, current) ? Try::kLocked
                                                                         : Try::kMoved;
}

// Opens what the lock is taken on: the file, or its folder while there is no
// such file; -1 when neither can be opened.
int OpenLockTarget(const char* name, const char* folder, bool* lockingFolder) {
    *lockingFolder = false;
    int fd = OpenForLocking(name);
    if (fd >= 0 || errno != ENOENT) return fd;
    *lockingFolder = true;
    return open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Locks the file `name` names, or its folder while no such file exists, and
// puts the locked descriptor into *locked: 0, PORT_LOCK_TIMED_OUT once the
// bounded wait is over, or -1. A waiter whose file was replaced meanwhile
// goes on with the file that replaced it.
int16_t AcquireUpdateLock(const char* name, int* locked) {
    char folder[PATH_MAX];
    if (!FolderOf(name, folder, sizeof folder)) return -1;
    PortLockWaiter waiter;
    PortLockWaitBegin(&waiter);
    for (;;) {
        bool lockingFolder = false;
        int fd = OpenLockTarget(name, folder, &lockingFolder);
        if (fd < 0) return -1;
        Try outcome;
        while ((outcome = TryLock(fd, name, lockingFolder)) == Try::kBusy) {
            if (PortLockWaitMore(&waiter) == 0) {
                close(fd);
                return PORT_LOCK_TIMED_OUT;
            }
        }
        if (outcome == Try::kLocked) {
            *locked = fd;
            return 0;
        }
        close(fd);  // releases a worthless lock too
        if (outcome == Try::kFailed) return -1;
    }
}

// The id of a process that runs, or may run: one this process cannot signal
// is still there.
bool ProcessRuns(pid_t pid) {
    return kill(pid, 0) == 0 || errno != ESRCH;
}

// A name beside `target` that no file has yet, created exclusively for
// writing with the default permissions; the descriptor, or -1.
int CreateTemporary(const char* target, char* tempName, int32_t tempNameSize) {
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        int written = snprintf(tempName, static_cast<size_t>(tempNameSize), "%s.%ld-%u.tmp", target,
                               static_cast<long>(getpid()), replacementCounter.fetch_add(1));
        if (written < 0 || written >= tempNameSize) {
            errno = ENAMETOOLONG;
            return -1;
        }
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
    if (lstat(target, &old) != 0 || !S_ISREG(old.st_mode)) return;
    struct stat fresh;
    if (fstat(fd, &fresh) == 0 && (fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid)) {
        if (fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Only a privileged process may give a file away; the bits still follow.
        }
    }
    fchmod(fd, old.st_mode & 07777);
}

// Writes the template of a unique name for `prefix` into `name`.
bool UniquePattern(const char* prefix, char* name, int32_t size, int32_t* error) {
    *error = ENAMETOOLONG;
    if (prefix == nullptr || name == nullptr || size < 1) return false;
    int written = snprintf(name, static_cast<size_t>(size), "%sXXXXXX", prefix);
    if (written >= 0 && written < size) return true;
    name[0] = '\0';
    return false;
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

FILE* PortOpenStream(const char* fileName, const char* mode) {
    return fopen(fileName, mode);
}

int16_t PortSyncStream(FILE* stream) {
    return fsync(fileno(stream)) == 0 ? 0 : -1;
}

void PortLocalTime(struct tm* local) {
    time_t now = time(nullptr);
    if (localtime_r(&now, local) == nullptr) memset(local, 0, sizeof *local);
}

int32_t PortFileTime(const char* fileName) {
    struct stat info;
    if (fileName == nullptr || stat(fileName, &info) != 0) return 0;
    return static_cast<int32_t>(info.st_mtim.tv_sec);
}

void PortGetFileStamp(const char* fileName, PortFileStamp* stamp) {
    struct stat info;
    if (fileName == nullptr || stat(fileName, &info) != 0) {
        ClearStamp(stamp);
        return;
    }
    FillStamp(info, stamp);
}

void PortGetOpenFileStamp(PortFile* fid, PortFileStamp* stamp) {
    struct stat info;
    if (!PORT_IS_VALID_FILE_ID(fid) || fstat(fileno(fid->stream), &info) != 0) {
        ClearStamp(stamp);
        return;
    }
    FillStamp(info, stamp);
}

int16_t PortIsDirectory(const char* fileName) {
    struct stat info;
    if (fileName == nullptr || stat(fileName, &info) != 0) return 0;
    return S_ISDIR(info.st_mode) ? 1 : 0;
}

int16_t PortLockFile(const char* fileName) {
    if (fileName == nullptr) return -1;
    int slot = ReserveLockSlot();
    if (slot < 0) return -1;
    int fd = -1;
    int16_t result = AcquireUpdateLock(fileName, &fd);
    FillLockSlot(slot, result == 0 ? fd : -1);
    return result == 0 ? static_cast<int16_t>(slot) : result;
}

void PortUnlockFile(int16_t token) {
    std::lock_guard<std::mutex> guard(heldLocksMutex);
    if (!heldLocksReady || token < 0 || token >= kMaxHeldLocks || heldLocks[token] < 0) return;
    flock(heldLocks[token], LOCK_UN);
    close(heldLocks[token]);
    heldLocks[token] = kFreeSlot;
}

int16_t PortIsPathSeparator(char character) {
    // A backslash counts too, so that names written for other hosts keep
    // their folders out of the extension.
    return character == '/' || character == '\\' ? 1 : 0;
}

int16_t PortBeginReplacement(PortReplacement* replacement, const char* target, int16_t links) {
    replacement->file = nullptr;
    replacement->tempName[0] = '\0';
    replacement->replaced[0] = '\0';
    replacement->refusedLink[0] = '\0';
    replacement->error = EINVAL;
    replacement->links = links;
    if (target == nullptr) return -1;
    replacement->error = EIO;
    if (PortIoFault(PORT_IO_OPEN)) return -1;
    if (!ResolveReplacement(replacement, target)) return -1;
    const char* resolved = replacement->replaced;
    struct stat info;
    if (lstat(resolved, &info) == 0 && S_ISDIR(info.st_mode)) {
        replacement->error = EISDIR;
        return -1;
    }

    PortFile* cell = NewCell();
    replacement->error = ENOMEM;
    if (cell == nullptr) return -1;
    char* tempName = replacement->tempName;
    int fd = CreateTemporary(resolved, tempName, sizeof replacement->tempName);
    if (fd < 0) {
        replacement->error = errno;
        tempName[0] = '\0';
        KodaFree(cell);
        return -1;
    }
    AdoptPermissions(fd, resolved);
    replacement->file = WrapDescriptor(cell, fd);
    if (replacement->file == nullptr) {
        replacement->error = errno;
        unlink(tempName);
        tempName[0] = '\0';
        return -1;
    }
    replacement->error = 0;
    return 0;
}

int16_t PortRenameReplacement(PortReplacement* replacement, const char* target) {
    bool ok = ResolveReplacement(replacement, target);
    if (ok && PortIoFault(PORT_IO_RENAME) != 0) {
        errno = EIO;
        ok = false;
    }
    if (ok && rename(replacement->tempName, replacement->replaced) == 0) {
        SyncFolderOf(replacement->replaced);
        return 0;
    }
    replacement->error = errno;
    unlink(replacement->tempName);
    return -1;
}

void PortErrorText(int32_t error, char* text, int32_t size) {
    if (text == nullptr || size < 1) return;
    snprintf(text, static_cast<size_t>(size), "%s", strerror(error));
}

int32_t PortRemoveDeadReplacements(const char* target) {
    char resolved[PATH_MAX];
    char folder[PATH_MAX];
    Resolution at{resolved, sizeof resolved, nullptr, 0, false};
    if (target == nullptr || !ResolveLinks(target, &at) ||
        !FolderOf(resolved, folder, sizeof folder)) {
        return 0;
    }
    const char* slash = strrchr(resolved, '/');
    const char* base = slash == nullptr ? resolved : slash + 1;
    DIR* dir = opendir(folder);
    if (dir == nullptr) return 0;
    int32_t removed = 0;
    while (const struct dirent* entry = readdir(dir)) {
        int64_t owner = PortReplacementOwner(entry->d_name, base);
        if (owner <= 0 || owner > INT_MAX || owner == getpid() ||
            ProcessRuns(static_cast<pid_t>(owner))) {
            continue;
        }
        // In a shared folder a name of the pattern may be anyone's: only a
        // file of this user's own replacements is removed.
        struct stat info;
        if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
            continue;
        }
        if (unlinkat(dirfd(dir), entry->d_name, 0) == 0) ++removed;
    }
    closedir(dir);
    return removed;
}

int16_t PortIsReadOnly(const char* fileName) {
    struct stat info;
    if (fileName == nullptr || stat(fileName, &info) != 0) return 0;
    return (info.st_mode & S_IWUSR) == 0 ? 1 : 0;
}

PortFile* PortCreateExclusive(const char* fileName, int16_t* existed) {
    if (existed != nullptr) *existed = 0;
    if (fileName == nullptr) return nullptr;
    if (PortIoFault(PORT_IO_OPEN)) return nullptr;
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

int16_t PortRemove(const char* fileName) {
    if (fileName == nullptr) return -1;
    return unlink(fileName) == 0 ? 0 : -1;
}

int16_t PortCreateUniqueFile(const char* prefix, char* name, int32_t size, int32_t* error) {
    if (!UniquePattern(prefix, name, size, error)) return -1;
    int fd = mkstemp(name);  // owner-only
    if (fd < 0) {
        *error = errno;
        name[0] = '\0';
        return -1;
    }
    close(fd);
    return 0;
}

int16_t PortCreateUniqueFolder(const char* prefix, char* name, int32_t size, int32_t* error) {
    if (!UniquePattern(prefix, name, size, error)) return -1;
    if (mkdtemp(name) == nullptr) {
        *error = errno;
        name[0] = '\0';
        return -1;
    }
    return 0;
}
