#include "file_rewrite.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "orth_internal.h"
#include "tool_error.h"

namespace orthtool {
namespace {

// Room for the host's reason of a failure, or a refused link's name.
constexpr int32_t kReasonSize = 4416;

int16_t LinkPolicy(FileReplacement::Links links) {
    switch (links) {
        case FileReplacement::Links::kFollowToFile:
            return ORTH_LINKS_FOLLOW_TO_FILE;
        case FileReplacement::Links::kNone:
            return ORTH_LINKS_NONE;
        default:
            return ORTH_LINKS_FOLLOW;
    }
}

// The file's bytes as they are now; false when it cannot be read whole.
bool ReadWhole(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Keeps the old contents of `target` under `backupPath`, the way the file
// itself is replaced: a planted link or a half-written copy never takes the
// place of the previous backup. The backup gets the file's permission bits,
// so that it is no easier to read than the file was.
void MakeBackup(const std::string& path, const std::string& target, const std::string& backupPath) {
    std::string old;
    std::error_code error;
    std::filesystem::perms rights = std::filesystem::status(target, error).permissions();
    if (error || !ReadWhole(target, &old)) {
        throw ToolError{path + ": cannot make the backup " + backupPath + ": cannot read " +
                        target};
    }
    FileReplacement backup(backupPath, FileReplacement::Links::kNone);
    if (backup.started()) std::filesystem::permissions(backup.temporaryName(), rights, error);
    if (!backup.started() || error || !backup.WriteAndClose(old) || !backup.Commit()) {
        std::string reason = backup.reason().empty() ? "write error" : backup.reason();
        throw ToolError{path + ": cannot make the backup " + backupPath + ": " + reason};
    }
}

}  // namespace

FileReplacement::FileReplacement(const std::string& target, Links links) : target_(target) {
    char reason[kReasonSize] = "";
    replacement_ = OrthBeginReplacement(target.c_str(), LinkPolicy(links), reason, sizeof reason);
    if (replacement_ == nullptr) {
        reason_ = reason;
        return;
    }
    name_ = OrthReplacementName(replacement_);
    replaced_ = OrthReplacedName(replacement_);
}

FileReplacement::~FileReplacement() {
    OrthAbandonReplacement(replacement_);
}

std::string FileReplacement::temporaryName() const {
    return name_;
}

bool FileReplacement::WriteAndClose(const std::string& contents) {
    if (replacement_ == nullptr) return false;
    bool written = OrthWriteReplacement(replacement_, contents.data(), contents.size()) == 0;
    return OrthCloseReplacement(replacement_) == 0 && written;
}

bool FileReplacement::Close() {
    return replacement_ != nullptr && OrthCloseReplacement(replacement_) == 0;
}

bool FileReplacement::Commit() {
    if (replacement_ == nullptr) return false;
    char reason[kReasonSize] = "";
    OrthReplacement* replacement = replacement_;
    replacement_ = nullptr;  // committed or not, it is gone
    if (OrthCommitReplacement(replacement, target_.c_str(), reason, sizeof reason) == 0) {
        return true;
    }
    reason_ = reason;
    return false;
}

std::string BackupPath(const std::string& path) {
    return path + ".bak";
}

void RewriteFile(const std::string& path, const std::string& contents, bool backup) {
    FileReplacement replacement(path);
    if (!replacement.started()) {
        throw ToolError{path +
                        ": cannot write a temporary file beside it: " + replacement.reason()};
    }
    if (!replacement.WriteAndClose(contents)) {
        throw ToolError{path + ": cannot write the new contents to " + replacement.temporaryName()};
    }
    if (backup) {
        const std::string& target = replacement.replacedName();
        MakeBackup(path, target, BackupPath(target));
    }
    if (!replacement.Commit()) {
        throw ToolError{path + ": cannot replace the file: " + replacement.reason()};
    }
}

}  // namespace orthtool
