/*
 * Runs the portability layer's file handles, line reader and bounded string routines against
 * literal tables of inputs and expected results. File tests share a fixture that supplies a fresh
 * temporary folder and compares the live allocation count before and after the test body, so a
 * handle that is not closed fails the test. String tables place a '#' just behind the size they
 * pass and look for it afterwards, which shows an overrun by one byte. Case folding goes through
 * the global class table g_charClass; the test that swaps in its own table puts the old one back
 * when its scope ends.
 */
#include "support/port.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/chartab.h"
#include "engine/koda.h"
#include "testutil.h"

namespace {

using orthtest::ReadFile;
using orthtest::TempDir;
using orthtest::WriteFile;
using namespace std::string_literals;

// ---- Files ----------------------------------------------------------------

class PortFileTest : public ::testing::Test {
  protected:
    void SetUp() override { live_ = KodaAllocLive(); }
    // GoogleTest calls this after a failed ASSERT_ too, so a body that returned before its
    // PortClose reports a leaked handle as well; the first failure is the one to look at.
    void TearDown() override { EXPECT_EQ(KodaAllocLive(), live_) << "a handle was not freed"; }
    TempDir dir_;
    long live_ = 0;
};

TEST_F(PortFileTest, ModesOpenAsTheirStreamsDo) {
    std::string file = dir_.File("words.txt");
    EXPECT_EQ(PortOpen(file.c_str(), PORT_MODE_READ), nullptr);
    EXPECT_EQ(PortOpen(file.c_str(), PORT_MODE_EXISTS), nullptr);

    // Writing three bytes over the twelve old ones without truncating would leave "new contents",
    // so the exact text shows that both modes empty the file.
    for (int mode : {PORT_MODE_WRITE, PORT_MODE_CREATE}) {
        WriteFile(file, "old contents");
        PortFile* fid = PortOpen(file.c_str(), static_cast<int16_t>(mode));
        ASSERT_TRUE(PORT_IS_VALID_FILE_ID(fid)) << mode;
        EXPECT_EQ(PortWrite(fid, "new", 3), 3);
        EXPECT_EQ(PortClose(fid), KODA_OK);
        EXPECT_EQ(ReadFile(file), "new") << mode;  // truncated first
    }

    WriteFile(file, "old contents");
    // This mode truncates as well: had the twelve old bytes stayed, reading 8 from the start would
    // return 8 instead of the 4 just written.
    PortFile* both = PortOpen(file.c_str(), PORT_MODE_READ_WRITE);
    ASSERT_TRUE(PORT_IS_VALID_FILE_ID(both));
    EXPECT_EQ(PortWrite(both, "x\r\ny", 4), 4);
    // C requires a seek or flush between writing and reading on one update stream; this one also
    // goes back to offset 0.
    EXPECT_EQ(PortSeek(both, 0, 0), KODA_OK);
    char back[8] = {};
    EXPECT_EQ(PortRead(both, back, 8), 4);
    EXPECT_EQ(std::string(back), "x\r\ny");  // binary: the CR LF stays as stored
    PortClose(both);

    for (int mode : {PORT_MODE_READ, PORT_MODE_EXISTS, 9}) {
        PortFile* fid = PortOpen(file.c_str(), static_cast<int16_t>(mode));
        ASSERT_TRUE(PORT_IS_VALID_FILE_ID(fid)) << mode;
        EXPECT_EQ(PortGetc(fid), 'x');
#if !defined(_WIN32)
        // The Windows runtime takes a byte put on a read stream into the
        // stream's buffer and reports success; it never reaches the file,
        // which the check below the loop shows on every host.
        EXPECT_EQ(PortPutc(fid, 'z'), 0);  // opened for reading only
#endif
        PortClose(fid);
    }
    EXPECT_EQ(ReadFile(file), "x\r\ny");
}

TEST_F(PortFileTest, OpenFailuresLeaveNothingAllocated) {
    std::string folder = dir_.File("folder");
    std::filesystem::create_directory(folder);
    EXPECT_EQ(PortOpen(folder.c_str(), PORT_MODE_WRITE), nullptr);
    EXPECT_EQ(PortOpen(dir_.File("missing/file").c_str(), PORT_MODE_CREATE), nullptr);
    EXPECT_EQ(PortOpen(nullptr, PORT_MODE_READ), nullptr);

    // Without memory for the handle the file is not even created.
    orthtest::AllocFailureGuard guard;
    std::string file = dir_.File("new.txt");
    KodaAllocFailAfter(0, 0);
    EXPECT_EQ(PortOpen(file.c_str(), PORT_MODE_WRITE), nullptr);
    // An open that took its handle memory after opening the stream would leave an empty file here,
    // or wipe an existing one.
    EXPECT_FALSE(orthtest::FileExists(file));
}

TEST_F(PortFileTest, ReadSeekTellAndGetcFollowTheBytes) {
    std::string file = dir_.File("digits");
    WriteFile(file, "0123456789\xFF");
    PortFile* fid = PortOpen(file.c_str(), PORT_MODE_READ);
    ASSERT_TRUE(PORT_IS_VALID_FILE_ID(fid));

    char buffer[16] = {};
    EXPECT_EQ(PortRead(fid, buffer, 4), 4);
    EXPECT_EQ(std::string(buffer), "0123");
    EXPECT_EQ(PortTell(fid), 4);
    // The third argument picks the base: 0 the start, 1 the current position, 2 the end. From 4,
    // moving 2 lands on offset 6.
    EXPECT_EQ(PortSeek(fid, 2, 1), KODA_OK);
    EXPECT_EQ(PortGetc(fid), '6');
    EXPECT_EQ(PortSeek(fid, -2, 2), KODA_OK);
    EXPECT_EQ(PortGetc(fid), '9');
    EXPECT_EQ(PortGetc(fid), 0xFF);  // bytes come back unsigned
    EXPECT_EQ(PortGetc(fid), -1);
    EXPECT_EQ(PortTell(fid), 11);

    // A target before the start and an unknown base are refused with a nonzero result, and the
    // stream stays usable: the seek to 8 succeeds and leaves three bytes to read.
    EXPECT_NE(PortSeek(fid, -1, 0), 0);
    EXPECT_NE(PortSeek(fid, 0, 3), 0);
    EXPECT_EQ(PortSeek(fid, 8, 0), KODA_OK);
    EXPECT_EQ(PortRead(fid, buffer, 16), 3);  // short at the end of the file
    EXPECT_EQ(PortRead(fid, buffer, 16), 0);
    EXPECT_EQ(PortClose(fid), KODA_OK);
}

TEST_F(PortFileTest, WriteLineEndsEachLineInCrLf) {
    std::string file = dir_.File("lines");
    PortFile* fid = PortOpen(file.c_str(), PORT_MODE_WRITE);
    ASSERT_TRUE(PORT_IS_VALID_FILE_ID(fid));
    // The result counts the line end: 3 characters plus CR LF make 5, and an empty line gives 2.
    EXPECT_EQ(PortWriteLine(fid, "abc"), 5);
    EXPECT_EQ(PortWriteLine(fid, ""), 2);
    EXPECT_EQ(PortWriteLine(fid, "\xE9t\xE9"), 5);
    EXPECT_EQ(PortPutc(fid, 0x141), 1);  // only the low byte is written
    EXPECT_EQ(PortFlush(fid), KODA_OK);
    // Flushed bytes are there for another reader while the handle is open.
    EXPECT_EQ(ReadFile(file), "abc\r\n\r\n\xE9t\xE9\r\nA");
    PortClose(fid);
}

TEST_F(PortFileTest, WritesToAReadOnlyStreamFail) {
    std::string file = dir_.File("lines");
    WriteFile(file, "keep");
    PortFile* fid = PortOpen(file.c_str(), PORT_MODE_READ);
    ASSERT_TRUE(PORT_IS_VALID_FILE_ID(fid));
    EXPECT_EQ(PortWriteLine(fid, "abc"), -1);
    EXPECT_EQ(PortWriteLine(fid, ""), -1);
    EXPECT_EQ(PortWrite(fid, "abc", 3), 0);
    PortClose(fid);
    EXPECT_EQ(ReadFile(file), "keep");
}

TEST_F(PortFileTest, FlushOfAFullDeviceFails) {
    if (!orthtest::FileExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    PortFile* fid = PortOpen("/dev/full", PORT_MODE_WRITE);
    ASSERT_TRUE(PORT_IS_VALID_FILE_ID(fid));
    EXPECT_EQ(PortPutc(fid, 'a'), 1);  // only buffered so far
    EXPECT_EQ(PortFlush(fid), -1);
    PortClose(fid);
}

TEST_F(PortFileTest, CloseReportsBytesThatCouldNotBeWritten) {
    if (!orthtest::FileExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    PortFile* fid = PortOpen("/dev/full", PORT_MODE_WRITE);
    ASSERT_TRUE(PORT_IS_VALID_FILE_ID(fid));
    EXPECT_EQ(PortPutc(fid, 'a'), 1);  // only buffered so far
    // Closing flushes the pending byte, and its result is the last chance to learn of lost data.
    // The handle must be freed even so, which TearDown checks.
    EXPECT_EQ(PortClose(fid), -1);
    fid = PortOpen("/dev/full", PORT_MODE_WRITE);
    ASSERT_TRUE(PORT_IS_VALID_FILE_ID(fid));
    EXPECT_EQ(PortClose(fid), 0);  // nothing was pending
}

// ---- Line reading ---------------------------------------------------------

struct Line {
    // Length of the text without its line end, -1 at the end of the input, or an error code.
    int16_t result;
    std::string text;
    bool operator==(const Line&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints mismatches with it; CR and LF are
// spelled out because raw ones would garble the message.
std::ostream& operator<<(std::ostream& out, const Line& line) {
    std::string shown;
    for (unsigned char c : line.text) {
        if (c == '\r') {
            shown += "\\r";
        } else if (c == '\n') {
            shown += "\\n";
        } else {
            shown += static_cast<char>(c);
        }
    }
    return out << "{" << line.result << ", \"" << shown << "\"}";
}

// The results and buffer texts of `calls` calls of PortReadLine.
std::vector<Line> ReadLines(const std::string& file, int16_t size, size_t calls) {
    std::vector<Line> lines;
    PortFile* fid = PortOpen(file.c_str(), PORT_MODE_READ);
    if (!PORT_IS_VALID_FILE_ID(fid)) return lines;
    std::vector<char> buffer(static_cast<size_t>(size) + 1, '#');
    // The count is fixed rather than stopping at -1, so that repeated calls past the end can be
    // checked too.
    for (size_t call = 0; call < calls; ++call) {
        int16_t result = PortReadLine(fid, buffer.data(), size);
        EXPECT_EQ(buffer[static_cast<size_t>(size)], '#') << "wrote past the buffer";
        lines.push_back({result, buffer.data()});
    }
    PortClose(fid);
    return lines;
}

TEST_F(PortFileTest, ReadLineSplitsAtLineEndsAndBufferSize) {
    struct Case {
        const char* what;
        // A std::string built with the s suffix keeps an embedded NUL and what follows; a plain
        // literal would be cut there.
        std::string bytes;
        int16_t size;
        std::vector<Line> lines;
    };
    // The size counts the terminator, so 4 gives pieces of 3. "abcdef\r\n" yields abc, def and
    // then an empty line, as the line end behind a full piece is still unread. In "ab\r\ncd" the
    // CR would be the third character, but the LF behind it makes the pair a line end and the
    // result is 2; in "ab\rcd\r\n" a c follows, so the CR stays as text and the result is 3. Once
    // a NUL has ended the input, further calls keep answering -1.
    const Case kCases[] = {
        {"CR LF lines", "abc\r\nde\r\n", 80, {{3, "abc"}, {2, "de"}, {-1, ""}}},
        {"LF lines", "abc\nde\n", 80, {{3, "abc"}, {2, "de"}, {-1, ""}}},
        {"mixed ends", "a\nb\r\nc", 80, {{1, "a"}, {1, "b"}, {1, "c"}, {-1, ""}}},
        {"empty lines", "\r\n\n\r\n", 80, {{0, ""}, {0, ""}, {0, ""}, {-1, ""}}},
        {"CR CR LF", "a\r\r\nb\r\n", 80, {{2, "a\r"}, {1, "b"}, {-1, ""}}},
        {"lone CR", "a\rb\r\n", 80, {{3, "a\rb"}, {-1, ""}}},
        {"unterminated last", "abc\r\nde", 80, {{3, "abc"}, {2, "de"}, {-1, ""}}},
        {"trailing CR", "ab\r", 80, {{3, "ab\r"}, {-1, ""}}},
        {"empty file", "", 80, {{-1, ""}}},
        {"NUL ends input", "ab\0cd\r\n"s, 80, {{2, "ab"}, {-1, ""}, {-1, ""}}},
        {"NUL first", "\0ab"s, 80, {{-1, ""}, {-1, ""}}},
        {"NUL last", "cd\r\n\0"s, 80, {{2, "cd"}, {-1, ""}, {-1, ""}}},
        {"pieces", "abcdef\r\n", 4, {{3, "abc"}, {3, "def"}, {0, ""}, {-1, ""}}},
        {"pieces, LF", "abcdefg\n", 4, {{3, "abc"}, {3, "def"}, {1, "g"}, {-1, ""}}},
        {"pieces, no end", "abcdefgh", 4, {{3, "abc"}, {3, "def"}, {2, "gh"}, {-1, ""}}},
        {"CR LF after full", "ab\r\ncd", 4, {{2, "ab"}, {2, "cd"}, {-1, ""}}},
        {"CR after full", "ab\rcd\r\n", 4, {{3, "ab\r"}, {2, "cd"}, {-1, ""}}},
        {"CR at end after full", "ab\r", 4, {{3, "ab\r"}, {-1, ""}}},
        {"CR NUL after full", "ab\r\0c"s, 4, {{3, "ab\r"}, {-1, ""}, {-1, ""}}},
        {"size 2", "ab\r\n", 2, {{1, "a"}, {1, "b"}, {0, ""}, {-1, ""}}},
        {"high bytes", "\xE9t\xE9\r\n", 80, {{3, "\xE9t\xE9"}, {-1, ""}}},
    };
    for (const Case& c : kCases) {
        std::string file = dir_.File("case");
        WriteFile(file, c.bytes);
        EXPECT_EQ(ReadLines(file, c.size, c.lines.size()), c.lines) << c.what;
    }
}

// A read that fails is told apart from the end of the file, whether the
// stream fails (a folder opened as a file cannot be read on POSIX hosts) or
// the I/O hook fails the read.
TEST_F(PortFileTest, ReadLineTellsAReadErrorFromTheEndOfTheFile) {
    std::string file = dir_.File("lines");
    WriteFile(file, "abc\r\nde\r\n");
    PortFile* fid = PortOpen(file.c_str(), PORT_MODE_READ);
    ASSERT_TRUE(PORT_IS_VALID_FILE_ID(fid));
    char line[80];
    // As the results below show, the first read passes, the second fails once and the third works
    // again, returning "de" whole because the failed call consumed nothing.
    PortIoFailAfter(1, 0, PORT_IO_READ);
    EXPECT_EQ(PortReadLine(fid, line, sizeof line), 3);
    EXPECT_EQ(PortReadLine(fid, line, sizeof line), KODA_ERR_READ);
    EXPECT_STREQ(line, "");
    EXPECT_EQ(PortReadLine(fid, line, sizeof line), 2) << "a transient fault moved no byte";
    EXPECT_EQ(PortReadLine(fid, line, sizeof line), -1);
    PortIoFailAfter(-1, 0, 0);
    PortClose(fid);

#ifndef _WIN32
    // POSIX hosts commonly let a folder be opened for reading and fail at the first read; where
    // the open itself is refused, the checks are skipped.
    PortFile* folder = PortOpen(dir_.path().string().c_str(), PORT_MODE_READ);
    if (PORT_IS_VALID_FILE_ID(folder)) {
        EXPECT_EQ(PortReadLine(folder, line, sizeof line), KODA_ERR_READ);
        EXPECT_EQ(PortGetc(folder), -1) << "a byte reader still answers -1 for no byte";
    }
    PortClose(folder);
#endif
}

TEST_F(PortFileTest, WrittenLinesReadBackUnchanged) {
    const std::vector<std::string> texts = {"colour\ta\tcolor", "", "a\rb", std::string(40, 'x')};
    std::string file = dir_.File("round");
    PortFile* out = PortOpen(file.c_str(), PORT_MODE_CREATE);
    ASSERT_TRUE(PORT_IS_VALID_FILE_ID(out));
    for (const std::string& text : texts) PortWriteLine(out, text.c_str());
    PortClose(out);

    // Size 81 leaves room for 80 characters, twice the longest text, so no line is split; the
    // extra call is for the end of the file.
    std::vector<Line> lines = ReadLines(file, 81, texts.size() + 1);
    ASSERT_EQ(lines.size(), texts.size() + 1);
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(lines[i], (Line{static_cast<int16_t>(texts[i].size()), texts[i]}));
    }
    EXPECT_EQ(lines.back().result, -1);
}

// ---- Bounded strings ------------------------------------------------------

constexpr char kUntouched = '#';

// A destination buffer of `size` bytes with guard bytes behind it.
struct Destination {
    // The initial text is copied with its terminator whatever `size` is, so it must be shorter
    // than `size` to leave the guard intact. `size` must stay below 32, because the tests look at
    // bytes[size].
    explicit Destination(int32_t size, const char* initial = "") : size(size) {
        bytes.fill(kUntouched);
        std::memcpy(bytes.data(), initial, std::strlen(initial) + 1);
    }
    char* data() { return bytes.data(); }
    std::string text() const { return bytes.data(); }
    int32_t size;
    std::array<char, 32> bytes{};
};

TEST(PortStrings, CopiesStopAtTheSizeOrTheCount) {
    struct Case {
        const char* source;
        int32_t size;
        int32_t n;  // -1: PortStrCopy
        const char* expected;
    };
    // Both limits hold at once. "hello" with size 3 and n 4 gives "he", since one byte is kept for
    // the terminator; with size 10 and n 3 it gives "hel", terminated although the source goes on.
    constexpr Case kCases[] = {
        {"hello", 3, -1, "he"},        {"hello", 6, -1, "hello"}, {"hello", 10, -1, "hello"},
        {"hello", 1, -1, ""},          {"", 5, -1, ""},           {"hello", 10, 3, "hel"},
        {"hello", 3, 4, "he"},         {"hello", 10, 0, ""},      {"hi", 10, 5, "hi"},
        {"\xE9t\xE9", 3, -1, "\xE9t"},
    };
    for (const Case& c : kCases) {
        Destination out(c.size);
        if (c.n < 0) {
            PortStrCopy(out.data(), c.size, c.source);
        } else {
            PortStrNCopy(out.data(), c.size, c.source, c.n);
        }
        EXPECT_EQ(out.text(), c.expected) << c.source << " size " << c.size << " n " << c.n;
        EXPECT_EQ(out.bytes[static_cast<size_t>(c.size)], kUntouched) << c.source;
    }
}

TEST(PortStrings, CatAndAppendCharKeepWithinTheSize) {
    struct Case {
        const char* present;
        const char* added;  // null: append the character 'z'
        int32_t size;
        const char* expected;
    };
    // The size covers the whole buffer, not the space left: "abc" plus "de" at size 5 has room for
    // one more character and gives "abcd"; at size 4 the buffer is already full and keeps its
    // text.
    constexpr Case kCases[] = {
        {"abc", "de", 5, "abcd"},    {"abc", "de", 6, "abcde"}, {"abc", "de", 4, "abc"},
        {"", "de", 2, "d"},          {"abc", "", 5, "abc"},     {"abcd", nullptr, 5, "abcd"},
        {"abc", nullptr, 5, "abcz"}, {"", nullptr, 2, "z"},     {"", nullptr, 1, ""},
    };
    for (const Case& c : kCases) {
        Destination out(c.size, c.present);
        if (c.added != nullptr) {
            PortStrCat(out.data(), c.size, c.added);
        } else {
            PortStrAppendChar(out.data(), c.size, 'z');
        }
        EXPECT_EQ(out.text(), c.expected) << c.present << " + " << (c.added ? c.added : "z");
        EXPECT_EQ(out.bytes[static_cast<size_t>(c.size)], kUntouched) << c.present;
    }

    // Only the character's low byte is appended.
    char text[8] = "ab";
    PortStrAppendChar(text, 8, 0x1E9);
    EXPECT_STREQ(text, "ab\xE9");
}

TEST(PortStrings, CatOntoAnUnterminatedBufferWritesNothing) {
    // Five characters fill the size with no terminator among them. The search for the end must
    // stop at 5, and text[5] shows whether a byte was put behind it.
    char text[6] = {'a', 'b', 'c', 'd', 'e', kUntouched};
    PortStrCat(text, 5, "xy");
    PortStrAppendChar(text, 5, 'x');
    EXPECT_EQ(std::string(text, 6), "abcde#");
}

TEST(PortStrings, LengthAndDuplicate) {
    EXPECT_EQ(PortStrLen(""), 0);
    EXPECT_EQ(PortStrLen("\xE9t\xE9"), 3);

    long live = KodaAllocLive();
    const char* text = "colour";
    char* copy = PortStrDup(text);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, text);
    EXPECT_STREQ(copy, text);
    KodaFree(copy);

    orthtest::AllocFailureGuard guard;
    KodaAllocFailAfter(0, 0);
    EXPECT_EQ(PortStrDup(text), nullptr);
    EXPECT_EQ(KodaAllocLive(), live);
}

TEST(PortStrings, ChrAndRChrFindTheLowByte) {
    struct Case {
        const char* text;
        int16_t character;
        int first;  // offset, -1 for null
        int last;
    };
    // Looking for 0 finds the terminator with PortStrChr, offset 5 in "hello", but nothing with
    // PortStrRChr, unlike the C library's strrchr. The character is cut to its low byte first, so
    // 0x100 counts as 0 and 0x1E9 as 0xE9.
    constexpr Case kCases[] = {
        {"hello", 'l', 2, 3},
        {"hello", 'h', 0, 0},
        {"hello", 'z', -1, -1},
        {"hello", 0, 5, -1},
        {"", 0, 0, -1},
        {"", 'a', -1, -1},
        {"\xE9t\xE9", 0xE9, 0, 2},
        {"\xE9t\xE9", 0x1E9, 0, 2},
        {"abc", 0x100, 3, -1},
    };
    for (const Case& c : kCases) {
        char* first = PortStrChr(c.text, c.character);
        char* last = PortStrRChr(c.text, c.character);
        EXPECT_EQ(first == nullptr ? -1 : first - c.text, c.first) << c.text << " " << c.character;
        EXPECT_EQ(last == nullptr ? -1 : last - c.text, c.last) << c.text << " " << c.character;
    }
}

// A class table in which A-Z, 0xC0-0xDE and 0xFF are marked upper case, so
// 0xFF folds to 0x1F: the sum wraps modulo 256.
std::array<uint8_t, 256> TestClassTable() {
    std::array<uint8_t, 256> table{};
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = KODA_CC_LETTER | KODA_CC_UPPER;
    for (int c = 'a'; c <= 'z'; ++c) table[c] = KODA_CC_LETTER | KODA_CC_LOWER;
    for (int c = 0xC0; c <= 0xDE; ++c) table[c] = KODA_CC_LETTER | KODA_CC_UPPER;
    // Has the upper-case bit but not the letter bit, unlike the entries above. The comparison
    // cases expect it to stay 0xFF: it sorts above both 0x1F and 0xFE.
    table[0xFF] = KODA_CC_UPPER;
    return table;
}

// Installs a class table for a scope. The table is not copied and must outlive this object;
// declaring it first, as the test below does, restores the old pointer before the table goes away.
class ClassTableSwap {
  public:
    explicit ClassTableSwap(const uint8_t* table) : saved_(g_charClass) { g_charClass = table; }
    ~ClassTableSwap() { g_charClass = saved_; }

  private:
    const uint8_t* saved_;
};

TEST(PortStrings, CompareIsUnsignedAndICompareFoldsUpperCaseOfTheTable) {
    struct Case {
        const char* a;
        const char* b;
        int16_t exact;
        int16_t folded;
    };
    // Results are exactly -1, 0 or 1. "Z" against "[" is 0x5A against 0x5B, so -1, but folded it
    // is 0x7A against 0x5B, so 1. "zzz" is above "ZZZZ" exactly, yet below it when folded, because
    // it is then a mere prefix.
    constexpr Case kCases[] = {
        {"Apple", "aPPLE", -1, 0},
        {"apple", "apple", 0, 0},
        {"", "", 0, 0},
        {"ab", "a", 1, 1},
        {"", "a", -1, -1},
        {"A", "b", -1, -1},
        {"\xE9", "e", 1, 1},
        {"\xC9t\xC9", "\xE9t\xE9", -1, 0},
        {"Z", "[", -1, 1},
        {"[", "a", -1, -1},
        {"zzz", "ZZZZ", 1, -1},
        {"\xFF", "\x1F", 1, 1},  // marked upper, but no capital: it has no small letter
        {"\xFF", "\xFE", 1, 1},
    };
    const std::array<uint8_t, 256> table = TestClassTable();
    ClassTableSwap swap(table.data());
    for (const Case& c : kCases) {
        EXPECT_EQ(PortStrCmp(c.a, c.b), c.exact) << c.a << " vs " << c.b;
        EXPECT_EQ(PortStrICmp(c.a, c.b), c.folded) << c.a << " vs " << c.b;
    }
}

TEST(PortStrings, ICompareIgnoresCaseOfTheCurrentSet) {
    EXPECT_EQ(PortStrICmp("Apple", "aPPLE"), 0);
    EXPECT_EQ(PortStrICmp("\xC9T\xC9", "\xE9t\xE9"), 0);  // É and é in set 1
    EXPECT_EQ(PortStrICmp("apple", "apples"), -1);
}

TEST(PortStrings, ItoaKeepsTheLeastSignificantDigits) {
    struct Case {
        int32_t value;
        int32_t size;
        const char* expected;
    };
    // Digits are kept from the right and the sign goes first: -12345 needs 7 bytes, and at size 6
    // it becomes "12345" with no sign of the loss. 12 bytes hold the longest result,
    // "-2147483648". The magnitude of INT32_MIN does not fit an int32_t, so plain negation would
    // overflow.
    constexpr Case kCases[] = {
        {-7, 20, "-7"},
        {0, 20, "0"},
        {12345, 20, "12345"},
        {12345, 4, "345"},
        {12345, 6, "12345"},
        {-12345, 6, "12345"},
        {-12345, 7, "-12345"},
        {5, 2, "5"},
        {-5, 2, "5"},
        {-5, 3, "-5"},
        {0, 2, "0"},
        {INT32_MAX, 20, "2147483647"},
        {INT32_MIN, 20, "-2147483648"},
        {INT32_MIN, 4, "648"},
        {7, 1, ""},
    };
    for (const Case& c : kCases) {
        Destination out(c.size);
        PortItoa(c.value, out.data(), c.size);
        EXPECT_EQ(out.text(), c.expected) << c.value << " size " << c.size;
        EXPECT_EQ(out.bytes[static_cast<size_t>(c.size)], kUntouched) << c.value;
    }
}

TEST(PortStrings, AtoiReadsAnOptionalMinusAndDigitsOnly) {
    struct Case {
        const char* text;
        int32_t expected;
    };
    // Unlike the C library's atoi, leading blanks and a plus sign give 0. Values too large wrap
    // modulo 2^32 instead of stopping at the limit: 4294967297 is 2^32 + 1 and gives 1, and
    // 2147483648 turns into INT32_MIN.
    constexpr Case kCases[] = {
        {"-42x", -42},
        {" 7", 0},
        {"+7", 0},
        {"", 0},
        {"-", 0},
        {"--5", 0},
        {"x1", 0},
        {"0012", 12},
        {"123", 123},
        {"-0", 0},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", INT32_MIN},
        {"4294967297", 1},
        {"99999999999", 1215752191},
    };
    for (const Case& c : kCases) EXPECT_EQ(PortAtoi(c.text), c.expected) << c.text;
}

}  // namespace
