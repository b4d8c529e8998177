// The text files of a folder, for orth check DIR: every regular file under
// it, in its subfolders too, whose first 4 KiB are not binary data (see
// input_text.h: UTF-16 is text), filtered by --include and --exclude globs. Entries whose names
// begin with
// '.' (.git, .cache, editors' backups) are passed over, and links to
// folders are not followed, so that a walk always ends.
#ifndef ORTH_TOOLS_TEXT_FILES_H
#define ORTH_TOOLS_TEXT_FILES_H

#include <string>
#include <vector>

namespace orthtool {

struct FolderWalk {
    std::vector<std::string> files;   // in name order, folders depth first
    std::vector<std::string> errors;  // folders that cannot be read, with the reason
};

// A glob with a '/' is matched against the path relative to the folder
// (a '*' stays inside one path part); one without is matched against the
// file's own name. A file is taken when no --include is given or one
// matches, and no --exclude matches; an excluded folder is not entered.
bool GlobMatches(const std::string& glob, const std::string& relativePath);

FolderWalk TextFilesIn(const std::string& folder, const std::vector<std::string>& include,
                       const std::vector<std::string>& exclude);

}  // namespace orthtool

#endif
