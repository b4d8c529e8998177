// The markup modes' filters: what each mode leaves to be checked, that
// offsets and line ends stay where they were, and that reading a line at a
// time gives what reading the whole text gives.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "markup.h"

namespace {

using orthtool::IdentifierParts;
using orthtool::MarkupFilter;
using orthtool::MaskText;
using orthtool::Mode;
using orthtool::ModeForFile;
using orthtool::ModeFromName;

// The words a masked text leaves: runs of letters, digits, apostrophes and
// bytes from 0x80 up, as the engine's walk would begin them.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        // A char may be signed, and isalnum is undefined for negative values, so the accented
        // bytes must be made unsigned first.
        auto byte = static_cast<unsigned char>(c);
        // An underscore ends a word, so parse_vaule would count as parse and vaule. An apostrophe
        // does not, so a quote mark left unmasked shows up as part of a word.
        if (std::isalnum(byte) != 0 || c == '\'' || byte >= 0x80) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    // The last word has no separator after it when the text ends there, and would be lost without
    // this.
    if (!word.empty()) words.push_back(word);
    return words;
}

// The kept words are listed in the order of the text, repeats included. Text is a C string and so
// cannot hold a zero byte.
struct Case {
    Mode mode;
    const char* text;
    std::vector<std::string> kept;
};

// Three tests walk this table, so a new row is also checked for its offsets and for reading by
// lines. An empty list means that no word may be left. In the row with 'c' the quotes must go, or
// the word would keep them; and the n of the escape must go with its backslash, or "nnext" would
// appear.
const Case kCases[] = {
    // TeX: commands and their non-text arguments, math, comments, verbatim.
    {Mode::kTex, "\\emph{recieve} \\textbf{Teh}", {"recieve", "Teh"}},
    {Mode::kTex, "see \\ref{fig:one} and \\cite[p.~4]{knuth84}", {"see", "and"}},
    {Mode::kTex, "\\label{sec:intro}\\section{Introdction}", {"Introdction"}},
    {Mode::kTex, "\\section*{Results} text", {"Results", "text"}},
    {Mode::kTex, "\\begin{itemize}[noitemsep]\n\\item One\n\\end{itemize}", {"One"}},
    {Mode::kTex, "\\begin{tabular}{lcr} a & b \\\\ \\end{tabular}", {"a", "b"}},
    {Mode::kTex, "mass $E = mc^2$ and $$\\frac{ab}{cd}$$ end", {"mass", "and", "end"}},
    {Mode::kTex, "at \\(x_{ij}\\) or \\[ \\sum_k y \\] here", {"at", "or", "here"}},
    {Mode::kTex, "\\begin{equation}\nfoo = bar\n\\end{equation} after", {"after"}},
    {Mode::kTex, "\\begin{verbatim}\nint mian;\n\\end{verbatim}\nafter", {"after"}},
    {Mode::kTex, "kept % a comment wrods\n100\\% sure", {"kept", "100", "sure"}},
    {Mode::kTex, "\\usepackage[utf8]{inputenc}\n\\documentclass{article}", {}},
    {Mode::kTex, "\\href{http://x.org/pth}{the site} \\url{http://y.org}", {"the", "site"}},
    {Mode::kTex, "\\verb|int x;| then \\footnote{a nte}", {"then", "a", "nte"}},
    {Mode::kTex, "\\cite{one,\n  two} after", {"after"}},
    {Mode::kTex, "price \\$5 and $a \\$ b$ c", {"price", "5", "and", "c"}},
    // Markdown: code, link and image targets, HTML, front matter.
    {Mode::kMarkdown, "---\ntitle: Teh\n---\n# Heading", {"Heading"}},
    {Mode::kMarkdown, "Use `git comit` now", {"Use", "now"}},
    {Mode::kMarkdown, "Use ``a ` b`` now", {"Use", "now"}},
    {Mode::kMarkdown, "```sh\nmake instal\n```\nafter", {"after"}},
    {Mode::kMarkdown, "~~~~\ncode\n~~~\nstill\n~~~~\nafter", {"after"}},
    {Mode::kMarkdown, "para\n\n    indented cod\n\nafter", {"para", "after"}},
    {Mode::kMarkdown, "- item\n\n    more of the item", {"item", "more", "of", "the", "item"}},
    {Mode::kMarkdown, "a [link txt](http://x.org/pth \"Titel\") b", {"a", "link", "txt", "b"}},
    {Mode::kMarkdown, "![an imge](pics/fgure.png) [ref][lbl]", {"an", "imge", "ref"}},
    {Mode::kMarkdown, "[lbl]: http://x.org/pth \"Titel\"\nnext", {"next"}},
    {Mode::kMarkdown,
     "see <http://x.org/pth> and <b class=\"xx\">bold</b>",
     {"see", "and", "bold"}},
    {Mode::kMarkdown, "<div class=\"note\">\nInside it\n</div>", {"Inside", "it"}},
    {Mode::kMarkdown, "a &nbsp; b <!-- hiden\nnote --> c", {"a", "b", "c"}},
    {Mode::kMarkdown, "x \\`not code\\` y", {"x", "not", "code", "y"}},
    // HTML: tags, attributes but alt and title, script, style, comments.
    {Mode::kHtml, "a <b class=\"wrod\">word</b>", {"a", "word"}},
    {Mode::kHtml,
     "<img src=\"pic.png\" alt=\"a picture\" title='Its titel'>",
     {"a", "picture", "Its", "titel"}},
    {Mode::kHtml, "<img alt=unquoted src=x.png>", {"unquoted"}},
    {Mode::kHtml, "<p\n  class=\"x\"\n  title=\"over lines\">text</p>", {"over", "lines", "text"}},
    {Mode::kHtml, "<script>\nvar mian = 1;\n</script>after", {"after"}},
    {Mode::kHtml, "<STYLE>p { colr: red }</STYLE>x", {"x"}},
    {Mode::kHtml, "<!DOCTYPE html><!-- a\nnote -->body", {"body"}},
    {Mode::kHtml, "a < b and &eacute;cole", {"a", "b", "and", "eacute", "cole"}},
    // Mail: headers but Subject, quoted lines, the signature.
    {Mode::kMail,
     "From: Ann <ann@x.org>\nSubject: Teh plan\n  goes on\nTo: b@y.org\n\nBody",
     {"Teh", "plan", "goes", "on", "Body"}},
    {Mode::kMail, "Hi,\n> quoted wrod\n  >> deeper\nmine", {"Hi", "mine"}},
    {Mode::kMail, "text\n-- \nAnn Smiht\nPhone", {"text"}},
    {Mode::kMail,
     "Not a header line\nSubject: kept",
     {"Not", "a", "header", "line", "Subject", "kept"}},
    // roff: requests, escapes, comments.
    {Mode::kRoff, ".TH ORTH 1 2024\n.SH NAME\northe \\- a tool", {"NAME", "orthe", "a", "tool"}},
    {Mode::kRoff,
     ".B bold\n.\\\" a commment\ntext \\fBword\\fR end",
     {"bold", "text", "word", "end"}},
    {Mode::kRoff, "a \\(em b \\*[name] c \\s-2small\\s0 d", {"a", "b", "c", "small", "d"}},
    {Mode::kRoff, "x \\h'1i' y \\\" comment", {"x", "y"}},
    {Mode::kRoff, ".nr PD 0\n.de XX\n'sp 2", {}},
    // Code: comments and strings only, snake_case divided.
    {Mode::kCode, "int parse_vaule = 2; // the hepler_func", {"the", "hepler", "func"}},
    {Mode::kCode, "f(\"a strng\\nnext\", 'c');", {"a", "strng", "next", "c"}},
    {Mode::kCode, "/* block\n comment */ code /* x */", {"block", "comment", "x"}},
    {Mode::kCode, "#include <vector>\n# a note\n#[derive(Debug)]", {"a", "note"}},
    {Mode::kCode, "\"\"\"Doc\nstring\"\"\" code", {"Doc", "string"}},
    {Mode::kCode, "#!/bin/sh\necho hi", {}},
    {Mode::kCode, "fn f<'a>(x: &'a str) // ok", {"a", "x", "ok"}},
    {Mode::kCode, "let s = \"unclosed\nnext_line", {"unclosed"}},
    // Plain text: everything.
    {Mode::kText, "\\emph{x} <b> `y`", {"emph", "x", "b", "y"}},
};

TEST(Markup, EachModeKeepsOnlyItsProse) {
    for (const Case& c : kCases) {
        std::string masked = MaskText(c.text, c.mode);
        // Comparing whole lists catches both faults: markup that was left in and prose that was
        // taken out.
        EXPECT_EQ(Words(masked), c.kept) << orthtool::ModeName(c.mode) << ": " << c.text;
    }
}

TEST(Markup, OffsetsAndLineEndsStayWhereTheyWere) {
    for (const Case& c : kCases) {
        std::string text = c.text;
        std::string masked = MaskText(text, c.mode);
        // Must stop the test when it fails, since the loop below uses one index for both strings.
        ASSERT_EQ(masked.size(), text.size()) << c.text;
        for (size_t i = 0; i < text.size(); ++i) {
            // A byte is kept or blanked; line ends are never touched.
            if (text[i] == '\n') {
                EXPECT_EQ(masked[i], '\n') << c.text;
            } else if (masked[i] != ' ') {
                // What is not a blank must be the very byte that stood there, so a mask can remove
                // text but never put in or move any. A blank in the original passes either way.
                EXPECT_EQ(masked[i], text[i]) << c.text;
            }
        }
    }
}

TEST(Markup, ALineAtATimeMasksAsTheWholeText) {
    for (const Case& c : kCases) {
        // Gives each case a CR LF and a last line without a line end, the two ends a reader by
        // lines can get wrong.
        std::string text = std::string(c.text) + "\r\nlast";
        // One filter serves the whole text, because constructs such as verbatim or a block comment
        // run over several lines. The lines must reach it in order, and each text needs a new one.
        MarkupFilter filter(c.mode);
        std::string joined;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            // Takes the line feed along with its line, and the rest of the text if there is none.
            // For "ab\ncd" the pieces are 0 to 3 and 3 to 5.
            end = end == std::string::npos ? text.size() : end + 1;
            std::string line = text.substr(start, end - start);
            // Masks the line in place, so what is joined is the filter's result and not the
            // original.
            filter.MaskLine(line);
            joined += line;
            start = end;
        }
        EXPECT_EQ(joined, MaskText(text, c.mode)) << c.text;
        // The test above checks only the line feed; this one asks that a CR before it be kept too.
        EXPECT_NE(joined.find("\r\n"), std::string::npos);
    }
}

TEST(Markup, TheWordsKeepTheirColumnsAndAccentedBytes) {
    std::string text = "\\emph{caf\xC3\xA9} \\ref{x} na\xC3\xAFve";
    std::string masked = MaskText(text, Mode::kTex);
    // Looks for both bytes of the accented letter together, so blanking either one fails. The
    // words start at bytes 6 and 21, and a lost word would give npos instead.
    EXPECT_EQ(masked.find("caf\xC3\xA9"), text.find("caf\xC3\xA9"));
    EXPECT_EQ(masked.find("na\xC3\xAFve"), text.find("na\xC3\xAFve"));
}

TEST(Markup, ModesByNameAndByFileName) {
    // The case of a name does not matter, but only the known names count: "latex" gives no mode,
    // not a near guess.
    EXPECT_EQ(ModeFromName("TeX"), Mode::kTex);
    EXPECT_EQ(ModeFromName("markdown"), Mode::kMarkdown);
    EXPECT_EQ(ModeFromName("latex"), std::nullopt);
    // The rows fix the less plain choices: an ending in capitals counts, a mail program's
    // temporary file is known without any ending, a name that is only ".md" has no ending, and a
    // dot in a folder's name says nothing about the file.
    struct FileCase {
        const char* path;
        Mode mode;
    } files[] = {
        {"paper.tex", Mode::kTex},
        {"docs/README.md", Mode::kMarkdown},
        {"INDEX.HTM", Mode::kHtml},
        {"letter.eml", Mode::kMail},
        {"/tmp/mutt-host-1000-42-7", Mode::kMail},
        {"orth.1", Mode::kRoff},
        {"src/main.cpp", Mode::kCode},
        {"notes.txt", Mode::kText},
        {"Makefile", Mode::kText},
        {".md", Mode::kText},
        {"-", Mode::kText},
        {"dir.tex/plain", Mode::kText},
    };
    for (const FileCase& f : files) EXPECT_EQ(ModeForFile(f.path), f.mode) << f.path;
}

TEST(Markup, IdentifiersDivideAtTheirWords) {
    // A word with no division inside gives an empty list, not a list of itself, so a caller can
    // tell that there is nothing to divide. In a run of capitals the last one belongs to the small
    // letters after it: HTTPServer gives HTTP and Server.
    struct PartCase {
        const char* word;
        std::vector<std::string> parts;
    } cases[] = {
        {"parseValue", {"parse", "Value"}},
        {"HTTPServer", {"HTTP", "Server"}},
        {"getHTTP", {"get", "HTTP"}},
        {"XMLHttpRequest", {"XML", "Http", "Request"}},
        {"plain", {}},
        {"Capital", {}},
        {"ALLCAPS", {}},
        {"a", {}},
        {"", {}},
    };
    for (const PartCase& c : cases) {
        std::string word = c.word;
        std::vector<std::string> parts;
        for (const orthtool::WordPart& part : IdentifierParts(word)) {
            // Parts are places in the word, not copies. getHTTP gives offset 0 with length 3 and
            // offset 3 with length 4, and the text is cut out here for comparison.
            parts.push_back(word.substr(part.offset, part.length));
        }
        EXPECT_EQ(parts, c.parts) << c.word;
    }
}

}  // namespace
