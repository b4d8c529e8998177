/*
 * Turns two texts that arrive in parallel chunks into the hunks of a unified diff. Add pairs their
 * lines and hands each ended pair to TakeLine, which holds unchanged pairs in window_ until a
 * differing pair opens a hunk in hunk_. WriteHunk prints that hunk and refills window_ from its
 * tail. Finish comes last, as it flushes the unended line and the open hunk.
 */
#include "unified_diff.h"

namespace orthtool {
namespace {

void AppendDiffLine(std::string& out, char mark, std::string_view line) {
    out.push_back(mark);
    out.append(line);
    if (line.empty() || line.back() != '\n') out += "\n\\ No newline at end of file\n";
}

}  // namespace

std::string UnifiedDiff::Add(std::string_view before, std::string_view after) {
    std::string out;
    size_t a = 0, b = 0;
    while (a < before.size()) {
        size_t endA = before.find('\n', a);
        size_t endB = after.find('\n', b);
        if (endA == std::string_view::npos || endB == std::string_view::npos) break;
        partial_.before.append(before.substr(a, endA + 1 - a));
        partial_.after.append(after.substr(b, endB + 1 - b));
        TakeLine(std::move(partial_), &out);
        partial_ = {};
        a = endA + 1, b = endB + 1;
    }
    // What follows the last line end waits in partial_, so a line cut by a chunk, "ab" then "c\n",
    // reaches TakeLine once, as "abc\n".
    partial_.before.append(before.substr(a));
    partial_.after.append(after.substr(b));
    return out;
}

std::string UnifiedDiff::Finish() {
    std::string out;
    if (!partial_.before.empty() || !partial_.after.empty()) TakeLine(std::move(partial_), &out);
    partial_ = {};
    if (open_) WriteHunk(sinceChange_ < kContext ? sinceChange_ : kContext, &out);
    return out;
}

// Changes with fewer than 2 * kContext unchanged lines between them share
// a hunk.
void UnifiedDiff::TakeLine(Line line, std::string* out) {
    ++lines_;
    if (line.before != line.after) {
        if (!open_) {
            // With the change on the tenth line, lines_ is 10 and window_ holds 3: the hunk starts
            // at 6, counted from 0, and its header says 7.
            hunkFrom_ = lines_ - 1 - window_.size();
            hunk_.assign(std::make_move_iterator(window_.begin()),
                         std::make_move_iterator(window_.end()));
            window_.clear();
            open_ = true;
        }
        hunk_.push_back(std::move(line));
        sinceChange_ = 0;
        return;
    }
    if (open_) {
        hunk_.push_back(std::move(line));
        // The sixth unchanged line closes the hunk: three end it, and the other three can open the
        // next without overlap.
        if (++sinceChange_ < 2 * kContext) return;
        WriteHunk(kContext, out);
        return;
    }
    window_.push_back(std::move(line));
    if (window_.size() > kContext) window_.pop_front();
}

// Writes the open hunk with `trailing` of the unchanged lines at its end;
// the last kContext of them stay as the context of the next one.
void UnifiedDiff::WriteHunk(size_t trailing, std::string* out) {
    // With 5 unchanged lines at the end and a trailing of 3, the last 2 are left out. A trailing
    // above sinceChange_ would take count past the end of hunk_.
    size_t count = hunk_.size() - (sinceChange_ - trailing);
    if (!headerWritten_) {
        *out += "--- " + label_ + "\n+++ " + label_ + "\n";
        headerWritten_ = true;
    }
    std::string range = std::to_string(hunkFrom_ + 1) + "," + std::to_string(count);
    *out += "@@ -" + range + " +" + range + " @@\n";
    for (size_t k = 0; k < count; ++k) {
        const Line& line = hunk_[k];
        if (line.before == line.after) {
            AppendDiffLine(*out, ' ', line.before);
        } else {
            AppendDiffLine(*out, '-', line.before);
            AppendDiffLine(*out, '+', line.after);
        }
    }
    window_.clear();
    size_t keep = sinceChange_ < kContext ? sinceChange_ : kContext;
    for (size_t k = hunk_.size() - keep; k < hunk_.size(); ++k)
        window_.push_back(std::move(hunk_[k]));
    hunk_.clear();
    open_ = false;
    sinceChange_ = 0;
}

}  // namespace orthtool
