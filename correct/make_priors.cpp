// make_priors: writes the word priors of the correction layer from word
// lists of growing size, each word at the level of the smallest list that
// holds it, and from the word counts and context counts of the language's
// prose (their text forms, priors_builder.h; "-": no context counts).
//   make_priors OUTPUT COUNTS CONTEXT|- LEVEL=[cp1252:]WORDLIST...
// The lists are UTF-8, one word a line; a word with a character outside
// Windows-1252's Latin-1 letters is left out.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <string_view>

#include "correct/model_text.h"
#include "correct/priors_builder.h"
#include "orth.h"
#include "orth_chars.h"

namespace {

// The Windows-1252 byte of a Latin-1 letter beyond ASCII (its UTF-8 form is
// two bytes), or -1 for any other code point.
int Latin1LetterByte(uint32_t cp) {
    if (cp < 0x80 || cp > 0xFF) return -1;
    int byte = orthchars::ByteOf(cp);
    return byte >= 0 && orthchars::IsLetter(static_cast<unsigned char>(byte)) ? byte : -1;
}

// A Windows-1252 line in lower case, or empty when it holds a control
// character or a byte that is no letter beyond ASCII.
std::string LowerCp1252(const std::string& line) {
    std::string out;
    for (char ch : line) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || (c >= 0x80 && !orthchars::IsLetter(c))) return "";
        out.push_back(static_cast<char>(orthchars::PairLower(c)));
    }
    return out;
}

// The word in lower-case Windows-1252, or empty when it cannot be held: it
// holds printable ASCII characters and Latin-1 letters.
std::string ToLowerCp1252(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        auto c = static_cast<unsigned char>(utf8[i]);
        int byte = c;
        if (c < 0x80) {
            if (c < 0x20) return "";
        } else {
            if ((c & 0xE0) != 0xC0 || i + 1 >= utf8.size()) return "";
            byte = Latin1LetterByte(((c & 0x1Fu) << 6) |
                                    (static_cast<unsigned char>(utf8[++i]) & 0x3Fu));
            if (byte < 0) return "";
        }
        out.push_back(static_cast<char>(orthchars::PairLower(static_cast<unsigned char>(byte))));
    }
    return out;
}

// Reads a LEVEL=WORDLIST argument into levels, each word at the smallest
// level that holds it; false with a message when it cannot.
bool ReadWordList(const std::string& arg, std::map<std::string, uint8_t>& levels) {
    size_t eq = arg.find('=');
    int level = eq == std::string::npos ? 0 : std::atoi(arg.substr(0, eq).c_str());
    if (level < 1 || level > 255) {
        std::fprintf(stderr, "make_priors: %s: expected LEVEL=WORDLIST\n", arg.c_str());
        return false;
    }
    std::string path = arg.substr(eq + 1);
    constexpr std::string_view kCp1252 = "cp1252:";
    bool cp1252 = path.compare(0, kCp1252.size(), kCp1252) == 0;
    if (cp1252) path.erase(0, kCp1252.size());
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "make_priors: %s: cannot read\n", path.c_str());
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string word = cp1252 ? LowerCp1252(line) : ToLowerCp1252(line);
        if (word.empty() || word.size() > KODA_MAX_WORD || word[0] == '#') continue;
        auto [it, added] = levels.emplace(word, static_cast<uint8_t>(level));
        if (!added && level < it->second) it->second = static_cast<uint8_t>(level);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: make_priors OUTPUT COUNTS CONTEXT|- LEVEL=[cp1252:]WORDLIST...\n");
        return 2;
    }
    const char* output = argv[1];
    const char* countsPath = argv[2];
    const char* contextPath = argv[3];
    std::string countsText;
    orthcorrect::WordCounts counts;
    if (!orthcorrect::ReadModelFile(countsPath, &countsText) ||
        !orthcorrect::ParseWordCounts(countsText, &counts)) {
        std::fprintf(stderr, "make_priors: %s: not a word counts file\n", countsPath);
        return 2;
    }
    std::string contextText;
    orthcorrect::WordCounts context;
    if (std::string(contextPath) != "-" &&
        (!orthcorrect::ReadModelFile(contextPath, &contextText) ||
         !orthcorrect::ParseContextCounts(contextText, &context))) {
        std::fprintf(stderr, "make_priors: %s: not a context counts file\n", contextPath);
        return 2;
    }
    std::map<std::string, uint8_t> levels;
    for (int a = 4; a < argc; ++a) {
        if (!ReadWordList(argv[a], levels)) return 2;
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << orthcorrect::BuildPriors(levels, counts, context);
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_priors: %s: cannot write\n", output);
        return 2;
    }
    return 0;
}
