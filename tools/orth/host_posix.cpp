// The orth command's host side for POSIX systems.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "host.h"

namespace orthtool {

std::string HostBundledLexiconFolder() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "share/orth";
    return (program.parent_path().parent_path() / "share" / "orth").string();
}

std::string HostPersonalLexiconPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] != '\0') return std::string(config) + "/orth/user.lex";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/orth/user.lex";
    return "";
}

bool HostStreamClosed(int fd) {
    return fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

void HostHoldStream(int fd, bool forWriting) {
    int held = open("/dev/null", forWriting ? O_WRONLY : O_RDONLY);
    if (held >= 0 && held != fd) close(held);
}

void HostBinaryStandardStreams() {
    // POSIX streams never translate.
}

bool HostIsTerminal(std::FILE* stream) {
    return isatty(fileno(stream)) == 1;
}

}  // namespace orthtool
