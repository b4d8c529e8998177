#include "lsp_document.h"

#include <algorithm>

#include "encoding.h"

namespace orthtool {
namespace {

// UTF-16 code units of the character (as DecodeUtf8 reads it) at `pos`,
// and its bytes.
std::pair<int64_t, size_t> Units(std::string_view text, size_t pos) {
    auto [codePoint, bytes] = DecodeUtf8(text, pos);
    return {bytes == 4 ? 2 : 1, bytes};
}

}  // namespace

Document::Document(std::string text) {
    ReplaceAll(std::move(text));
}

void Document::ReplaceAll(std::string text) {
    text_ = std::move(text);
    lineStarts_.assign(1, 0);
    for (size_t i = 1; i <= text_.size(); ++i) {
        if (StartsLine(i)) lineStarts_.push_back(i);
    }
}

bool Document::StartsLine(size_t offset) const {
    if (offset == 0 || offset > text_.size()) return offset == 0;
    char before = text_[offset - 1];
    if (before == '\n') return true;
    return before == '\r' && (offset == text_.size() || text_[offset] != '\n');
}

size_t Document::LineEnd(size_t line) const {
    if (line + 1 >= lineStarts_.size()) return text_.size();
    size_t end = lineStarts_[line + 1] - 1;  // the break's last byte
    if (end > lineStarts_[line] && text_[end] == '\n' && text_[end - 1] == '\r') --end;
    return end;
}

size_t Document::OffsetAt(const Position& position) const {
    if (position.line < 0) return 0;
    if (static_cast<size_t>(position.line) >= lineStarts_.size()) return text_.size();
    auto line = static_cast<size_t>(position.line);
    size_t offset = lineStarts_[line];
    size_t end = LineEnd(line);
    int64_t units = 0;
    while (offset < end && units < position.character) {
        auto [width, bytes] = Units(text_, offset);
        if (units + width > position.character) break;  // inside a surrogate pair
        units += width;
        offset += std::min(bytes, end - offset);
    }
    return offset;
}

bool Document::Replace(const Range& range, std::string_view newText) {
    if (Before(range.end, range.start)) return false;
    size_t from = OffsetAt(range.start);
    size_t to = std::max(from, OffsetAt(range.end));
    text_.replace(from, to - from, newText);

    // Line starts after the replaced bytes move with them; those inside are
    // found again, with the one at `from`, whose line break may have changed.
    auto first = std::lower_bound(lineStarts_.begin() + 1, lineStarts_.end(), from);
    auto last = std::upper_bound(first, lineStarts_.end(), to);
    auto delta =
        static_cast<std::ptrdiff_t>(newText.size()) - static_cast<std::ptrdiff_t>(to - from);
    for (auto it = last; it != lineStarts_.end(); ++it) {
        *it = static_cast<size_t>(static_cast<std::ptrdiff_t>(*it) + delta);
    }
    std::vector<size_t> found;
    for (size_t at = std::max<size_t>(from, 1); at <= from + newText.size(); ++at) {
        if (StartsLine(at)) found.push_back(at);
    }
    first = lineStarts_.erase(first, last);
    lineStarts_.insert(first, found.begin(), found.end());
    return true;
}

Position Document::Cursor::At(size_t offset) {
    const std::string& text = document_.text_;
    const std::vector<size_t>& starts = document_.lineStarts_;
    if (offset < byte_) {
        if (offset < starts[line_]) {
            line_ = static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), offset) -
                                        starts.begin() - 1);
        }
        byte_ = starts[line_];
        units_ = 0;
    }
    while (byte_ < text.size()) {
        auto [width, bytes] = Units(text, byte_);
        if (byte_ + bytes > offset) break;
        byte_ += bytes;
        units_ += width;
        while (line_ + 1 < starts.size() && starts[line_ + 1] <= byte_) {
            ++line_;
            units_ = 0;
        }
    }
    return {static_cast<int64_t>(line_), units_};
}

}  // namespace orthtool
