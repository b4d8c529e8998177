/*
 * Tells from a file's first bytes whether it is 8-bit text, UTF-16 or binary data, and converts
 * UTF-16 to UTF-8 and back. DecodeInput sniffs the layout, then passes the bytes through unchanged
 * or decodes them after the byte-order mark. The layout and mark it records are what TextForFile
 * needs to rebuild the file's bytes. SourceBytesOf walks text as TextForFile does but only adds up
 * sizes, leaving out the mark, which SourceStart accounts for.
 */
#include "input_text.h"

#include <algorithm>

#include "orth_chars.h"

namespace orthtool {
namespace {

constexpr uint32_t kReplacementCharacter = 0xFFFD;
constexpr uint32_t kFirstHighSurrogate = 0xD800;
constexpr uint32_t kFirstLowSurrogate = 0xDC00;
constexpr uint32_t kPastSurrogates = 0xE000;
constexpr uint32_t kFirstSupplementary = 0x10000;

bool BigEndian(TextLayout layout) {
    return layout == TextLayout::kUtf16Be;
}

// Needs pos + 1 inside `bytes`, which the callers check. Going through unsigned char keeps bytes
// from 0x80 up from sign-extending into the higher bits.
uint32_t UnitAt(std::string_view bytes, size_t pos, bool bigEndian) {
    auto first = static_cast<unsigned char>(bytes[pos]);
    auto second = static_cast<unsigned char>(bytes[pos + 1]);
    return bigEndian ? (first << 8) | second : (second << 8) | first;
}

void AppendUnit(std::string& out, uint32_t unit, bool bigEndian) {
    auto high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
}

// A character below U+0100 that text holds: printable, or white space.
bool IsTextCharacter(uint32_t unit) {
    if (unit == '\t' || unit == '\n' || unit == '\v' || unit == '\f' || unit == '\r') return true;
    return unit >= 0x20 && !(unit >= 0x7F && unit < 0xA0);
}

// Whether every character of the head below U+0100 (ASCII above all, whose
// high bytes are the NUL bytes) is one that text holds.
bool LooksLikeUtf16(std::string_view head, bool bigEndian) {
    // An odd last byte is left out. Units from U+0100 up pass untested, so one control character
    // is enough to reject the head.
    for (size_t pos = 0; pos + 1 < head.size(); pos += 2) {
        uint32_t unit = UnitAt(head, pos, bigEndian);
        if (unit < 0x100 && !IsTextCharacter(unit)) return false;
    }
    return true;
}

// Converts UTF-16 from `pos` on to UTF-8; false when an unpaired surrogate
// or an odd last byte had to become U+FFFD.
bool Utf16ToUtf8(std::string_view bytes, size_t pos, bool bigEndian, std::string& out) {
    bool exact = true;
    out.reserve(out.size() + bytes.size() / 2 + bytes.size() / 8);
    for (; pos + 1 < bytes.size(); pos += 2) {
        uint32_t unit = UnitAt(bytes, pos, bigEndian);
        if (unit < kFirstHighSurrogate || unit >= kPastSurrogates) {
            AppendUtf8(out, unit);
            continue;
        }
        // Zero stands for "no unit follows". It lies outside the low surrogates, so a high
        // surrogate at the very end falls through to U+FFFD.
        uint32_t next = pos + 3 < bytes.size() ? UnitAt(bytes, pos + 2, bigEndian) : 0;
        if (unit < kFirstLowSurrogate && next >= kFirstLowSurrogate && next < kPastSurrogates) {
            // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // U+1F600.
            AppendUtf8(out, kFirstSupplementary + ((unit - kFirstHighSurrogate) << 10) +
                                (next - kFirstLowSurrogate));
            pos += 2;
            continue;
        }
        // Only this unit is used up; the next is decoded on its own, so D800 0041 becomes U+FFFD
        // and then "A".
        AppendUtf8(out, kReplacementCharacter);
        exact = false;
    }
    if (pos < bytes.size()) {
        AppendUtf8(out, kReplacementCharacter);
        exact = false;
    }
    return exact;
}

}  // namespace

TextLayout SniffLayout(std::string_view head) {
    head = head.substr(0, std::min(head.size(), kSniffBytes));
    if (head.substr(0, 2) == "\xFF\xFE") return TextLayout::kUtf16Le;
    if (head.substr(0, 2) == "\xFE\xFF") return TextLayout::kUtf16Be;
    size_t evenNuls = 0, oddNuls = 0;
    for (size_t pos = 0; pos < head.size(); ++pos) {
        // "Hi" in little-endian is 48 00 69 00: two NULs at odd positions, none at even ones.
        if (head[pos] == '\0') ++(pos % 2 == 0 ? evenNuls : oddNuls);
    }
    if (evenNuls == 0 && oddNuls == 0) return TextLayout::kEightBit;
    // Characters beyond ASCII may hold a NUL byte too (U+2000, the low
    // surrogate DE00): the high bytes of ASCII are most of them.
    if (oddNuls > evenNuls && LooksLikeUtf16(head, false)) return TextLayout::kUtf16Le;
    if (evenNuls > oddNuls && LooksLikeUtf16(head, true)) return TextLayout::kUtf16Be;
    // Reached on a tie between the counts, or when the favoured byte order shows a control
    // character.
    return TextLayout::kBinary;
}

Encoding InputText::EncodingOf(Encoding session) const {
    return TextEncoding(layout, session);
}

Encoding TextEncoding(TextLayout layout, Encoding session) {
    return IsUtf16(layout) ? Encoding::kUtf8 : session;
}

std::string InputText::ForFile(std::string_view changed) const {
    return TextForFile(layout, byteOrderMark, changed);
}

size_t InputText::SourceStart() const {
    return IsUtf16(layout) && byteOrderMark ? 2 : 0;
}

size_t InputText::SourceBytes(size_t from, size_t to) const {
    return SourceBytesOf(layout, std::string_view(text).substr(from, to - from));
}

bool IsUtf16(TextLayout layout) {
    return layout == TextLayout::kUtf16Le || layout == TextLayout::kUtf16Be;
}

bool AppendUtf16AsUtf8(std::string_view bytes, TextLayout layout, std::string* out) {
    return Utf16ToUtf8(bytes, 0, BigEndian(layout), *out);
}

std::string TextForFile(TextLayout layout, bool byteOrderMark, std::string_view text) {
    if (!IsUtf16(layout)) return std::string(text);
    bool bigEndian = BigEndian(layout);
    std::string out;
    // ASCII doubles in size and longer sequences grow by less; the 2 is for the mark.
    out.reserve(2 * text.size() + 2);
    if (byteOrderMark) AppendUnit(out, 0xFEFF, bigEndian);
    for (size_t pos = 0; pos < text.size();) {
        auto [cp, length] = DecodeUtf8(text, pos);
        pos += length;
        if (cp == orthchars::kNoCodePoint) cp = kReplacementCharacter;
        if (cp < kFirstSupplementary) {
            AppendUnit(out, cp, bigEndian);
        } else {
            // The reverse of the pairing in Utf16ToUtf8: U+1F600 less 0x10000 is 0xF600, whose
            // upper bits 0x3D give D83D and lower ten bits 0x200 give DE00.
            AppendUnit(out, kFirstHighSurrogate + ((cp - kFirstSupplementary) >> 10), bigEndian);
            AppendUnit(out, kFirstLowSurrogate + ((cp - kFirstSupplementary) & 0x3FF), bigEndian);
        }
    }
    return out;
}

size_t SourceBytesOf(TextLayout layout, std::string_view text) {
    if (!IsUtf16(layout)) return text.size();
    size_t bytes = 0;
    for (size_t pos = 0; pos < text.size();) {
        auto [cp, length] = DecodeUtf8(text, pos);
        pos += length;
        // An undecodable sequence counts 2, the size of the U+FFFD that TextForFile writes for it.
        bytes += cp != orthchars::kNoCodePoint && cp >= kFirstSupplementary ? 4 : 2;
    }
    return bytes;
}

InputText DecodeInput(std::string bytes) {
    InputText input;
    input.sourceSize = bytes.size();
    input.layout = SniffLayout(bytes);
    if (!IsUtf16(input.layout)) {
        // `bytes` is given up here, so its size and layout have to be taken first. Binary data
        // takes this path too.
        input.text = std::move(bytes);
        return input;
    }
    bool bigEndian = BigEndian(input.layout);
    // The size check matters: a lone NUL byte sniffs as big-endian UTF-16, and UnitAt would read
    // past it.
    input.byteOrderMark = bytes.size() >= 2 && UnitAt(bytes, 0, bigEndian) == 0xFEFF;
    input.exact = Utf16ToUtf8(bytes, input.byteOrderMark ? 2 : 0, bigEndian, input.text);
    return input;
}

}  // namespace orthtool
