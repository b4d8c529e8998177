#include "file_rewrite.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "exit_cleanup.h"
#include "host.h"
#include "orth_internal.h"
#include "tool_error.h"

namespace orthtool {
namespace {

namespace fs = std::filesystem;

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
    EndingSignalsHeld held;  // until the temporary file is listed
    replacement_ = OrthBeginReplacement(target.c_str(), LinkPolicy(links), reason, sizeof reason);
    if (replacement_ == nullptr) {
        reason_ = reason;
        return;
    }
    name_ = OrthReplacementName(replacement_);
    replaced_ = OrthReplacedName(replacement_);
    listed_ = ListTemporary(name_, false);
}

FileReplacement::~FileReplacement() {
    OrthAbandonReplacement(replacement_);
    ForgetTemporary(listed_);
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
    bool committed =
        OrthCommitReplacement(replacement, target_.c_str(), reason, sizeof reason) == 0;
    ForgetTemporary(listed_);
    listed_ = -1;
    if (!committed) reason_ = reason;
    return committed;
}

std::string BackupPath(const std::string& path) {
    return path + ".bak";
}

void CheckRewritable(const std::string& path, bool force) {
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status)) return;  // the rewrite says why it cannot
    if (!force && (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
        throw ToolError{path + ": is read-only (its owner may not write it); --force rewrites it"};
    }
    uintmax_t names = fs::hard_link_count(path, error);
    if (!error && names > 1) {
        throw ToolError{path + ": has " + std::to_string(names) +
                        " names (hard links), which a rewrite would part; left as it is"};
    }
}

std::string RewriteFile(const std::string& path, const std::string& contents, bool backup,
                        bool force) {
    CheckRewritable(path, force);
    FileReplacement replacement(path);
    if (!replacement.started()) {
        throw ToolError{path +
                        ": cannot write a temporary file beside it: " + replacement.reason()};
    }
    const std::string& target = replacement.replacedName();
    // What a run killed outright left beside the file (only the caller's own).
    OrthRemoveDeadReplacements(target.c_str());
    if (!replacement.WriteAndClose(contents)) {
        throw ToolError{path + ": cannot write the new contents to " + replacement.temporaryName()};
    }
    std::string note;
    if (!HostSameOwner(replacement.temporaryName(), target)) {
        note = path + ": its owner and group could not be kept: the new file is yours";
    }
    if (backup) MakeBackup(path, target, BackupPath(target));
    if (!replacement.Commit()) {
        throw ToolError{path + ": cannot replace the file: " + replacement.reason()};
    }
    return note;
}

}  // namespace orthtool
