// Text conversion between the command's input and output (UTF-8, or 8-bit
// Windows-1252) and the engine's Windows-1252 words.
#ifndef ORTH_TOOLS_SHARED_ENCODING_H
#define ORTH_TOOLS_SHARED_ENCODING_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orthtool {

enum class Encoding { kUtf8, kCp1252 };

// The names the command takes for an encoding, in lower case; any case of
// them is taken.
struct EncodingName {
    std::string_view name;
    Encoding encoding;
};
inline constexpr EncodingName kEncodingNames[] = {
    {"utf-8", Encoding::kUtf8},
    {"utf8", Encoding::kUtf8},
    {"cp1252", Encoding::kCp1252},
    {"windows-1252", Encoding::kCp1252},
};

// The encoding of one of kEncodingNames, in any case.
std::optional<Encoding> ParseEncoding(std::string_view name);

// Takes the place of every character that Windows-1252 cannot hold (and of
// NUL bytes): not a letter, digit, apostrophe or white space, so it ends a
// word and keeps a doubled-word report from reaching across it.
inline constexpr char kSeparator = '\x01';

// Converts input text for the engine, exactly one byte per input character,
// so that an offset into the result counts characters of the input. A
// character without a Windows-1252 byte, a byte that is not valid UTF-8 (one
// character each) and an undefined Windows-1252 byte become kSeparator.
std::string ToEngineText(std::string_view input, Encoding encoding);

// One word (or suggestion) of the engine as output text.
std::string FromEngine(std::string_view engineBytes, Encoding encoding);

// A word given by the user for the engine; nothing when it holds a character
// that Windows-1252 cannot hold (or a NUL).
std::optional<std::string> WordToEngine(std::string_view word, Encoding encoding);

// One UTF-8 character at `pos` (< text.size()): its code point
// (orthchars::kNoCodePoint for a malformed sequence) and its length in bytes
// (1 for a malformed one).
std::pair<uint32_t, size_t> DecodeUtf8(std::string_view text, size_t pos);

// Appends the UTF-8 form of a code point (at most U+10FFFF, no surrogate).
void AppendUtf8(std::string& out, uint32_t codePoint);

// The byte offset of every character of a text of this encoding, as
// ToEngineText counts them, and the text's size at the end: character k of
// the engine text comes from bytes [offsets[k], offsets[k + 1]).
std::vector<uint32_t> CharacterOffsets(std::string_view text, Encoding encoding);

// The number of characters in a text of this encoding.
int32_t CharacterCount(std::string_view text, Encoding encoding);

// The byte offset at which each character of the text starts, counted as
// ToEngineText counts them, and the text's size last: entry i is where
// engine offset i lies in the input.
std::vector<size_t> CharacterStarts(std::string_view text, Encoding encoding);

}  // namespace orthtool

#endif
