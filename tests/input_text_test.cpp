// What the orth command makes of a file's bytes: UTF-16 in either byte
// order, with or without a byte-order mark, read as UTF-8 and written back
// as it was; binary data told apart; 8-bit and UTF-8 text left as it is.
#include "input_text.h"

#include <gtest/gtest.h>

#include <string>

#include "testutil.h"

namespace {

using orthtest::Utf16Bytes;
using orthtest::Utf16Order;
using orthtool::DecodeInput;
using orthtool::InputText;
using orthtool::TextLayout;

constexpr auto kLe = Utf16Order::kLittle;
constexpr auto kBe = Utf16Order::kBig;
constexpr char16_t kHighSurrogate = 0xD83D;
constexpr char16_t kLowSurrogate = 0xDFFF;

// Returns the text with one unit inserted before index at. An index equal to the length appends:
// WithUnit(u"ab", 2, unit) puts it last.
std::u16string WithUnit(std::u16string text, size_t at, char16_t unit) {
    text.insert(at, 1, unit);
    return text;
}

TEST(InputText, Utf16IsReadAsUtf8AndBinaryDataIsToldApart) {
    struct Case {
        const char* what;
        std::string bytes;
        TextLayout layout;
        bool byteOrderMark;
        bool exact;
        std::string text;
    };
    // The length is given because the bytes contain NULs. Without it the string would end after
    // the first eight.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // The NUL is the first byte after kSniffBytes others, and the table expects such a text to
    // stay 8-bit.
    const std::string lateNul = std::string(orthtool::kSniffBytes, 'a') + '\0';
    // Text that cannot be decoded is expected as U+FFFD, EF BF BD, with exact false: 61 00 62 00
    // 63 gives "ab" and one such mark for the odd byte. U+1F600 puts a NUL at an even offset in
    // little-endian text, where ASCII has its NULs at odd ones, and must still be read as UTF-16.
    // The bytes 01 00 02 00 have NULs only at odd offsets, yet count as binary.
    const Case kCases[] = {
        {"LE, mark", Utf16Bytes(u"caf\u00e9 ok\r\n", kLe, true), TextLayout::kUtf16Le, true, true,
         "caf\xC3\xA9 ok\r\n"},
        {"BE, mark", Utf16Bytes(u"caf\u00e9 ok\n", kBe, true), TextLayout::kUtf16Be, true, true,
         "caf\xC3\xA9 ok\n"},
        {"LE", Utf16Bytes(u"the fox\n", kLe, false), TextLayout::kUtf16Le, false, true,
         "the fox\n"},
        {"BE", Utf16Bytes(u"the fox\n", kBe, false), TextLayout::kUtf16Be, false, true,
         "the fox\n"},
        {"a NUL byte of U+1F600", Utf16Bytes(u"a \U0001F600 b\n", kLe, false), TextLayout::kUtf16Le,
         false, true, "a \xF0\x9F\x98\x80 b\n"},
        {"a mark alone", Utf16Bytes(u"", kBe, true), TextLayout::kUtf16Be, true, true, ""},
        {"surrogate pair", Utf16Bytes(u"a\U0001F600\u20ACb", kLe, true), TextLayout::kUtf16Le, true,
         true,
         "a\xF0\x9F\x98\x80\xE2\x82\xAC"
         "b"},
        {"high surrogate alone", Utf16Bytes(WithUnit(u"ab", 1, kHighSurrogate), kLe, true),
         TextLayout::kUtf16Le, true, false,
         "a\xEF\xBF\xBD"
         "b"},
        {"low surrogate alone", Utf16Bytes(WithUnit(u"ab", 1, kLowSurrogate), kBe, false),
         TextLayout::kUtf16Be, false, false,
         "a\xEF\xBF\xBD"
         "b"},
        {"high surrogate last", Utf16Bytes(WithUnit(u"ab", 2, kHighSurrogate), kLe, false),
         TextLayout::kUtf16Le, false, false, "ab\xEF\xBF\xBD"},
        {"odd last byte", Utf16Bytes(u"ab", kLe, false) + "c", TextLayout::kUtf16Le, false, false,
         "ab\xEF\xBF\xBD"},
        {"binary", png, TextLayout::kBinary, false, true, png},
        {"NULs at odd places, controls", std::string("\x01\0\x02\0", 4), TextLayout::kBinary, false,
         true, std::string("\x01\0\x02\0", 4)},
        {"UTF-8", "caf\xC3\xA9\n", TextLayout::kEightBit, false, true, "caf\xC3\xA9\n"},
        {"8-bit", "caf\xE9\n", TextLayout::kEightBit, false, true, "caf\xE9\n"},
        {"empty", "", TextLayout::kEightBit, false, true, ""},
        {"NUL past the head", lateNul, TextLayout::kEightBit, false, true, lateNul},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        InputText input = DecodeInput(c.bytes);
        EXPECT_EQ(input.layout, c.layout);
        EXPECT_EQ(input.byteOrderMark, c.byteOrderMark);
        EXPECT_EQ(input.exact, c.exact);
        EXPECT_EQ(input.text, c.text);
        // The size is that of the file, not of the text: the first case has 20 bytes, nine units
        // and the mark, but 10 bytes of UTF-8.
        EXPECT_EQ(input.sourceSize, c.bytes.size());
        // Written back unchanged, the text gives the bytes read when exact.
        EXPECT_EQ(input.ForFile(input.text) == c.bytes, c.exact);
        // UTF-16 is read as UTF-8 whatever the session reads.
        bool utf16 = c.layout == TextLayout::kUtf16Le || c.layout == TextLayout::kUtf16Be;
        EXPECT_EQ(input.EncodingOf(orthtool::Encoding::kCp1252),
                  utf16 ? orthtool::Encoding::kUtf8 : orthtool::Encoding::kCp1252);
    }
}

// Each input serves only to set the layout. ForFile then has to write a different text in the byte
// order and with or without the mark that was read: the 12 bytes of changed become 18 in UTF-16,
// or 20 with the mark. For 8-bit input they come back as they are.
TEST(InputText, ChangedTextGoesBackInTheLayoutRead) {
    struct Case {
        std::string bytes;
        std::string expected;
    };
    const std::string changed = "na\xC3\xAFve \xF0\x9F\x98\x80\n";  // naïve U+1F600
    const std::u16string written = u"na\u00efve \U0001F600\n";
    const Case kCases[] = {
        {Utf16Bytes(u"x", kLe, true), Utf16Bytes(written, kLe, true)},
        {Utf16Bytes(u"x", kBe, true), Utf16Bytes(written, kBe, true)},
        {Utf16Bytes(u"x\n", kLe, false), Utf16Bytes(written, kLe, false)},
        {Utf16Bytes(u"x\n", kBe, false), Utf16Bytes(written, kBe, false)},
        {"x", changed},
    };
    for (const Case& c : kCases) EXPECT_EQ(DecodeInput(c.bytes).ForFile(changed), c.expected);
}

TEST(InputText, OffsetsOfTheTextMapToBytesOfTheFile) {
    // "a" U+1F600 "é": 1, 4 and 2 bytes of UTF-8; 2, 4 and 2 of UTF-16,
    // after the mark.
    InputText utf16 = DecodeInput(Utf16Bytes(u"a\U0001F600\u00e9", kBe, true));
    // The mark's two bytes are counted by SourceStart alone. SourceBytes takes a start and an end
    // offset in the UTF-8 text and gives the bytes between them in the file, so offsets 0 to 7
    // give 2 + 4 + 2 = 8 and not 10.
    EXPECT_EQ(utf16.SourceStart(), 2u);
    EXPECT_EQ(utf16.SourceBytes(0, 1), 2u);
    EXPECT_EQ(utf16.SourceBytes(1, 5), 4u);
    EXPECT_EQ(utf16.SourceBytes(0, 7), 8u);
    InputText utf8 = DecodeInput("a\xC3\xA9z");
    EXPECT_EQ(utf8.SourceStart(), 0u);
    // For text that was not converted the two lengths are equal: offsets 1 to 4 cover the two
    // bytes of é and the z.
    EXPECT_EQ(utf8.SourceBytes(1, 4), 3u);
}

}  // namespace
