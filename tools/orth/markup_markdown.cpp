// Markdown: the prose of a document without its code, link targets, HTML
// and front matter.
//
// Blanked: front matter (a first line of --- or +++ to the line that closes
// it), fenced code blocks (``` or ~~~, to the fence that closes them),
// indented code blocks (four columns, after a blank line, outside lists),
// code spans (`...`, a run of backticks to a run of the same length), link
// and image targets ([text](target "title"), ![alt](src), [text][label]),
// link reference definitions, autolinks (<https://...>), HTML tags and
// blocks (read as the html mode reads them: their text stays), entity
// references and backslash escapes. Link texts and image descriptions stay.
//
// A block parser of the whole document would know more (lazy
// continuation lines, list nesting), but cannot say where in the original
// bytes each piece of an inline lies, nor read a line at a time; these rules
// read the common forms line by line.
#include "markup_masks.h"

namespace orthtool {
namespace {

using markup::Blank;
using markup::Indentation;
using markup::IsAsciiDigit;
using markup::IsAsciiLetter;
using markup::IsBlankByte;

bool IsBlankLine(const std::string& line) {
    for (char c : line) {
        if (!IsBlankByte(c)) return false;
    }
    return true;
}

// The line without trailing blanks equals `text`.
bool LineIs(const std::string& line, const char* text) {
    size_t end = line.size();
    while (end > 0 && IsBlankByte(line[end - 1])) --end;
    return line.compare(0, end, text) == 0 && std::char_traits<char>::length(text) == end;
}

// The length of the run of `c` at `at`.
size_t RunOf(const std::string& line, size_t at, char c) {
    size_t end = at;
    while (end < line.size() && line[end] == c) ++end;
    return end - at;
}

bool StartsListItem(const std::string& line, size_t at) {
    if (at >= line.size()) return false;
    char c = line[at];
    if (c == '-' || c == '*' || c == '+') return at + 1 >= line.size() || IsBlankByte(line[at + 1]);
    size_t end = at;
    while (end < line.size() && IsAsciiDigit(line[end])) ++end;
    return end > at && end < line.size() && (line[end] == '.' || line[end] == ')') &&
           (end + 1 >= line.size() || IsBlankByte(line[end + 1]));
}

// [label]: target ... at `at`.
bool IsReferenceDefinition(const std::string& line, size_t at) {
    if (at >= line.size() || line[at] != '[') return false;
    size_t close = line.find("]:", at);
    return close != std::string::npos && line.find(']', at) == close;
}

// Where the bracket opened at `open` closes on the line (nesting), or npos.
size_t Matching(const std::string& line, size_t open, char opening, char closing) {
    int depth = 0;
    for (size_t i = open; i < line.size(); ++i) {
        if (line[i] == '\\') {
            ++i;
            continue;
        }
        if (line[i] == opening) ++depth;
        if (line[i] == closing && --depth == 0) return i;
    }
    return std::string::npos;
}

class MarkdownMasker : public LineMasker {
  public:
    MarkdownMasker() : html_(MakeHtmlMasker()) {}

    void Mask(std::string& line) override {
        bool first = lines_++ == 0;
        if (InFrontMatter(line, first) || InFence(line)) return;
        if (IsBlankLine(line)) {
            blankBefore_ = true;
            codeSpan_ = 0;
            htmlBlock_ = false;
            return;
        }
        bool blankBefore = blankBefore_;
        blankBefore_ = false;
        size_t at = 0;
        size_t indent = Indentation(line, &at);
        if (indent >= 4 && codeSpan_ == 0 && !inList_ && (blankBefore || indentedCode_)) {
            indentedCode_ = true;
            Blank(line, 0, line.size());
            return;
        }
        indentedCode_ = false;
        if (StartsListItem(line, at)) {
            inList_ = true;
        } else if (indent == 0 && blankBefore) {
            inList_ = false;
        }
        if (indent < 4 && StartsFence(line, at)) return;
        if (indent < 4 && IsReferenceDefinition(line, at)) {
            Blank(line, 0, line.size());
            return;
        }
        if (indent < 4 && at + 1 < line.size() && line[at] == '<' &&
            (IsAsciiLetter(line[at + 1]) || line[at + 1] == '/' || line[at + 1] == '!')) {
            htmlBlock_ = true;
        }
        if (htmlBlock_) {
            html_->Mask(line);
            return;
        }
        MaskInline(line);
    }

  private:
    bool InFrontMatter(std::string& line, bool first) {
        if (first && (LineIs(line, "---") || LineIs(line, "+++"))) {
            frontMatterEnd_ = line.substr(0, 3);
        } else if (frontMatterEnd_.empty()) {
            return false;
        } else if (LineIs(line, frontMatterEnd_.c_str()) || LineIs(line, "...")) {
            frontMatterEnd_.clear();
        }
        Blank(line, 0, line.size());
        return true;
    }

    bool InFence(std::string& line) {
        if (fenceLength_ == 0) return false;
        size_t at = 0;
        size_t indent = Indentation(line, &at);
        size_t run = at < line.size() ? RunOf(line, at, fence_) : 0;
        if (indent < 4 && run >= fenceLength_ && IsBlankLine(line.substr(at + run))) {
            fenceLength_ = 0;
        }
        Blank(line, 0, line.size());
        return true;
    }

    bool StartsFence(std::string& line, size_t at) {
        if (at >= line.size() || (line[at] != '`' && line[at] != '~')) return false;
        size_t run = RunOf(line, at, line[at]);
        if (run < 3) return false;
        // An info string of a backtick fence holds no backtick.
        if (line[at] == '`' && line.find('`', at + run) != std::string::npos) return false;
        fence_ = line[at];
        fenceLength_ = run;
        Blank(line, 0, line.size());
        return true;
    }

    void MaskInline(std::string& line) {
        size_t i = 0;
        while (i < line.size()) {
            if (codeSpan_ > 0) {
                i = InCodeSpan(line, i);
                continue;
            }
            if (htmlComment_) {
                i = InHtmlComment(line, i);
                continue;
            }
            char c = line[i];
            if (c == '`') {
                codeSpan_ = RunOf(line, i, '`');
                Blank(line, i, i + codeSpan_);
                i += codeSpan_;
            } else if (c == '\\' && i + 1 < line.size() && !IsAsciiLetter(line[i + 1]) &&
                       !IsAsciiDigit(line[i + 1])) {
                Blank(line, i, i + 2);
                i += 2;
            } else if (c == ']') {
                i = AfterLinkText(line, i);
            } else if (c == '<') {
                i = AngleBracket(line, i);
            } else if (c == '&') {
                i = Entity(line, i);
            } else {
                ++i;
            }
        }
    }

    size_t InCodeSpan(std::string& line, size_t i) {
        for (size_t at = i; at < line.size(); ++at) {
            if (line[at] != '`') continue;
            size_t run = RunOf(line, at, '`');
            if (run == codeSpan_) {
                Blank(line, i, at + run);
                codeSpan_ = 0;
                return at + run;
            }
            at += run - 1;
        }
        Blank(line, i, line.size());
        return line.size();
    }

    size_t InHtmlComment(std::string& line, size_t i) {
        size_t end = line.find("-->", i);
        size_t after = end == std::string::npos ? line.size() : end + 3;
        Blank(line, i, after);
        if (end != std::string::npos) htmlComment_ = false;
        return after;
    }

    // After the ] of a link text: the (target "title") or [label] that
    // follows it.
    size_t AfterLinkText(std::string& line, size_t i) {
        size_t next = i + 1;
        if (next >= line.size() || (line[next] != '(' && line[next] != '[')) return next;
        size_t close = Matching(line, next, line[next], line[next] == '(' ? ')' : ']');
        if (close == std::string::npos) return next;
        Blank(line, next, close + 1);
        return close + 1;
    }

    // An autolink, an HTML comment or tag, or a plain <.
    size_t AngleBracket(std::string& line, size_t i) {
        if (line.compare(i, 4, "<!--") == 0) {
            htmlComment_ = true;
            Blank(line, i, i + 4);
            return i + 4;
        }
        size_t close = line.find('>', i);
        if (close == std::string::npos || i + 1 >= line.size()) return i + 1;
        std::string inside = line.substr(i + 1, close - i - 1);
        bool autolink = inside.find_first_of(" \t") == std::string::npos &&
                        inside.find_first_of(":@") != std::string::npos;
        char first = line[i + 1];
        bool tag = IsAsciiLetter(first) || first == '/' || first == '!' || first == '?';
        if (!autolink && !tag) return i + 1;
        Blank(line, i, close + 1);
        return close + 1;
    }

    // &name; &#123; &#x1F; are blanked; a lone & stays.
    size_t Entity(std::string& line, size_t i) {
        size_t end = i + 1;
        if (end < line.size() && line[end] == '#') ++end;
        size_t nameStart = end;
        while (end < line.size() && (IsAsciiLetter(line[end]) || IsAsciiDigit(line[end]))) ++end;
        if (end == nameStart || end >= line.size() || line[end] != ';') return i + 1;
        Blank(line, i, end + 1);
        return end + 1;
    }

    std::unique_ptr<LineMasker> html_;  // HTML blocks
    long lines_ = 0;
    std::string frontMatterEnd_;  // "---" or "+++" inside front matter
    char fence_ = '`';
    size_t fenceLength_ = 0;  // inside a fenced code block when not 0
    size_t codeSpan_ = 0;     // the backticks that opened the code span being read
    bool htmlComment_ = false;
    bool htmlBlock_ = false;
    bool blankBefore_ = true;
    bool indentedCode_ = false;
    bool inList_ = false;
};

}  // namespace

std::unique_ptr<LineMasker> MakeMarkdownMasker() {
    return std::make_unique<MarkdownMasker>();
}

}  // namespace orthtool
