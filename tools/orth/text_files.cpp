/*
 * Walks a folder tree depth first and collects the paths of text files, with name filters applied
 * before any file is opened. Walk lists and sorts one folder, then passes each entry to Visit,
 * which drops it, records it or calls Walk again for a subfolder. Both add to one shared result,
 * which is moved out once at the end. The glob matcher beneath handles one pattern element at a
 * time and backtracks only to the latest '*'.
 */
#include "text_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "input_text.h"

namespace orthtool {
namespace {

namespace fs = std::filesystem;

// Whether the glob element at glob[*g] (?, a [set], an escaped or a plain
// character) matches c; moves *g past it.
bool ElementMatches(std::string_view glob, size_t* g, char c, bool pathname) {
    // Needs *g to be inside the glob. *g moves on even when the character does not match, so Glob
    // passes a copy and keeps it only on success.
    char first = glob[*g];
    if (first == '?') {
        ++*g;
        return !(pathname && c == '/');
    }
    if (first == '[') {
        size_t i = *g + 1;
        bool negated = i < glob.size() && (glob[i] == '!' || glob[i] == '^');
        if (negated) ++i;
        bool matched = false;
        size_t start = i;
        // A ']' in first place is a member of the set and does not close it: "[]a]" matches ']' or
        // 'a'.
        for (; i < glob.size() && (glob[i] != ']' || i == start); ++i) {
            // A '-' makes a range only with a character other than ']' after it, so in "[a-]" it
            // is a plain member.
            if (i + 2 < glob.size() && glob[i + 1] == '-' && glob[i + 2] != ']') {
                matched = matched || (glob[i] <= c && c <= glob[i + 2]);
                i += 2;
            } else {
                matched = matched || glob[i] == c;
            }
        }
        if (i < glob.size()) {  // a closed set; an unclosed '[' is a plain character
            *g = i + 1;
            return matched != negated && !(pathname && c == '/');
        }
    }
    // A backslash that ends the glob has nothing to escape and matches itself.
    if (first == '\\' && *g + 1 < glob.size()) ++*g;
    return glob[(*g)++] == c;
}

// Shell-style matching of a whole text: '*' takes any run of characters,
// '?' one, [a-z] and [!a-z] one of a set; with `pathname` none of them
// takes a '/'. A '*' that fails is widened one character at a time.
bool Glob(std::string_view glob, std::string_view text, bool pathname) {
    // For "*ab" on "aab", the star first takes nothing and 'b' fails against the second 'a'. The
    // star then takes one character, and "ab" matches the rest.
    size_t g = 0;
    size_t t = 0;
    size_t star = std::string_view::npos;
    size_t starText = 0;
    while (t < text.size()) {
        if (g < glob.size() && glob[g] == '*') {
            star = g++;
            starText = t;
            continue;
        }
        size_t next = g;
        if (g < glob.size() && ElementMatches(glob, &next, text[t], pathname)) {
            g = next;
            ++t;
            continue;
        }
        // Widening the star makes it take text[starText], which a path match forbids for '/'.
        // Without an earlier star there is nothing to retry.
        if (star == std::string_view::npos || (pathname && text[starText] == '/')) return false;
        g = star + 1;
        t = ++starText;
    }
    while (g < glob.size() && glob[g] == '*') ++g;
    // Text is used up here, so what remains of the glob may only be stars, which match nothing.
    return g == glob.size();
}

bool AnyMatches(const std::vector<std::string>& globs, const std::string& relative) {
    return std::any_of(globs.begin(), globs.end(),
                       [&](const std::string& glob) { return GlobMatches(glob, relative); });
}

bool LooksLikeText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return true;  // let the check itself report why it cannot be read
    char head[kSniffBytes];
    in.read(head, sizeof head);
    // A file shorter than the buffer makes the read fail, yet gcount still tells how many bytes
    // arrived, and only those are examined.
    return SniffLayout(std::string_view(head, static_cast<size_t>(in.gcount()))) !=
           TextLayout::kBinary;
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
        // An error also ends the loop, so it is tested afterwards. Entries listed before it are
        // dropped, while the walk of other folders goes on.
        if (error) {
            result_.errors.push_back(folder.string() +
                                     ": cannot read the folder: " + error.message());
            return;
        }
        // Directory iteration has no set order; sorting makes the result repeatable.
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
        // Tested before the entry's kind, so an excluded folder is pruned with all it holds.
        if (AnyMatches(exclude_, inner.generic_string())) return;
        std::error_code error;
        // is_directory follows links, so a link has to be recognised first; a linked folder could
        // lead back to its own parent. Links to regular files still pass.
        if (entry.is_symlink(error) && entry.is_directory(error)) return;
        if (entry.is_directory(error)) return Walk(entry.path(), inner);
        if (!entry.is_regular_file(error)) return;
        // Includes are tested on files alone: a folder "src" does not match "*.txt" but must still
        // be entered.
        if (!include_.empty() && !AnyMatches(include_, inner.generic_string())) return;
        if (LooksLikeText(entry.path())) result_.files.push_back(entry.path().string());
    }

    // Held by reference, so both lists must outlive the walker.
    const std::vector<std::string>& include_;
    const std::vector<std::string>& exclude_;
    FolderWalk result_;
};

}  // namespace

bool GlobMatches(const std::string& glob, const std::string& relativePath) {
    if (glob.find('/') != std::string::npos) return Glob(glob, relativePath, true);
    return Glob(glob, fs::path(relativePath).filename().string(), false);
}

FolderWalk TextFilesIn(const std::string& folder, const std::vector<std::string>& include,
                       const std::vector<std::string>& exclude) {
    Walker walker(include, exclude);
    walker.Walk(folder, "");
    return walker.Take();
}

}  // namespace orthtool
