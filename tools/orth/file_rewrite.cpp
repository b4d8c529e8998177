#include "file_rewrite.h"

#include <filesystem>

#include "exit_cleanup.h"
#include "host.h"
#include "orth_internal.h"
#include "tool_error.h"

namespace orthtool {
namespace {

namespace fs = std::filesystem;

// Room for the host's reason of a failure.
constexpr int32_t kReasonSize = 256;

}  // namespace

FileReplacement::FileReplacement(const std::string& target, Links links) : target_(target) {
    char reason[kReasonSize] = "";
    EndingSignalsHeld held;  // until the temporary file is listed
    replacement_ = OrthBeginReplacement(
        target.c_str(), links == Links::kFollow ? ORTH_LINKS_FOLLOW : ORTH_LINKS_FOLLOW_TO_FILE,
        reason, sizeof reason);
    if (replacement_ == nullptr) {
        reason_ = reason;
        return;
    }
    name_ = OrthReplacementName(replacement_);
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
    std::error_code error;
    fs::path target = fs::canonical(path, error);
    if (error) throw ToolError{path + ": cannot rewrite: " + error.message()};
    OrthRemoveDeadReplacements(target.string().c_str());

    FileReplacement replacement(target.string());
    if (!replacement.started()) {
        throw ToolError{path +
                        ": cannot write a temporary file beside it: " + replacement.reason()};
    }
    if (!replacement.WriteAndClose(contents)) {
        throw ToolError{path + ": cannot write the new contents to " + replacement.temporaryName()};
    }
    std::string note;
    if (!HostSameOwner(replacement.temporaryName(), target.string())) {
        note = path + ": its owner and group could not be kept: the new file is yours";
    }
    if (backup) {
        fs::path backupPath = BackupPath(target.string());
        fs::copy_file(target, backupPath, fs::copy_options::overwrite_existing, error);
        if (error) {
            throw ToolError{path + ": cannot make the backup " + backupPath.string() + ": " +
                            error.message()};
        }
    }
    if (!replacement.Commit()) {
        throw ToolError{path + ": cannot replace the file: " + replacement.reason()};
    }
    return note;
}

}  // namespace orthtool
