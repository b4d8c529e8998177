// The orth command's host side for POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host.h"

namespace orthtool {

// Drops the program's name and then its folder: /usr/bin/orth gives /usr/share/orth. If the link
// cannot be read, the result is relative to the current folder.
std::string HostBundledLexiconFolder() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "share/orth";
    return (program.parent_path().parent_path() / "share" / "orth").string();
}

std::string HostPersonalLexiconPath() {
    // A variable that is set but empty counts as unset.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] != '\0') return std::string(config) + "/orth/user.lex";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/orth/user.lex";
    return "";
}

std::string HostCreateUniqueFile(const std::filesystem::path& folder, const std::string& stem) {
    std::string pattern = (folder / (stem + "XXXXXX")).string();
    // mkstemp overwrites the six X's in place, so the pattern then holds the name of the file it
    // created.
    int fd = mkstemp(pattern.data());
    if (fd < 0) return "";
    close(fd);
    return pattern;
}

std::string HostCreateUniqueFolder(const std::string& stem) {
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) return "";
    std::string pattern = (temp / (stem + "XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) return "";
    return pattern;
}

void HostAdoptPermissions(const std::string& file, const std::filesystem::path& model) {
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::status(model, error);
    // The mask can be read only by setting it, so the second call puts it back. With a mask of 022
    // a file without a model gets 0666 & ~022 = 0644.
    mode_t mask = umask(0);
    umask(mask);
    mode_t mode = std::filesystem::exists(status)
                      ? static_cast<mode_t>(status.permissions()) & 07777
                      : static_cast<mode_t>(0666 & ~mask);
    chmod(file.c_str(), mode);
}

bool HostReplaceFile(const std::string& source, const std::string& target, std::string* reason) {
    // rename cannot cross file systems, so the source has to be on the same one as the target.
    if (std::rename(source.c_str(), target.c_str()) == 0) return true;
    *reason = std::strerror(errno);
    return false;
}

// Ask before other files are opened: a new descriptor takes the lowest free number and would make
// a closed stream look open.
bool HostStreamClosed(int fd) {
    return fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

void HostHoldStream(int fd, bool forWriting) {
    // Closed streams have to be held in ascending order. With 0 and 2 both closed, asking for 2
    // first would open 0, which is not the one wanted and is closed again.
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
