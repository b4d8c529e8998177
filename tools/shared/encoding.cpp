/*
 * Converts text between UTF-8 or Windows-1252 and the one-byte-per-character form the engine works
 * on. Character boundaries come from DecodeUtf8 for UTF-8 and from single bytes for Windows-1252,
 * and a malformed UTF-8 byte counts as one character. ToEngineText and the offset functions must
 * agree on those boundaries, because an offset into the engine text is used as an index into the
 * offset tables. ToEngineText replaces what it cannot convert, while WordToEngine refuses the
 * whole word.
 */
#include "encoding.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <tuple>

#include "orth_chars.h"

namespace orthtool {
namespace {

// Bytes and code points convert by the character rules of Windows-1252.
using orthchars::ByteOf;
using orthchars::CodePointOf;
constexpr uint32_t kInvalid = orthchars::kNoCodePoint;

// Calls visit(code point, bytes) for each character of the text; an invalid
// character comes as kInvalid.
template <typename Visit>
void ForEachCharacter(std::string_view text, Encoding encoding, Visit visit) {
    // Both branches advance by at least one byte, since DecodeUtf8 gives length 1 even for a
    // malformed sequence, so the loop ends on any input.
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

// The lead byte fixes the length and its own payload bits; each continuation byte then adds six
// bits. For E2 82 AC, cp goes 0x2, 0x82, 0x20AC. A failure reports length 1, so the caller resumes
// at the next byte and may find a valid character there.
std::pair<uint32_t, size_t> DecodeUtf8(std::string_view text, size_t pos) {
    auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) return {lead, 1};
    size_t length = 0;
    uint32_t cp = 0;
    // The smallest code point that needs this length; anything below it is an overlong form, as C0
    // 80 would be for 0.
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
    // Tested before the continuation bytes are read, so a sequence cut off by the end of the text
    // is not read past it.
    if (pos + length > text.size()) return {kInvalid, 1};
    for (size_t k = 1; k < length; ++k) {
        auto next = static_cast<unsigned char>(text[pos + k]);
        if ((next & 0xC0) != 0x80) return {kInvalid, 1};
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {kInvalid, 1};
    return {cp, length};
}

// Picks the shortest form and fills it from the top bits down: 0xE9 gives 0xC0 | 3 and 0x80 |
// 0x29, that is C3 A9. The range of cp is not checked here.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::optional<Encoding> ParseEncoding(std::string_view name) {
    std::string lower;
    for (char c : name)
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (const EncodingName& entry : kEncodingNames) {
        if (entry.name == lower) return entry.encoding;
    }
    return std::nullopt;
}

namespace {

// Printable ASCII, tab, line feed and carriage return: the same byte in
// both encodings and for the engine.
bool IsPlainAscii(char c) {
    auto byte = static_cast<unsigned char>(c);
    return (byte >= 0x20 && byte < 0x7F) || byte == '\n' || byte == '\r' || byte == '\t';
}

// Whether the eight bytes at `p` are all printable ASCII (0x20 to 0x7E),
// tested at once: no byte has its high bit, none is below 0x20, none is 0x7F.
bool EightPrintableAscii(const char* p) {
    // Multiplying kOnes by a byte value repeats that value in all eight bytes.
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    uint64_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    // A byte below 0x20 borrows and gets its high bit set: 0x0A - 0x20 gives 0xEA. The borrow can
    // disturb the byte above it, but by then the block is rejected anyway, so the yes or no stays
    // exact.
    uint64_t belowSpace = (bytes - kOnes * 0x20) & ~bytes;
    uint64_t notDelete = bytes ^ (kOnes * 0x7F);
    // The XOR turns 0x7F into zero, and subtracting one from a zero byte sets its high bit.
    uint64_t isDelete = (notDelete - kOnes) & ~notDelete;
    return ((bytes | belowSpace | isDelete) & kHighBits) == 0;
}

}  // namespace

std::string ToEngineText(std::string_view input, Encoding encoding) {
    std::string result;
    result.reserve(input.size());
    // Each round copies a run of plain ASCII, which may be empty, and then converts the one
    // character that ended it.
    for (size_t pos = 0; pos < input.size();) {
        // Runs of plain ASCII, most of any text, are copied at once.
        size_t run = pos;
        for (;;) {
            while (run + 8 <= input.size() && EightPrintableAscii(input.data() + run)) run += 8;
            // Eight bytes (or the last few) with a line end, a tab or the
            // character that ends the run.
            size_t blockEnd = std::min(run + 8, input.size());
            while (run < blockEnd && IsPlainAscii(input[run])) ++run;
            // A block passed to its end held just a tab or line end, so the fast test is tried
            // again; otherwise the run is over.
            if (run < blockEnd || run == input.size()) break;
        }
        result.append(input, pos, run - pos);
        pos = run;
        // Text that ends in a plain run has no further character to decode.
        if (pos == input.size()) break;
        uint32_t cp;
        size_t length = 1;
        if (encoding == Encoding::kCp1252) {
            cp = CodePointOf(static_cast<unsigned char>(input[pos]));
        } else {
            std::tie(cp, length) = DecodeUtf8(input, pos);
        }
        pos += length;
        // NUL is singled out because it is a valid code point that would otherwise be looked up
        // like any other.
        int byte = cp == kInvalid || cp == 0 ? -1 : ByteOf(cp);
        result.push_back(byte < 0 ? kSeparator : static_cast<char>(byte));
    }
    return result;
}

// For the UTF-8 text "aé" the result is 0, 1, 3. Empty text gives the single entry 0.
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
        // A byte with no code point becomes U+FFFD, the replacement character, so the output stays
        // valid UTF-8.
        AppendUtf8(out, cp == kInvalid ? 0xFFFD : cp);
    }
    return out;
}

std::optional<std::string> WordToEngine(std::string_view word, Encoding encoding) {
    std::string out;
    bool representable = true;
    ForEachCharacter(word, encoding, [&](uint32_t cp, size_t) {
        int byte = cp == kInvalid || cp == 0 ? -1 : ByteOf(cp);
        // The walk cannot stop early, so a failure is remembered and the partly filled string is
        // dropped at the end.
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
