/*
 * Loads a model file whole into memory and splits an entry line into its word and a bounded
 * positive number, leaving the outputs untouched when a line is rejected.
 */
#include "correct/model_text.h"

#include <fstream>
#include <iterator>

namespace orthcorrect {

bool ReadModelFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text->assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

bool ParseWordNumber(std::string_view line, size_t mostCharacters, uint64_t mostValue,
                     std::string_view* word, uint64_t* value) {
    size_t tab = line.find('\t');
    if (tab == 0 || tab == std::string_view::npos || tab > mostCharacters) return false;
    std::string_view digits = line.substr(tab + 1);
    if (digits.empty()) return false;
    uint64_t number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + static_cast<uint64_t>(c - '0');
        // Tested after each digit, so a long run of digits stops early instead of wrapping: with a
        // limit of 255, "256" passes at 2 and 25 and fails at 256.
        if (number > mostValue) return false;
    }
    if (number == 0) return false;
    *word = line.substr(0, tab);
    *value = number;
    return true;
}

}  // namespace orthcorrect
