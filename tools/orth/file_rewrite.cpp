/*
 * Replaces a file's contents by way of a temporary file that is renamed over it. The new file is
 * complete, with its permissions set and the backup made, before the rename, so a failure in an
 * earlier step leaves the target untouched. Those failures throw, and the temporary file's
 * destructor then removes it.
 */
#include "file_rewrite.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "host.h"
#include "session.h"

namespace orthtool {
namespace {

namespace fs = std::filesystem;

// A temporary file in the folder of `target`, so that it can take the
// target's place in one step; removed again unless kept.
class TemporaryFile {
  public:
    // For "/a/b.txt" the name is "/a/.b.txt.orth-" and a unique ending.
    explicit TemporaryFile(const fs::path& target)
        : name_(HostCreateUniqueFile(target.parent_path(),
                                     "." + target.filename().string() + ".orth-")) {}
    ~TemporaryFile() {
        if (!name_.empty() && !kept_) {
            std::error_code ignored;
            fs::remove(name_, ignored);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& name() const { return name_; }
    void Keep() { kept_ = true; }

  private:
    std::string name_;
    bool kept_ = false;
};

// Closing before the test brings out errors that appear only when buffered bytes are flushed. A
// failed open is reported here too, because the stream stays in its failed state.
bool WriteWhole(const std::string& name, const std::string& contents) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    out.close();
    return !out.fail();
}

}  // namespace

std::string BackupPath(const std::string& path) {
    return path + ".bak";
}

void RewriteFile(const std::string& path, const std::string& contents, bool backup) {
    std::error_code error;
    // Resolving links first makes the rename replace the file itself and not the link to it. The
    // path must exist, or this throws.
    fs::path target = fs::canonical(path, error);
    if (error) throw ToolError{path + ": cannot rewrite: " + error.message()};

    TemporaryFile temporary(target);
    if (temporary.name().empty()) {
        throw ToolError{path +
                        ": cannot write a temporary file beside it: " + std::strerror(errno)};
    }
    if (!WriteWhole(temporary.name(), contents)) {
        throw ToolError{path + ": cannot write the new contents to " + temporary.name()};
    }
    HostAdoptPermissions(temporary.name(), target);
    if (backup) {
        fs::path backupPath = BackupPath(target.string());
        // Copied, not renamed, so the target's name stays in use until the replacement. An earlier
        // backup is overwritten.
        fs::copy_file(target, backupPath, fs::copy_options::overwrite_existing, error);
        if (error) {
            throw ToolError{path + ": cannot make the backup " + backupPath.string() + ": " +
                            error.message()};
        }
    }
    std::string reason;
    if (!HostReplaceFile(temporary.name(), target.string(), &reason)) {
        throw ToolError{path + ": cannot replace the file: " + reason};
    }
    // The temporary name has become the target, so the destructor has nothing left to remove.
    temporary.Keep();
}

}  // namespace orthtool
