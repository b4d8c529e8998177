// Writes the Python package's table of Windows-1252 character classes and
// HTML entity names, orth/_chartable.py, from the character rules of
// include/orth_chars.h.
//   make_python_chartable FILE           writes the table to FILE
//   make_python_chartable --check FILE   fails (status 1) when FILE differs
// The table is checked in, so that the package runs from its source folder;
// the check keeps it equal to the rules.
#include <cstdio>
#include <cstring>
#include <string>

#include "orth_chars.h"

namespace {

constexpr const char* kHeader =
    "\"\"\"The engine's classes and case of Windows-1252 characters, and the HTML\n"
    "entity names its word rules know.\n"
    "\n"
    "Generated from the character rules of include/orth_chars.h by\n"
    "python/make_chartable.cpp: do not edit. `cmake --build build --target\n"
    "python_chartable` writes it anew; the test python_chartable_parity fails\n"
    "while it differs from what the rules give.\n"
    "\"\"\"\n";

struct Bit {
    const char* name;
    uint8_t value;
};
constexpr Bit kBits[] = {
    {"LETTER", orthchars::kLetter}, {"DIGIT", orthchars::kDigit}, {"PUNCT", orthchars::kPunct},
    {"SPACE", orthchars::kSpace},   {"LOWER", orthchars::kLower}, {"UPPER", orthchars::kUpper},
    {"VOWEL", orthchars::kVowel},
};

std::string HexByte(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value & 0xFFu);
    return text;
}

// A tuple of 256 bytes, 16 a line, each line named by its first code.
template <typename Entry>
std::string ByteTuple(const char* name, Entry entry) {
    std::string text = std::string(name) + " = (\n";
    for (int row = 0; row < 256; row += 16) {
        text += "   ";
        for (int c = row; c < row + 16; ++c) text += " " + HexByte(entry(c)) + ",";
        text += "  # " + HexByte(static_cast<unsigned>(row)) + "\n";
    }
    return text + ")\n";
}

// The apostrophe bytes as the items of a Python tuple.
std::string Apostrophes() {
    std::string items;
    for (int c = 0; c < 256; ++c) {
        if (!orthchars::IsApostrophe(static_cast<unsigned char>(c))) continue;
        items += (items.empty() ? "" : ", ") + HexByte(static_cast<unsigned>(c));
    }
    return items.find(',') == std::string::npos ? items + "," : items;
}

// The entity names and the apostrophe's numeric reference as a frozenset,
// as many quoted names a line as fit in 100 columns.
std::string EntityNames() {
    std::string text = "ENTITY_NAMES = frozenset((\n";
    std::string line = "   ";
    auto add = [&](const char* name) {
        std::string item = std::string(" \"") + name + "\",";
        if (line.size() + item.size() > 100) {
            text += line + "\n";
            line = "   ";
        }
        line += item;
    };
    for (const orthchars::EntityName& entity : orthchars::kEntityNames) add(entity.name);
    add(orthchars::kApostropheReference);
    return text + line + "\n))\n";
}

std::string Table() {
    std::string text = kHeader;
    text += "\n";
    for (const Bit& bit : kBits) text += std::string(bit.name) + " = " + HexByte(bit.value) + "\n";
    text += "\n# The bytes an apostrophe is.\nAPOSTROPHES = (" + Apostrophes() + ")\n";
    text += "\n# The entity names the HTML word rules know: the named letters and the\n";
    text += "# numeric reference of the right single quotation mark.\n";
    text += EntityNames();
    text += "\n# The class bits of every byte.\n";
    text += ByteTuple("CLASSES", [](int c) { return orthchars::kClasses[c]; });
    text += "\n# Each byte's lower-case form under the engine's case rule: a capital's\n";
    text += "# small letter of the letter pairs.\n";
    text += ByteTuple("CASE_LOWER", [](int c) {
        auto code = static_cast<unsigned char>(c);
        return orthchars::CaseLower(code, orthchars::kClasses[code]);
    });
    return text;
}

bool ReadFile(const char* path, std::string* text) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text->append(buffer, n);
    bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

bool WriteFile(const char* path, const std::string& text) {
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: make_python_chartable [--check] FILE\n");
        return 2;
    }
    const char* path = argv[argc - 1];
    std::string table = Table();
    if (!check) {
        if (WriteFile(path, table)) return 0;
        std::fprintf(stderr, "make_python_chartable: cannot write %s\n", path);
        return 1;
    }
    std::string found;
    if (!ReadFile(path, &found)) {
        std::fprintf(stderr, "make_python_chartable: cannot read %s\n", path);
        return 1;
    }
    if (found == table) return 0;
    std::fprintf(stderr,
                 "%s differs from the character rules of include/orth_chars.h: "
                 "cmake --build build --target python_chartable writes it anew\n",
                 path);
    return 1;
}
