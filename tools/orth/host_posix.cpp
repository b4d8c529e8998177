// The orth command's host side for POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host.h"

namespace orthtool {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// The process id in "<stem><process>-...", or -1.
long ScratchOwner(const char* name, const std::string& stem) {
    // The whole stem must match. With the stem "tmp-", "tmp-412-x" yields 412, while "tmp-412"
    // yields -1 for want of the dash after the number.
    if (std::strncmp(name, stem.c_str(), stem.size()) != 0) return -1;
    char* end = nullptr;
    const char* digits = name + stem.size();
    // strtol would also take leading blanks or a sign, so the first character must be a digit.
    if (*digits < '0' || *digits > '9') return -1;
    long owner = std::strtol(digits, &end, 10);
    // Zero is refused because kill() takes process id 0 for the caller's whole process group.
    return *end == '-' && owner > 0 ? owner : -1;
}

// A process that runs, or may: one this process cannot signal is there.
bool ProcessRuns(long pid) {
    // Signal 0 delivers nothing and only tests for the process. An id since reused by another
    // process counts as running, so its folder stays.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// Empties and removes the folder `name` of `parent`, when it is a folder
// of the caller's; links inside are removed, never followed.
void RemoveOwnFolder(int parent, const char* name) {
    // O_NOFOLLOW makes the open fail on a link. The checks and removals below then go through this
    // descriptor, so they concern the very folder opened here, even if the name changes hands
    // meanwhile.
    int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info;
    DIR* folder = nullptr;
    // fdopendir comes last: once it succeeds, the stream owns fd and closedir closes it, so only
    // the failing paths close fd themselves.
    if (fstat(fd, &info) != 0 || info.st_uid != geteuid() || (folder = fdopendir(fd)) == nullptr) {
        close(fd);
        return;
    }
    while (const struct dirent* entry = readdir(folder)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        // Without AT_REMOVEDIR this removes no subfolder; a folder holding one is not empty
        // afterwards, and the removal below fails and leaves it.
        unlinkat(dirfd(folder), entry->d_name, 0);
    }
    closedir(folder);
    unlinkat(parent, name, AT_REMOVEDIR);
}

}  // namespace

long HostProcessId() {
    return static_cast<long>(getpid());
}

void HostRemoveDeadScratchFolders(const std::string& stem) {
    std::error_code error;
    std::string temp = std::filesystem::temp_directory_path(error).string();
    if (error) return;
    int parent = open(temp.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return;
    // The stream gets a duplicate, since closedir closes its descriptor while RemoveOwnFolder
    // still needs parent.
    DIR* folder = fdopendir(dup(parent));
    if (folder != nullptr) {
        while (const struct dirent* entry = readdir(folder)) {
            long owner = ScratchOwner(entry->d_name, stem);
            if (owner < 0 || owner == HostProcessId() || ProcessRuns(owner)) continue;
            RemoveOwnFolder(parent, entry->d_name);
        }
        closedir(folder);
    }
    close(parent);
}

bool HostSameOwner(const std::string& a, const std::string& b) {
    struct stat first;
    struct stat second;
    // A file that cannot be examined counts as having the same owner, so RewriteFile then gives no
    // warning.
    if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return true;
    return first.st_uid == second.st_uid && first.st_gid == second.st_gid;
}

void HostCatchEndingSignals(void (*handler)(int)) {
    for (int signal : kEndingSignals) {
        // A signal ignored at start (a pipe's SIGPIPE, a background SIGINT)
        // stays ignored.
        if (std::signal(signal, handler) == SIG_IGN) std::signal(signal, SIG_IGN);
    }
}

void HostHoldEndingSignals(bool hold) {
    // There is one saved mask for the process: a second hold before the release would overwrite it
    // with the mask that already blocks these signals.
    static sigset_t before;  // the mask to go back to
    if (!hold) {
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        return;
    }
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : kEndingSignals) sigaddset(&signals, signal);
    pthread_sigmask(SIG_BLOCK, &signals, &before);
}

void HostRemoveNow(const char* name, bool folder) {
    if (folder) {
        rmdir(name);
    } else {
        unlink(name);
    }
}

std::string HostBundledLexiconFolder() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "share/orth";
    // Two steps up from the program: /opt/bin/orth gives /opt/share/orth.
    return (program.parent_path().parent_path() / "share" / "orth").string();
}

bool HostStreamClosed(int fd) {
    return fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

void HostHoldStream(int fd, bool forWriting) {
    int held = open("/dev/null", forWriting ? O_WRONLY : O_RDONLY);
    // open() returns the lowest free descriptor; one that landed elsewhere is closed again.
    if (held >= 0 && held != fd) close(held);
}

void HostBinaryStandardStreams() {
    // POSIX streams never translate.
}

bool HostIsTerminal(std::FILE* stream) {
    return isatty(fileno(stream)) == 1;
}

int HostTerminalColumns(std::FILE* stream) {
    struct winsize size {};
    if (ioctl(fileno(stream), TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

long HostReadSomeInput(char* buffer, size_t size) {
    ssize_t got = 0;
    do {
        got = read(0, buffer, size);
    } while (got < 0 && errno == EINTR);
    return static_cast<long>(got);
}

}  // namespace orthtool
