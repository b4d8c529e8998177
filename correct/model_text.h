// The text files of the correction models: a first line that names the kind
// of file and its version ("#orth-priors 1"), then one entry a line, LF line
// ends.
#ifndef ORTH_CORRECT_MODEL_TEXT_H
#define ORTH_CORRECT_MODEL_TEXT_H

#include <cstdint>
#include <string>
#include <string_view>

namespace orthcorrect {

// The whole of a file; false when it cannot be read.
bool ReadModelFile(const std::string& path, std::string* text);

// Calls entry(line) for every line after the first; false (and no call)
// when the first line is not `magic`.
template <typename Entry>
bool ForEachModelLine(std::string_view text, std::string_view magic, Entry entry) {
    size_t pos = text.find('\n');
    if (pos == std::string_view::npos || text.substr(0, pos) != magic) return false;
    ++pos;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        entry(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return true;
}

// A "word<TAB>number" line with a word of 1 to mostCharacters bytes and a
// number from 1 to mostValue; false for any other line.
bool ParseWordNumber(std::string_view line, size_t mostCharacters, uint64_t mostValue,
                     std::string_view* word, uint64_t* value);

}  // namespace orthcorrect

#endif
