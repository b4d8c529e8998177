#include "encoding.h"

#include <cctype>

namespace orthtool {
namespace {

// The characters of Windows-1252 bytes 0x80 to 0x9F; 0 marks the five
// undefined bytes. Every other byte stands for the code point of its value.
constexpr uint16_t kHighControls[32] = {
    0x20AC,  // 0x80 euro sign
    0,       // 0x81
    0x201A,  // 0x82 single low-9 quotation mark
    0x0192,  // 0x83 f with hook
    0x201E,  // 0x84 double low-9 quotation mark
    0x2026,  // 0x85 horizontal ellipsis
    0x2020,  // 0x86 dagger
    0x2021,  // 0x87 double dagger
    0x02C6,  // 0x88 modifier circumflex
    0x2030,  // 0x89 per mille sign
    0x0160,  // 0x8A S with caron
    0x2039,  // 0x8B single left angle quotation mark
    0x0152,  // 0x8C ligature OE
    0,       // 0x8D
    0x017D,  // 0x8E Z with caron
    0,       // 0x8F
    0,       // 0x90
    0x2018,  // 0x91 left single quotation mark
    0x2019,  // 0x92 right single quotation mark
    0x201C,  // 0x93 left double quotation mark
    0x201D,  // 0x94 right double quotation mark
    0x2022,  // 0x95 bullet
    0x2013,  // 0x96 en dash
    0x2014,  // 0x97 em dash
    0x02DC,  // 0x98 small tilde
    0x2122,  // 0x99 trade mark sign
    0x0161,  // 0x9A s with caron
    0x203A,  // 0x9B single right angle quotation mark
    0x0153,  // 0x9C ligature oe
    0,       // 0x9D
    0x017E,  // 0x9E z with caron
    0x0178,  // 0x9F Y with diaeresis
};

constexpr uint32_t kInvalid = 0xFFFFFFFFu;

// The code point of a Windows-1252 byte, or kInvalid for an undefined one.
uint32_t CodePointOf(unsigned char byte) {
    if (byte < 0x80 || byte >= 0xA0) return byte;
    uint16_t cp = kHighControls[byte - 0x80];
    return cp == 0 ? kInvalid : cp;
}

// The Windows-1252 byte of a code point, or -1 when it has none.
int ByteOf(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] != 0 && kHighControls[i] == cp) return 0x80 + i;
    }
    return -1;
}

// Decodes one UTF-8 character at `pos`: its code point (kInvalid for a
// malformed sequence) and its length in bytes (1 for a malformed one).
std::pair<uint32_t, size_t> DecodeUtf8(std::string_view text, size_t pos) {
    auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) return {lead, 1};
    size_t length = 0;
    uint32_t cp = 0;
    uint32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, least = 0x10000;
    } else {
        return {kInvalid, 1};
    }
    if (pos + length > text.size()) return {kInvalid, 1};
    for (size_t k = 1; k < length; ++k) {
        auto next = static_cast<unsigned char>(text[pos + k]);
        if ((next & 0xC0) != 0x80) return {kInvalid, 1};
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {kInvalid, 1};
    return {cp, length};
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Calls visit(code point, bytes) for each character of the text; an invalid
// character comes as kInvalid.
template <typename Visit>
void ForEachCharacter(std::string_view text, Encoding encoding, Visit visit) {
    for (size_t pos = 0; pos < text.size();) {
        if (encoding == Encoding::kCp1252) {
            visit(CodePointOf(static_cast<unsigned char>(text[pos])), 1);
            ++pos;
        } else {
            auto [cp, length] = DecodeUtf8(text, pos);
            visit(cp, length);
            pos += length;
        }
    }
}

}  // namespace

std::optional<Encoding> ParseEncoding(std::string_view name) {
    std::string lower;
    for (char c : name)
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (lower == "utf-8" || lower == "utf8") return Encoding::kUtf8;
    if (lower == "cp1252" || lower == "windows-1252") return Encoding::kCp1252;
    return std::nullopt;
}

std::string ToEngineText(std::string_view input, Encoding encoding) {
    std::string result;
    result.reserve(input.size());
    ForEachCharacter(input, encoding, [&](uint32_t cp, size_t) {
        int byte = cp == kInvalid || cp == 0 ? -1 : ByteOf(cp);
        result.push_back(byte < 0 ? kSeparator : static_cast<char>(byte));
    });
    return result;
}

std::vector<uint32_t> CharacterOffsets(std::string_view text, Encoding encoding) {
    std::vector<uint32_t> offsets;
    offsets.reserve(text.size() + 1);
    uint32_t at = 0;
    ForEachCharacter(text, encoding, [&](uint32_t, size_t bytes) {
        offsets.push_back(at);
        at += static_cast<uint32_t>(bytes);
    });
    offsets.push_back(at);
    return offsets;
}

std::string FromEngine(std::string_view engineBytes, Encoding encoding) {
    if (encoding == Encoding::kCp1252) return std::string(engineBytes);
    std::string out;
    out.reserve(engineBytes.size() + 8);
    for (char c : engineBytes) {
        uint32_t cp = CodePointOf(static_cast<unsigned char>(c));
        AppendUtf8(out, cp == kInvalid ? 0xFFFD : cp);
    }
    return out;
}

std::optional<std::string> WordToEngine(std::string_view word, Encoding encoding) {
    std::string out;
    bool representable = true;
    ForEachCharacter(word, encoding, [&](uint32_t cp, size_t) {
        int byte = cp == kInvalid || cp == 0 ? -1 : ByteOf(cp);
        if (byte < 0) representable = false;
        out.push_back(static_cast<char>(byte));
    });
    if (!representable) return std::nullopt;
    return out;
}

int32_t CharacterCount(std::string_view text, Encoding encoding) {
    int32_t count = 0;
    ForEachCharacter(text, encoding, [&](uint32_t, size_t) { ++count; });
    return count;
}

std::vector<size_t> CharacterStarts(std::string_view text, Encoding encoding) {
    std::vector<size_t> starts;
    size_t pos = 0;
    ForEachCharacter(text, encoding, [&](uint32_t, size_t bytes) {
        starts.push_back(pos);
        pos += bytes;
    });
    starts.push_back(pos);
    return starts;
}

}  // namespace orthtool
