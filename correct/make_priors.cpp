// make_priors: writes the word priors of the correction layer from word
// lists of growing size, each word at the level of the smallest list that
// holds it.
//   make_priors OUTPUT LEVEL=WORDLIST...
// The lists are UTF-8, one word a line; a word with a character outside
// Windows-1252's Latin-1 letters is left out.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "correct/word_priors.h"

namespace {

// The word in lower-case Windows-1252, or empty when it cannot be held.
std::string ToLowerCp1252(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            if (c < 0x20) return "";
            out.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
            continue;
        }
        if ((c & 0xE0) != 0xC0 || i + 1 >= utf8.size()) return "";
        unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
        if (cp < 0xC0 || cp > 0xFF || cp == 0xD7 || cp == 0xF7) return "";
        if (cp <= 0xDE) cp += 0x20;
        out.push_back(static_cast<char>(cp));
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_priors OUTPUT LEVEL=WORDLIST...\n");
        return 2;
    }
    std::map<std::string, int> levels;
    for (int a = 2; a < argc; ++a) {
        std::string arg = argv[a];
        size_t eq = arg.find('=');
        int level = eq == std::string::npos ? 0 : std::atoi(arg.substr(0, eq).c_str());
        if (level < 1 || level > 255) {
            std::fprintf(stderr, "make_priors: %s: expected LEVEL=WORDLIST\n", arg.c_str());
            return 2;
        }
        std::ifstream in(arg.substr(eq + 1), std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "make_priors: %s: cannot read\n", arg.substr(eq + 1).c_str());
            return 2;
        }
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::string word = ToLowerCp1252(line);
            if (word.empty() || word.size() > 80 || word[0] == '#') continue;
            auto [it, added] = levels.emplace(word, level);
            if (!added && level < it->second) it->second = level;
        }
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << "#orth-priors 1\n";
    for (const auto& [word, level] : levels) out << word << '\t' << level << '\n';
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_priors: %s: cannot write\n", argv[1]);
        return 2;
    }
    return 0;
}
