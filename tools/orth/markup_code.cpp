// Source code: only comments and string literals are prose. Comments are
// // and /* */ (over lines), and # followed by a blank or the line's end
// (scripts; #include and #[attr] are code). Strings are "...", '...' (when
// closed on the line) and the triple-quoted """...""" and '''...''' (over
// lines); their backslash escapes are blanked. Everything else is blanked.
// Inside what stays, an underscore joining an identifier's words
// (snake_case) becomes a blank, so that each word is checked; camelCase
// identifiers are divided where the words are read (IdentifierParts).
#include "markup_masks.h"

namespace orthtool {
namespace {

using markup::Blank;
using markup::IsBlankByte;

class CodeMasker : public LineMasker {
  public:
    void Mask(std::string& line) override {
        if (lines_++ == 0 && line.rfind("#!", 0) == 0) {  // the interpreter line
            Blank(line, 0, line.size());
            return;
        }
        size_t i = 0;
        while (i < line.size()) {
            if (blockComment_) {
                i = InBlockComment(line, i);
            } else if (!tripleQuote_.empty()) {
                i = InString(line, i, tripleQuote_);
            } else {
                i = InCode(line, i);
            }
        }
    }

  private:
    size_t InCode(std::string& line, size_t i) {
        char c = line[i];
        char next = i + 1 < line.size() ? line[i + 1] : '\0';
        if (c == '/' && next == '/') return KeepRest(line, i, 2);
        if (c == '#' && (next == '\0' || IsBlankByte(next) || next == '#')) {
            return KeepRest(line, i, 1);
        }
        if (c == '/' && next == '*') {
            blockComment_ = true;
            Blank(line, i, i + 2);
            return i + 2;
        }
        if ((c == '"' || c == '\'') && line.compare(i, 3, std::string(3, c)) == 0) {
            tripleQuote_ = std::string(3, c);
            Blank(line, i, i + 3);
            return i + 3;
        }
        if (c == '"' || (c == '\'' && ClosesOnLine(line, i))) {
            Blank(line, i, i + 1);
            size_t end = InString(line, i + 1, std::string(1, c));
            return end;
        }
        Blank(line, i, i + 1);
        return i + 1;
    }

    // A '...' is a string only when it closes on its line (a lifetime or an
    // apostrophe in code does not).
    static bool ClosesOnLine(const std::string& line, size_t open) {
        for (size_t i = open + 1; i < line.size(); ++i) {
            if (line[i] == '\\') {
                ++i;
            } else if (line[i] == '\'') {
                return true;
            }
        }
        return false;
    }

    size_t KeepRest(std::string& line, size_t i, size_t marker) {
        Blank(line, i, i + marker);
        SplitWords(line, i + marker, line.size());
        return line.size();
    }

    size_t InBlockComment(std::string& line, size_t i) {
        size_t end = line.find("*/", i);
        size_t stop = end == std::string::npos ? line.size() : end;
        SplitWords(line, i, stop);
        if (end == std::string::npos) return line.size();
        Blank(line, end, end + 2);
        blockComment_ = false;
        return end + 2;
    }

    // Inside a string that `quote` closes. A one-quote string ends with
    // its line.
    size_t InString(std::string& line, size_t i, const std::string& quote) {
        size_t from = i;
        while (i < line.size()) {
            if (line[i] == '\\') {
                SplitWords(line, from, i);
                Blank(line, i, i + 2);
                i += 2;
                from = i;
                continue;
            }
            if (line.compare(i, quote.size(), quote) == 0) {
                size_t end = i + quote.size();  // before the quote it refers to is cleared
                SplitWords(line, from, i);
                Blank(line, i, end);
                tripleQuote_.clear();
                return end;
            }
            ++i;
        }
        SplitWords(line, from, line.size());
        return line.size();
    }

    // snake_case: the underscores of the kept text become blanks.
    static void SplitWords(std::string& line, size_t from, size_t to) {
        for (size_t i = from; i < to && i < line.size(); ++i) {
            if (line[i] == '_') line[i] = ' ';
        }
    }

    long lines_ = 0;
    bool blockComment_ = false;
    std::string tripleQuote_;  // """ or ''' inside a string that runs over lines
};

}  // namespace

std::unique_ptr<LineMasker> MakeCodeMasker() {
    return std::make_unique<CodeMasker>();
}

}  // namespace orthtool
