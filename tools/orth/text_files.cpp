#include "text_files.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace orthtool {
namespace {

namespace fs = std::filesystem;

// How much of a file decides whether it is text.
constexpr size_t kSniffBytes = 4096;

bool AnyMatches(const std::vector<std::string>& globs, const std::string& relative) {
    return std::any_of(globs.begin(), globs.end(),
                       [&](const std::string& glob) { return GlobMatches(glob, relative); });
}

bool LooksLikeText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return true;  // let the check itself report why it cannot be read
    char head[kSniffBytes];
    in.read(head, sizeof head);
    return std::find(head, head + in.gcount(), '\0') == head + in.gcount();
}

class Walker {
  public:
    Walker(const std::vector<std::string>& include, const std::vector<std::string>& exclude)
        : include_(include), exclude_(exclude) {}

    void Walk(const fs::path& folder, const fs::path& relative) {
        std::error_code error;
        std::vector<fs::directory_entry> entries;
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            entries.push_back(*it);
        }
        if (error) {
            result_.errors.push_back(folder.string() +
                                     ": cannot read the folder: " + error.message());
            return;
        }
        std::sort(entries.begin(), entries.end(),
                  [](const fs::directory_entry& a, const fs::directory_entry& b) {
                      return a.path().filename() < b.path().filename();
                  });
        for (const fs::directory_entry& entry : entries) Visit(entry, relative);
    }

    FolderWalk Take() { return std::move(result_); }

  private:
    void Visit(const fs::directory_entry& entry, const fs::path& relative) {
        std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.') return;
        fs::path inner = relative / name;
        if (AnyMatches(exclude_, inner.generic_string())) return;
        std::error_code error;
        if (entry.is_symlink(error) && entry.is_directory(error)) return;
        if (entry.is_directory(error)) return Walk(entry.path(), inner);
        if (!entry.is_regular_file(error)) return;
        if (!include_.empty() && !AnyMatches(include_, inner.generic_string())) return;
        if (LooksLikeText(entry.path())) result_.files.push_back(entry.path().string());
    }

    const std::vector<std::string>& include_;
    const std::vector<std::string>& exclude_;
    FolderWalk result_;
};

}  // namespace

bool GlobMatches(const std::string& glob, const std::string& relativePath) {
    if (glob.find('/') != std::string::npos) {
        return fnmatch(glob.c_str(), relativePath.c_str(), FNM_PATHNAME) == 0;
    }
    std::string name = fs::path(relativePath).filename().string();
    return fnmatch(glob.c_str(), name.c_str(), 0) == 0;
}

FolderWalk TextFilesIn(const std::string& folder, const std::vector<std::string>& include,
                       const std::vector<std::string>& exclude) {
    Walker walker(include, exclude);
    walker.Walk(folder, "");
    return walker.Take();
}

}  // namespace orthtool
