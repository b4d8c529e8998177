/*
 * Chooses a markup mode by name or by file path and masks the markup of text in that mode before
 * its words are looked at. MaskText builds a MarkupFilter for one text; its MaskLines cuts the
 * text into lines and hands each to MaskLine, which passes the line without its line end to the
 * masker that MakeMasker chose. One masker serves a filter for its whole life, so lines must be
 * fed in text order. IdentifierParts stands apart: it splits a single word at its changes of case.
 */
#include "markup.h"

#include <algorithm>

#include "markup_masks.h"

namespace orthtool {
namespace {

struct ModeRow {
    const char* name;
    Mode mode;
};

// Read in both directions, by ModeFromName and ModeName. A mode without a row here cannot be
// chosen by name, and ModeName would report it as "text".
constexpr ModeRow kModes[] = {
    {"text", Mode::kText}, {"tex", Mode::kTex},   {"markdown", Mode::kMarkdown},
    {"html", Mode::kHtml}, {"mail", Mode::kMail}, {"roff", Mode::kRoff},
    {"code", Mode::kCode},
};

struct ExtensionRow {
    const char* extension;  // lower case, with its dot
    Mode mode;
};

// Compared with the part of the lowered file name from its last dot, so a row with a capital or a
// second dot would never match.
constexpr ExtensionRow kExtensions[] = {
    {".tex", Mode::kTex},        {".ltx", Mode::kTex},
    {".latex", Mode::kTex},      {".sty", Mode::kTex},
    {".cls", Mode::kTex},        {".dtx", Mode::kTex},
    {".md", Mode::kMarkdown},    {".markdown", Mode::kMarkdown},
    {".mdown", Mode::kMarkdown}, {".mkd", Mode::kMarkdown},
    {".mkdn", Mode::kMarkdown},  {".html", Mode::kHtml},
    {".htm", Mode::kHtml},       {".xhtml", Mode::kHtml},
    {".shtml", Mode::kHtml},     {".eml", Mode::kMail},
    {".mbox", Mode::kMail},      {".msg", Mode::kMail},
    {".1", Mode::kRoff},         {".2", Mode::kRoff},
    {".3", Mode::kRoff},         {".4", Mode::kRoff},
    {".5", Mode::kRoff},         {".6", Mode::kRoff},
    {".7", Mode::kRoff},         {".8", Mode::kRoff},
    {".9", Mode::kRoff},         {".man", Mode::kRoff},
    {".roff", Mode::kRoff},      {".ms", Mode::kRoff},
    {".me", Mode::kRoff},        {".mm", Mode::kRoff},
    {".c", Mode::kCode},         {".h", Mode::kCode},
    {".cc", Mode::kCode},        {".cpp", Mode::kCode},
    {".cxx", Mode::kCode},       {".hh", Mode::kCode},
    {".hpp", Mode::kCode},       {".hxx", Mode::kCode},
    {".java", Mode::kCode},      {".js", Mode::kCode},
    {".mjs", Mode::kCode},       {".ts", Mode::kCode},
    {".go", Mode::kCode},        {".rs", Mode::kCode},
    {".py", Mode::kCode},        {".rb", Mode::kCode},
    {".pl", Mode::kCode},        {".pm", Mode::kCode},
    {".sh", Mode::kCode},        {".bash", Mode::kCode},
    {".cs", Mode::kCode},        {".swift", Mode::kCode},
    {".kt", Mode::kCode},        {".scala", Mode::kCode},
    {".php", Mode::kCode},       {".cmake", Mode::kCode},
};

// The drafts that mail programs hand their speller: mutt's are
// mutt-HOST-UID-PID-COUNT-..., in the temporary folder.
constexpr const char* kMailDraftPrefixes[] = {"mutt-", "neomutt-"};

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = markup::AsciiLower(c);
    return lower;
}

// Null means that nothing is masked: MaskLine and MaskLines then return at once.
std::unique_ptr<LineMasker> MakeMasker(Mode mode) {
    switch (mode) {
        case Mode::kText:
            return nullptr;
        case Mode::kTex:
            return MakeTexMasker();
        case Mode::kMarkdown:
            return MakeMarkdownMasker();
        case Mode::kHtml:
            return MakeHtmlMasker();
        case Mode::kMail:
            return MakeMailMasker();
        case Mode::kRoff:
            return MakeRoffMasker();
        case Mode::kCode:
            return MakeCodeMasker();
    }
    return nullptr;
}

bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}

}  // namespace

namespace markup {

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view prefix) {
    // The first test must come first: with `at` past the end, the unsigned subtraction would wrap
    // to a huge size.
    if (at > text.size() || text.size() - at < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (AsciiLower(text[at + i]) != AsciiLower(prefix[i])) return false;
    }
    return true;
}

size_t Indentation(std::string_view line, size_t* firstNonBlank) {
    size_t columns = 0;
    size_t i = 0;
    for (; i < line.size() && IsBlankByte(line[i]); ++i) {
        // A tab goes to the next multiple of 4: after one space, 1 + 4 - 1 gives column 4. For a
        // line of blanks alone, *firstNonBlank becomes its size.
        columns = line[i] == '\t' ? columns + 4 - columns % 4 : columns + 1;
    }
    *firstNonBlank = i;
    return columns;
}

}  // namespace markup

std::optional<Mode> ModeFromName(std::string_view name) {
    std::string lower = Lower(name);
    for (const ModeRow& row : kModes) {
        if (lower == row.name) return row.mode;
    }
    return std::nullopt;
}

const char* ModeName(Mode mode) {
    for (const ModeRow& row : kModes) {
        if (row.mode == mode) return row.name;
    }
    return "text";
}

std::vector<std::string> ModeNames() {
    std::vector<std::string> names;
    for (const ModeRow& row : kModes) names.emplace_back(row.name);
    return names;
}

Mode ModeForFile(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string name = Lower(slash == std::string::npos ? path : path.substr(slash + 1));
    // The prefixes win over the extension: "mutt-host-1.c" is mail, not code.
    for (const char* prefix : kMailDraftPrefixes) {
        if (name.rfind(prefix, 0) == 0) return Mode::kMail;
    }
    size_t dot = name.rfind('.');
    // A name that merely begins with its only dot, such as ".tex", has no extension and is text.
    if (dot == std::string::npos || dot == 0) return Mode::kText;
    std::string extension = name.substr(dot);
    for (const ExtensionRow& row : kExtensions) {
        if (extension == row.extension) return row.mode;
    }
    return Mode::kText;
}

MarkupFilter::MarkupFilter(Mode mode) : mode_(mode), masker_(MakeMasker(mode)) {}
MarkupFilter::~MarkupFilter() = default;
MarkupFilter::MarkupFilter(MarkupFilter&&) noexcept = default;
MarkupFilter& MarkupFilter::operator=(MarkupFilter&&) noexcept = default;

void MarkupFilter::MaskLine(std::string& line) {
    if (!masker_) return;
    size_t end = line.size();
    // The line end is held back from the masker and stays as it was: for "ab\r\n" only the first 2
    // bytes are masked.
    if (end > 0 && line[end - 1] == '\n') --end;
    if (end > 0 && line[end - 1] == '\r') --end;
    if (end == line.size()) {
        masker_->Mask(line);
        return;
    }
    std::string body = line.substr(0, end);
    masker_->Mask(body);
    line.replace(0, end, body);
}

void MarkupFilter::MaskLines(std::string& text) {
    if (!masker_) return;
    size_t start = 0;
    while (start < text.size()) {
        size_t newline = text.find('\n', start);
        size_t end = newline == std::string::npos ? text.size() : newline + 1;
        std::string line = text.substr(start, end - start);
        MaskLine(line);
        text.replace(start, end - start, line);
        // `end` was found before the replacement, so this holds only while Mask keeps the line's
        // byte count; otherwise later lines would be cut in the wrong place.
        start = end;
    }
}

std::string MaskText(std::string_view text, Mode mode) {
    std::string masked(text);
    MarkupFilter filter(mode);
    filter.MaskLines(masked);
    return masked;
}

// Parts are offset and length. "parseHTTPResponse" gives {0, 5}, {5, 4} and {9, 8}: the last
// capital of a run goes with the lower-case letter after it. Digits and other bytes count as
// neither case, so "utf8Text" is not split.
std::vector<WordPart> IdentifierParts(std::string_view word) {
    std::vector<WordPart> parts;
    size_t start = 0;
    for (size_t i = 1; i < word.size(); ++i) {
        bool lowerToUpper = IsLower(word[i - 1]) && IsUpper(word[i]);
        bool endOfCapitals =
            IsUpper(word[i - 1]) && IsUpper(word[i]) && i + 1 < word.size() && IsLower(word[i + 1]);
        if (lowerToUpper || endOfCapitals) {
            parts.push_back({start, i - start});
            start = i;
        }
    }
    // No boundary was found: a word such as "HTTP" or "Word" yields an empty list, not one part
    // covering the whole.
    if (parts.empty()) return parts;
    parts.push_back({start, word.size() - start});
    return parts;
}

}  // namespace orthtool
