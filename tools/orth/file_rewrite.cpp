#include "file_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "session.h"

namespace orthtool {
namespace {

namespace fs = std::filesystem;

std::string Reason() {
    return std::strerror(errno);
}

bool WriteAll(int fd, const std::string& contents) {
    size_t done = 0;
    while (done < contents.size()) {
        ssize_t n = write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A temporary file in the folder of `target`, which the rename can then
// move over it on the same file system; removed again unless kept.
class TemporaryFile {
  public:
    explicit TemporaryFile(const fs::path& target) {
        std::string pattern =
            (target.parent_path() / ("." + target.filename().string() + ".orth-XXXXXX")).string();
        name_.assign(pattern.begin(), pattern.end());
        name_.push_back('\0');
        fd_ = mkstemp(name_.data());
    }
    ~TemporaryFile() {
        if (fd_ >= 0) close(fd_);
        if (!kept_ && fd_ != -1) unlink(name_.data());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }
    const char* name() const { return name_.data(); }
    bool Close() {
        int fd = fd_;
        fd_ = -2;  // closed, still to be removed unless kept
        return close(fd) == 0;
    }
    void Keep() { kept_ = true; }

  private:
    std::vector<char> name_;
    int fd_ = -1;
    bool kept_ = false;
};

// Makes `backup` hold the file's present contents: a second name for it
// where the file system allows, else a copy.
bool MakeBackup(const fs::path& target, const fs::path& backup) {
    std::error_code error;
    fs::remove(backup, error);
    if (link(target.c_str(), backup.c_str()) == 0) return true;
    return fs::copy_file(target, backup, fs::copy_options::overwrite_existing, error);
}

}  // namespace

std::string BackupPath(const std::string& path) {
    return path + ".bak";
}

void RewriteFile(const std::string& path, const std::string& contents, bool backup) {
    std::error_code error;
    fs::path target = fs::canonical(path, error);
    if (error) throw ToolError{path + ": cannot rewrite: " + error.message()};
    struct stat status {};
    if (stat(target.c_str(), &status) != 0) throw ToolError{path + ": cannot rewrite: " + Reason()};

    TemporaryFile temporary(target);
    if (temporary.fd() < 0) {
        throw ToolError{path + ": cannot write a temporary file beside it: " + Reason()};
    }
    if (!WriteAll(temporary.fd(), contents) ||
        fchmod(temporary.fd(), status.st_mode & 07777) != 0 || fsync(temporary.fd()) != 0 ||
        !temporary.Close()) {
        throw ToolError{path + ": cannot write the new contents: " + Reason()};
    }
    fs::path backupPath = BackupPath(target.string());
    if (backup && !MakeBackup(target, backupPath)) {
        throw ToolError{path + ": cannot make the backup " + backupPath.string()};
    }
    if (rename(temporary.name(), target.c_str()) != 0) {
        throw ToolError{path + ": cannot replace the file: " + Reason()};
    }
    temporary.Keep();
}

}  // namespace orthtool
