// Markup modes: what of a text is prose to check. A mode's filter blanks
// every byte that is markup (a TeX command, a Markdown code span, an HTML
// tag, a mail header, a roff request, the code around a comment ...) and
// keeps the line ends, so the checker sees the prose at the very offsets it
// has in the original text: lines, columns and byte offsets need no mapping.
//
// The filters read a line at a time and carry their state from line to
// line (a TeX math display, a fenced code block, an HTML comment or a mail's
// headers run over many lines), so a text can be masked as it is read. The
// markup they look for is ASCII: any byte from 0x80 up is text to them, so
// the same filter serves UTF-8 and 8-bit text.
#ifndef ORTH_TOOLS_MARKUP_H
#define ORTH_TOOLS_MARKUP_H

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orthtool {

enum class Mode { kText, kTex, kMarkdown, kHtml, kMail, kRoff, kCode };

// A mode by its name (text, tex, markdown, html, mail, roff, code), in any case.
std::optional<Mode> ModeFromName(std::string_view name);
const char* ModeName(Mode mode);
// The names, in the order of the help.
std::vector<std::string> ModeNames();

// The mode a file's name suggests: its extension (.tex, .md, .html, .eml,
// .1 to .9, .c ...) or a mail program's draft name (mutt-...); text for any
// other name and for standard input ("-").
Mode ModeForFile(const std::string& path);

// One line's filter for one mode; see markup.cpp.
class LineMasker {
  public:
    virtual ~LineMasker() = default;
    // Blanks the markup of one line, given without its line end.
    virtual void Mask(std::string& line) = 0;
};

class MarkupFilter {
  public:
    explicit MarkupFilter(Mode mode);
    ~MarkupFilter();
    MarkupFilter(MarkupFilter&&) noexcept;
    MarkupFilter& operator=(MarkupFilter&&) noexcept;

    Mode mode() const { return mode_; }
    // Blanks the markup of the next line of the text, in place. The line may
    // end with "\n" or "\r\n" (kept) or be the last one, without an end.
    void MaskLine(std::string& line);
    // The same for a block of whole lines (or the rest of a text), each
    // line in turn.
    void MaskLines(std::string& text);

  private:
    Mode mode_;
    std::unique_ptr<LineMasker> masker_;  // none for plain text
};

// A whole text with its markup blanked: the same size, the same line ends.
std::string MaskText(std::string_view text, Mode mode);

// Where an identifier divides into words: at a lower-case letter followed by
// a capital ("parseValue": parse, Value) and before the last capital of a
// run that a lower-case letter follows ("HTTPServer": HTTP, Server). Only
// ASCII letters mark a division. Empty for a word that does not divide.
struct WordPart {
    size_t offset;
    size_t length;
};
std::vector<WordPart> IdentifierParts(std::string_view word);

}  // namespace orthtool

#endif
