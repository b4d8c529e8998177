// An open document of the language server: its text in UTF-8, edited in
// place by ranges as the editor sends them, and the conversion between byte
// offsets and the editor's positions.
//
// A position is a line (from 0) and a character within it counted in UTF-16
// code units (from 0), as the protocol says: a character outside the Basic
// Multilingual Plane counts 2. Lines end at LF, CR LF or a lone CR. A
// position past the end of its line stands for the line's end, one past the
// last line for the end of the text; one inside a surrogate pair for the
// start of its character.
#ifndef ORTH_TOOLS_LSP_DOCUMENT_H
#define ORTH_TOOLS_LSP_DOCUMENT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orthtool {

struct Position {
    int64_t line = 0;
    int64_t character = 0;  // UTF-16 code units
    bool operator==(const Position&) const = default;
};

struct Range {
    Position start;
    Position end;
    bool operator==(const Range&) const = default;
};

inline bool Before(const Position& a, const Position& b) {
    return a.line < b.line || (a.line == b.line && a.character < b.character);
}

class Document {
  public:
    explicit Document(std::string text = "");

    const std::string& text() const { return text_; }
    size_t LineCount() const { return lineStarts_.size(); }
    // The byte offset of a position.
    size_t OffsetAt(const Position& position) const;
    // Replaces the text of a range; false, and nothing changed, for a range
    // whose end comes before its start.
    bool Replace(const Range& range, std::string_view newText);
    void ReplaceAll(std::string text);

    // Walks the text character by character: the positions of ascending
    // byte offsets in time proportional to the distance walked. A step back
    // starts again from the line's start, or from the text's.
    class Cursor {
      public:
        explicit Cursor(const Document& document) : document_(document) {}
        // The position of the character that starts at `offset` (or, inside
        // a character, of the one that holds it); the end of the text past
        // it.
        Position At(size_t offset);

      private:
        const Document& document_;
        size_t byte_ = 0;
        size_t line_ = 0;
        int64_t units_ = 0;  // UTF-16 units from the start of the line
    };

  private:
    // Where line i's text ends: before its line break, or at the text's end.
    size_t LineEnd(size_t line) const;
    bool StartsLine(size_t offset) const;

    std::string text_;
    std::vector<size_t> lineStarts_;  // the first is 0
};

}  // namespace orthtool

#endif
