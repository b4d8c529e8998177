// What a text file holds, told from its first bytes, and its text in the
// form the commands read:
// - a byte-order mark FF FE or FE FF: UTF-16, little- or big-endian;
// - else NUL bytes in the first 4 KiB, more of them at odd positions
//   (little-endian) or more at even ones (big-endian), and every character
//   there below U+0100 printable or white space: UTF-16 without a
//   byte-order mark;
// - any other NUL byte in the first 4 KiB: binary data;
// - else 8-bit or UTF-8 text, read as the session's encoding says.
// UTF-16 is converted to UTF-8 (a surrogate pair is one character, an
// unpaired surrogate becomes U+FFFD) and read as UTF-8 whatever --encoding
// says, so no character is lost on the way; it is written back in its own
// byte order, with its byte-order mark when it had one.
#ifndef ORTH_TOOLS_INPUT_TEXT_H
#define ORTH_TOOLS_INPUT_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

#include "encoding.h"

namespace orthtool {

// How much of a file decides what it holds.
inline constexpr size_t kSniffBytes = 4096;

enum class TextLayout { kEightBit, kUtf16Le, kUtf16Be, kBinary };

// What the first bytes of a file (up to kSniffBytes of them) say it holds.
TextLayout SniffLayout(std::string_view head);

struct InputText {
    TextLayout layout = TextLayout::kEightBit;
    bool byteOrderMark = false;  // UTF-16 that began with one (not part of `text`)
    // Writing `text` back gives the bytes read, unchanged: false for UTF-16
    // with an unpaired surrogate or an odd last byte.
    bool exact = true;
    size_t sourceSize = 0;  // of the bytes read
    // The bytes read; UTF-16 converted to UTF-8.
    std::string text;

    // The encoding `text` is in, for a session that reads `session`.
    Encoding EncodingOf(Encoding session) const;
    // The bytes of a changed `text` for the file: UTF-16 in the layout read.
    std::string ForFile(std::string_view changed) const;
    // How many of the bytes read come before text[0] (a byte-order mark),
    // and how many text[from, to) came from.
    size_t SourceStart() const;
    size_t SourceBytes(size_t from, size_t to) const;
};

InputText DecodeInput(std::string bytes);

bool IsUtf16(TextLayout layout);
// The encoding of a text of that layout, for a session that reads `session`.
Encoding TextEncoding(TextLayout layout, Encoding session);
// Appends the UTF-8 form of UTF-16 bytes in that layout to *out: false when
// an unpaired surrogate or an odd last byte had to become U+FFFD.
bool AppendUtf16AsUtf8(std::string_view bytes, TextLayout layout, std::string* out);
// The bytes of a text for a file of that layout (UTF-16 converted back),
// with a byte-order mark first when `byteOrderMark`.
std::string TextForFile(TextLayout layout, bool byteOrderMark, std::string_view text);
// How many bytes of a file of that layout a text came from.
size_t SourceBytesOf(TextLayout layout, std::string_view text);

// Why a file whose text is not `exact` is not rewritten.
inline constexpr const char* kNotWrittenBack =
    "not rewritten: its UTF-16 holds an unpaired surrogate or an odd last byte, "
    "which would not be written back as they were";

}  // namespace orthtool

#endif
