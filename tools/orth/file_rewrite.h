// Replacing a file without ever leaving it half written: the new contents go
// to a temporary file beside it, which then takes the file's name in one
// rename. Rewriting a text file in place keeps the old contents as FILE.bak,
// unless the caller keeps a copy of its own (an editor's temporary file).
#ifndef ORTH_TOOLS_FILE_REWRITE_H
#define ORTH_TOOLS_FILE_REWRITE_H

#include <string>

struct OrthReplacement;

namespace orthtool {

// One replacement of a file (the file a link points to, for a symbolic
// link), with the engine's own replacement: the temporary file gets the
// file's permission bits, and is removed again unless committed.
class FileReplacement {
  public:
    // What a target that is a symbolic link stands for: the file at the end
    // of the chain, or only when there is a file there (else the link).
    // kNone: the name itself, a link there included (a backup).
    enum class Links { kFollow, kFollowToFile, kNone };
    // Makes the temporary file; started() says whether that worked, reason()
    // why not.
    explicit FileReplacement(const std::string& target, Links links = Links::kFollow);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    bool started() const { return replacement_ != nullptr; }
    const std::string& reason() const { return reason_; }
    // The temporary file's name.
    std::string temporaryName() const;
    // The name the temporary file takes on commit: the target, or the end
    // of its chain of links.
    const std::string& replacedName() const { return replaced_; }
    // Writes the contents and closes the temporary file, flushed to disk;
    // false when a byte may not have reached it.
    bool WriteAndClose(const std::string& contents);
    // Closes the temporary file unwritten, for a writer that opens it by name.
    bool Close();
    // Puts the temporary file in the target's place; false, with reason(),
    // when that fails (the target is then as it was).
    bool Commit();

  private:
    std::string target_;
    OrthReplacement* replacement_ = nullptr;
    std::string name_;
    std::string replaced_;
    std::string reason_;
    int listed_ = -1;  // the temporary file's slot in exit_cleanup.h's list
};

// Throws ToolError naming the file when RewriteFile would refuse it: a file
// its owner may not write (unless `force`), or one with several names (hard
// links), which a replacement would part: the other names would keep the
// old text.
void CheckRewritable(const std::string& path, bool force);

// Replaces the contents of `path` (the file a link points to, for a
// symbolic link) by `contents`, keeping its permission bits and, where the
// caller may give it away, its owner and group, and, with `backup`, leaves
// the old contents in `path`.bak, itself replaced in one step: whatever had
// that name (a link too) is replaced, never written through. Refuses what
// CheckRewritable refuses. Throws ToolError naming the file; the file is
// then as it was. Returns a warning when the owner or group could not be
// kept, else nothing.
std::string RewriteFile(const std::string& path, const std::string& contents, bool backup,
                        bool force);

// The backup that RewriteFile leaves.
std::string BackupPath(const std::string& path);

}  // namespace orthtool

#endif
