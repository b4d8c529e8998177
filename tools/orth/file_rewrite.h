// Rewriting a text file in place without ever leaving it half written: the
// new contents go to a temporary file beside it, which then takes the
// file's name in one rename. The old contents stay as FILE.bak, unless the
// caller keeps a copy of its own (an editor's temporary file).
#ifndef ORTH_TOOLS_FILE_REWRITE_H
#define ORTH_TOOLS_FILE_REWRITE_H

#include <string>

namespace orthtool {

// Replaces the contents of `path` (the file a link points to, for a
// symbolic link) by `contents`, keeping its permission bits, and, with
// `backup`, leaves the old contents in `path`.bak. Throws ToolError naming
// the file; the file is then as it was.
void RewriteFile(const std::string& path, const std::string& contents, bool backup);

// The backup that RewriteFile leaves.
std::string BackupPath(const std::string& path);

}  // namespace orthtool

#endif
