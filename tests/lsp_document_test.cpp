// The language server's documents: positions in UTF-16 code units over
// lines that end in LF, CR LF or CR, edits by range, and the walk that
// places the engine's character offsets.
#include "lsp_document.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace orthtool {
namespace {

// "é" is 2 bytes and 1 unit, "😀" 4 bytes and 2 units.
const std::string kText =
    "ab\xC3\xA9"
    "c\r\nx\xF0\x9F\x98\x80y\rz\n";

// The bytes of kText are: ab at 0, é at 2, c at 4, CR LF at 5, x at 7, the emoji at 8, y at 12, CR
// at 13, z at 14 and LF at 15. So {1, 3} counts x as 1 unit and the emoji as 2 and lands at 12,
// while {1, 2} falls back to the emoji's start at 8. The final LF opens an empty fourth line at
// 16. Lines past the end give 16, and negative values count as 0.
TEST(LspDocument, PositionsCountUtf16UnitsAndClamp) {
    struct Case {
        Position position;
        size_t offset;
    };
    const Case cases[] = {
        {{0, 0}, 0},  {{0, 2}, 2},  {{0, 3}, 4},   // after é
        {{0, 4}, 5},  {{0, 99}, 5},                // past the line: its end, before CR LF
        {{1, 0}, 7},  {{1, 1}, 8},  {{1, 2}, 8},   // inside the surrogate pair
        {{1, 3}, 12}, {{1, 4}, 13}, {{1, 5}, 13},  // a lone CR ends the line
        {{2, 0}, 14}, {{2, 1}, 15}, {{3, 0}, 16},  // the empty last line
        {{4, 0}, 16}, {{-1, 0}, 0}, {{0, -3}, 0},
    };
    Document document(kText);
    EXPECT_EQ(document.LineCount(), 4u);
    for (const Case& c : cases) {
        EXPECT_EQ(document.OffsetAt(c.position), c.offset)
            << c.position.line << ":" << c.position.character;
    }
}

// Replace has to keep the line starts in step with the text, so each result is compared with a
// document built from the expected text. The hard cases are at the seams: removing z brings the CR
// at 13 next to the LF, and the two become one line end, which leaves 3 lines instead of 4.
TEST(LspDocument, EditsKeepTheLinesAsAFreshReadingWould) {
    struct Case {
        const char* name;
        Range range;
        const char* newText;
        std::string expected;
    };
    const Case cases[] = {
        {"insert",
         {{0, 1}, {0, 1}},
         "ZZ",
         "aZZb\xC3\xA9"
         "c\r\nx\xF0\x9F\x98\x80y\rz\n"},
        {"join lines",
         {{0, 4}, {1, 0}},
         "",
         "ab\xC3\xA9"
         "cx\xF0\x9F\x98\x80y\rz\n"},
        {"split CR LF",
         {{0, 4}, {0, 99}},
         "-",
         "ab\xC3\xA9"
         "c-\r\nx\xF0\x9F\x98\x80y\rz\n"},
        {"CR meets LF",
         {{2, 0}, {2, 1}},
         "",
         "ab\xC3\xA9"
         "c\r\nx\xF0\x9F\x98\x80y\r\n"},
        {"new lines",
         {{1, 1}, {1, 3}},
         "1\n2\r3",
         "ab\xC3\xA9"
         "c\r\nx1\n2\r3y\rz\n"},
        {"past the end", {{7, 0}, {9, 9}}, "end", kText + "end"},
        {"everything", {{0, 0}, {9, 0}}, "", ""},
    };
    for (const Case& c : cases) {
        Document document(kText);
        ASSERT_TRUE(document.Replace(c.range, c.newText)) << c.name;
        EXPECT_EQ(document.text(), c.expected) << c.name;
        Document fresh(c.expected);
        ASSERT_EQ(document.LineCount(), fresh.LineCount()) << c.name;
        // Goes one line past the last, so clamping after an edit is compared too.
        for (int64_t line = 0; line < static_cast<int64_t>(fresh.LineCount()) + 1; ++line) {
            for (int64_t character : {0, 1, 3, 99}) {
                EXPECT_EQ(document.OffsetAt({line, character}), fresh.OffsetAt({line, character}))
                    << c.name << " at " << line << ":" << character;
            }
        }
    }
}

TEST(LspDocument, ABackwardRangeChangesNothing) {
    Document document(kText);
    EXPECT_FALSE(document.Replace({{1, 2}, {0, 1}}, "x"));
    EXPECT_EQ(document.text(), kText);
}

// The fixed seed makes every run repeat the same 2000 edits, so a failing edit number can be
// reached again. CR and LF are separate pieces, so edits join and split line ends at random.
TEST(LspDocument, RandomEditsAgreeWithAFreshReading) {
    std::mt19937 random(7);
    const char* pieces[] = {"a", "\r", "\n", "\r\n", "\xC3\xA9", "\xF0\x9F\x98\x80", "word "};
    Document document("");
    for (int edit = 0; edit < 2000; ++edit) {
        std::string inserted;
        for (int k = static_cast<int>(random() % 4); k > 0; --k) inserted += pieces[random() % 7];
        // May be one past the last line, and the characters may fall beyond a line or inside a
        // surrogate pair, so clamping takes part in the edits.
        auto line = static_cast<int64_t>(random() % (document.LineCount() + 1));
        Range range{
            {line, static_cast<int64_t>(random() % 6)},
            {line + static_cast<int64_t>(random() % 2), static_cast<int64_t>(random() % 6)}};
        // Replace refuses a backward range, which the random characters often give on a single
        // line.
        if (Before(range.end, range.start)) std::swap(range.start, range.end);
        ASSERT_TRUE(document.Replace(range, inserted));
        Document fresh(document.text());
        ASSERT_EQ(document.LineCount(), fresh.LineCount()) << "after edit " << edit;
        for (int64_t l = 0; l < static_cast<int64_t>(fresh.LineCount()); ++l) {
            ASSERT_EQ(document.OffsetAt({l, 0}), fresh.OffsetAt({l, 0})) << "after edit " << edit;
        }
    }
}

// Offsets here are bytes, and one inside a character gives that character's start: 3 is within é,
// so {0, 2}, and 9 within the emoji, so {1, 1}. An offset past the text gives its end.
TEST(LspDocument, TheCursorPlacesOffsetsForwardAndBack) {
    Document document(kText);
    struct Case {
        size_t offset;
        Position position;
    };
    const Case cases[] = {
        {0, {0, 0}}, {3, {0, 2}}, {4, {0, 3}},  {7, {1, 0}},  {12, {1, 3}},  // 3: inside é
        {9, {1, 1}}, {2, {0, 2}}, {14, {2, 0}}, {16, {3, 0}}, {99, {3, 0}}, {8, {1, 1}},
    };
    // One cursor serves all the cases, because their order is the point: it moves forward to 12,
    // back to 9 and 2, on to the end and back to 8, and must not depend on where it stood.
    Document::Cursor cursor(document);
    for (const Case& c : cases) {
        EXPECT_EQ(cursor.At(c.offset), c.position) << "offset " << c.offset;
    }
}

}  // namespace
}  // namespace orthtool
