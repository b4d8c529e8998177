// Fuzz target: the markup modes' filters over arbitrary text. A filter must
// keep the text's size and line ends, only ever blank a byte (never move or
// invent one), and mask a text read a line at a time exactly as it masks
// the whole; an identifier's parts must cover it in order.
//
// Input: one byte that chooses the mode, then the text.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <string_view>

#include "markup.h"

namespace {

using orthtool::Mode;

constexpr Mode kModes[] = {Mode::kText, Mode::kTex,  Mode::kMarkdown, Mode::kHtml,
                           Mode::kMail, Mode::kRoff, Mode::kCode};

void CheckMasked(const std::string& text, const std::string& masked) {
    if (masked.size() != text.size()) abort();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && masked[i] != '\n') abort();
        if (masked[i] != text[i] && masked[i] != ' ') abort();
    }
}

std::string LineByLine(const std::string& text, Mode mode) {
    orthtool::MarkupFilter filter(mode);
    std::string joined;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(start, end - start);
        filter.MaskLine(line);
        joined += line;
        start = end;
    }
    return joined;
}

void CheckParts(std::string_view word) {
    size_t at = 0;
    for (const orthtool::WordPart& part : orthtool::IdentifierParts(word)) {
        if (part.offset != at || part.length == 0) abort();
        at += part.length;
    }
    if (at != 0 && at != word.size()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Mode mode = kModes[data[0] % (sizeof kModes / sizeof kModes[0])];
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string masked = orthtool::MaskText(text, mode);
    CheckMasked(text, masked);
    if (LineByLine(text, mode) != masked) abort();
    CheckParts(text.substr(0, 200));
    return 0;
}
