// A unified diff of a text and its corrected form, written as the text
// goes by, chunk by chunk: only the lines of the hunk being written and the
// context lines before the next change are held. Corrections never add or
// remove a line end, so line k of one text is line k of the other.
#ifndef ORTH_TOOLS_UNIFIED_DIFF_H
#define ORTH_TOOLS_UNIFIED_DIFF_H

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace orthtool {

class UnifiedDiff {
  public:
    // Lines of context around each change.
    static constexpr size_t kContext = 3;

    explicit UnifiedDiff(std::string label) : label_(std::move(label)) {}
    // Takes in the next chunk of the text and of its corrected form: the
    // diff text that is complete with it.
    std::string Add(std::string_view before, std::string_view after);
    // The rest of the diff, once the text has ended.
    std::string Finish();

  private:
    struct Line {
        std::string before;
        std::string after;
    };
    void TakeLine(Line line, std::string* out);
    void WriteHunk(size_t trailing, std::string* out);

    std::string label_;
    Line partial_;             // a line not ended yet
    size_t lines_ = 0;         // lines taken in
    std::deque<Line> window_;  // the unchanged lines before the next change
    std::vector<Line> hunk_;   // the open hunk's lines
    size_t hunkFrom_ = 0;      // the number of its first line, from 0
    size_t sinceChange_ = 0;   // unchanged lines at its end
    bool open_ = false;
    bool headerWritten_ = false;
};

}  // namespace orthtool

#endif
