// The line filters of the markup modes, one a file (markup_tex.cpp ...),
// and what they share. Only markup.cpp makes them.
#ifndef ORTH_TOOLS_MARKUP_MASKS_H
#define ORTH_TOOLS_MARKUP_MASKS_H

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "markup.h"

namespace orthtool {

std::unique_ptr<LineMasker> MakeTexMasker();
std::unique_ptr<LineMasker> MakeMarkdownMasker();
std::unique_ptr<LineMasker> MakeHtmlMasker();
std::unique_ptr<LineMasker> MakeMailMasker();
std::unique_ptr<LineMasker> MakeRoffMasker();
std::unique_ptr<LineMasker> MakeCodeMasker();

namespace markup {

// Blanks line[from, to), clipped to the line.
inline void Blank(std::string& line, size_t from, size_t to) {
    if (to > line.size()) to = line.size();
    for (size_t i = from; i < to; ++i) line[i] = ' ';
}

inline bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool IsBlankByte(char c) {
    return c == ' ' || c == '\t';
}
inline char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
// Whether `text` at `at` begins with `prefix`, ASCII letters in any case.
bool StartsWithNoCase(std::string_view text, size_t at, std::string_view prefix);
// The count of leading blanks, a tab counting up to the next multiple of 4.
size_t Indentation(std::string_view line, size_t* firstNonBlank);

}  // namespace markup
}  // namespace orthtool

#endif
