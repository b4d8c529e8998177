// The orth command's conversion between UTF-8 (or 8-bit Windows-1252) text
// and the engine's Windows-1252 bytes.
#include "encoding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

namespace {

using orthtool::Encoding;
using orthtool::FromEngine;
using orthtool::kSeparator;
using orthtool::ParseEncoding;
using orthtool::ToEngineText;
using orthtool::WordToEngine;

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD
// The five byte values to which Windows-1252 assigns no character. The tests below leave them out
// or expect a substitute or a refusal.
constexpr int kUndefined[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

// The count-and-character constructor makes Byte(0) a string of one NUL, where a C string would
// come out empty. Values above 0x7F keep their bit pattern through the cast.
std::string Byte(int c) {
    return std::string(1, static_cast<char>(c));
}

std::string Hex(int code) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", code);
    return text;
}

bool IsUndefined(int c) {
    for (int u : kUndefined) {
        if (u == c) return true;
    }
    return false;
}

// Names are matched whole: the hyphen of utf-8 may be left out, but an underscore in its place or
// a space at either end gives no encoding.
TEST(Encoding, NamesAreTakenInAnyCase) {
    struct Case {
        const char* name;
        std::optional<Encoding> encoding;
    };
    const Case cases[] = {
        {"utf-8", Encoding::kUtf8},
        {"UTF-8", Encoding::kUtf8},
        {"Utf8", Encoding::kUtf8},
        {"cp1252", Encoding::kCp1252},
        {"CP1252", Encoding::kCp1252},
        {"windows-1252", Encoding::kCp1252},
        {"Windows-1252", Encoding::kCp1252},
        {"latin1", std::nullopt},
        {"utf-16", std::nullopt},
        {"utf_8", std::nullopt},
        {" utf-8", std::nullopt},
        {"cp1252 ", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseEncoding(c.name), c.encoding) << c.name;
}

TEST(Encoding, BytesOfTheHighBlockAndBeyondAreTheirCharacters) {
    struct Case {
        int byte;
        const char* utf8;
    };
    // From 0x80 to 0x9F a byte differs from its character's code point, as 0x80 is U+20AC. From
    // 0xA0 on the two are equal, so 0xE9 is U+00E9, in UTF-8 the bytes C3 A9.
    constexpr Case kCases[] = {
        {0x41, "A"}, {0x7F, "\x7F"}, {0x80, "€"}, {0x82, "‚"}, {0x83, "ƒ"}, {0x84, "„"},
        {0x85, "…"}, {0x86, "†"},    {0x87, "‡"}, {0x88, "ˆ"}, {0x89, "‰"}, {0x8A, "Š"},
        {0x8B, "‹"}, {0x8C, "Œ"},    {0x8E, "Ž"}, {0x91, "‘"}, {0x92, "’"}, {0x93, "“"},
        {0x94, "”"}, {0x95, "•"},    {0x96, "–"}, {0x97, "—"}, {0x98, "˜"}, {0x99, "™"},
        {0x9A, "š"}, {0x9B, "›"},    {0x9C, "œ"}, {0x9E, "ž"}, {0x9F, "Ÿ"}, {0xA0, "\u00A0"},
        {0xAA, "ª"}, {0xC9, "É"},    {0xD7, "×"}, {0xDF, "ß"}, {0xE9, "é"}, {0xFF, "ÿ"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(FromEngine(Byte(c.byte), Encoding::kUtf8), c.utf8) << Hex(c.byte);
        EXPECT_EQ(WordToEngine(c.utf8, Encoding::kUtf8), Byte(c.byte)) << Hex(c.byte);
        EXPECT_EQ(ToEngineText(c.utf8, Encoding::kUtf8), Byte(c.byte)) << Hex(c.byte);
    }
}

TEST(Encoding, EveryByteWithACharacterRoundTripsThroughUtf8) {
    // Starts at 1 because WordToEngine refuses NUL, which a later test covers.
    for (int c = 1; c < 256; ++c) {
        if (IsUndefined(c)) continue;
        std::string utf8 = FromEngine(Byte(c), Encoding::kUtf8);
        EXPECT_NE(utf8, kReplacement) << Hex(c);
        EXPECT_EQ(WordToEngine(utf8, Encoding::kUtf8), Byte(c)) << Hex(c);
        EXPECT_EQ(ToEngineText(utf8, Encoding::kUtf8), Byte(c)) << Hex(c);
        // 8-bit text is the engine's own.
        EXPECT_EQ(WordToEngine(Byte(c), Encoding::kCp1252), Byte(c)) << Hex(c);
        EXPECT_EQ(ToEngineText(Byte(c), Encoding::kCp1252), Byte(c)) << Hex(c);
    }
}

// The three conversions answer differently: FromEngine yields U+FFFD, WordToEngine refuses the
// word outright, and ToEngineText puts one separator in the byte's place.
TEST(Encoding, UndefinedBytesHaveNoCharacter) {
    for (int c : kUndefined) {
        EXPECT_EQ(FromEngine(Byte(c), Encoding::kUtf8), kReplacement) << Hex(c);
        EXPECT_EQ(WordToEngine(Byte(c), Encoding::kCp1252), std::nullopt) << Hex(c);
        EXPECT_EQ(ToEngineText(Byte(c), Encoding::kCp1252), std::string(1, kSeparator)) << Hex(c);
    }
}

TEST(Encoding, CharactersWithoutAByteAreRefusedOrSeparate) {
    // The C1 controls, whose bytes hold other characters in Windows-1252, a
    // letter beyond it, the replacement character, an emoji and NUL.
    for (const char* utf8 : {"\u0081", "\u0092", "\u009F", "ā", "\uFFFD", "😀"}) {
        EXPECT_EQ(WordToEngine(utf8, Encoding::kUtf8), std::nullopt) << utf8;
        // One separator stands for the whole character, however many bytes it had: the four bytes
        // of the emoji shrink to one.
        EXPECT_EQ(ToEngineText(utf8, Encoding::kUtf8), std::string(1, kSeparator)) << utf8;
    }
    EXPECT_EQ(WordToEngine(std::string(1, '\0'), Encoding::kUtf8), std::nullopt);
    // The length is given because the string would otherwise end at the NUL inside the literal.
    EXPECT_EQ(ToEngineText(std::string("a\0b", 3), Encoding::kUtf8),
              std::string("a") + kSeparator + "b");
}

// Plain text is taken several bytes at a time: a character that needs
// converting, or a control character, converts wherever it lies in a run.
TEST(Encoding, ACharacterConvertsAtEveryPlaceInALongRun) {
    const std::string run(19, 'a');
    for (int c = 0; c < 256; ++c) {
        bool defined = c != 0 && !IsUndefined(c);
        std::string engine = defined ? Byte(c) : std::string(1, kSeparator);
        // The undefined bytes become U+FFFD here, which converts back to a separator, so one
        // expected text serves both encodings. NUL is put in by hand and must separate too.
        std::string utf8 = c == 0 ? std::string(1, '\0') : FromEngine(Byte(c), Encoding::kUtf8);
        // The bound is inclusive, so the character also lands before the first letter and after
        // the last, 20 places in all.
        for (size_t at = 0; at <= run.size(); ++at) {
            std::string before = run.substr(0, at), after = run.substr(at);
            SCOPED_TRACE(Hex(c) + " after " + std::to_string(at) + " letters");
            EXPECT_EQ(ToEngineText(before + Byte(c) + after, Encoding::kCp1252),
                      before + engine + after);
            EXPECT_EQ(ToEngineText(before + utf8 + after, Encoding::kUtf8),
                      before + engine + after);
        }
    }
}

TEST(Encoding, Utf8CharactersOfEveryLengthRoundTrip) {
    struct Case {
        uint32_t codePoint;
        const char* utf8;
    };
    // Several cases sit where the length changes: 0x7F is the last code point in one byte, 0x7FF
    // the last in two. The eleven set bits of 0x7FF split into 5 and 6: 0xC0 + 0x1F gives DF and
    // 0x80 + 0x3F gives BF.
    constexpr Case kCases[] = {
        {0x41, "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFD, "\xEF\xBF\xBD"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : kCases) {
        std::string out;
        orthtool::AppendUtf8(out, c.codePoint);
        EXPECT_EQ(out, c.utf8) << c.codePoint;
        // The length counts bytes, not characters, and must cover the whole string: 4 for 0x1F600.
        auto [codePoint, length] = orthtool::DecodeUtf8(c.utf8, 0);
        EXPECT_EQ(codePoint, c.codePoint);
        EXPECT_EQ(length, std::string(c.utf8).size());
    }
}

}  // namespace
