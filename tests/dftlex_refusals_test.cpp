// What an add to a text lexicon file refuses: a file whose owner may not
// write it is never replaced, and an entry that would not read back as it was
// written (a word that the reader would take for a comment or a header, a
// replacement that would break its line) is refused before anything is
// written. Memory lexicons have no file to protect and keep taking them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "engine/api.h"
#include "engine/lexicon.h"
#include "orth.h"
#include "testutil.h"

namespace {

using orthtest::ReadFile;
using orthtest::TempDir;
using orthtest::WriteFile;
namespace fs = std::filesystem;
using fs::perms;

perms PermissionsOf(const std::string& path) {
    return fs::status(path).permissions();
}

class DftlexRefusalsTest : public orthtest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        session_ = ORTH_OpenSession();
        ASSERT_GE(session_, 0);
    }

    int16_t OpenText(const std::string& name, const std::string& bytes) {
        path_ = dir_.File(name);
        WriteFile(path_, bytes);
        return ORTH_OpenLex(session_, path_.c_str());
    }

    // The action the lexicon holds for the word, or -3 when it holds none.
    int16_t Lookup(int16_t lex, const char* word) const {
        return LexLookupWord(SessionLexicon(session_, lex), word, 1, nullptr, 0);
    }

    TempDir dir_;
    orthtest::LogCapture log_;
    int16_t session_ = -1;
    std::string path_;
};

TEST_F(DftlexRefusalsTest, AFileItsOwnerMayNotWriteIsNeverReplaced) {
    const std::string bytes = "#LID 24941\r\nalpha\ti\r\n";
    // As modes: 0444, 0400, 0466, 0555 (Windows keeps only the read-only
    // attribute of them).
    const perms all = perms::owner_read | perms::group_read | perms::others_read;
    for (perms mode : {all, perms::owner_read, all | perms::group_write | perms::others_write,
                       all | perms::owner_exec | perms::group_exec | perms::others_exec}) {
        SCOPED_TRACE(static_cast<int>(mode));
        int16_t lex = OpenText("locked.tlx", bytes);
        ASSERT_GE(lex, 0);
        fs::permissions(path_, mode);
        const perms before = PermissionsOf(path_);
        ASSERT_EQ(before & perms::owner_write, perms::none);
        log_.Clear();
        EXPECT_EQ(ORTH_AddToLex(session_, lex, "beta", 'i', nullptr), KODA_ERR_WRITE);
        EXPECT_TRUE(log_.Contains(path_ + ": file is read-only"));
        EXPECT_TRUE(log_.Contains("Can't write " + path_ + " (-23)"));
        EXPECT_EQ(Lookup(lex, "beta"), KODA_ERR_BAD_ARGUMENT);
        EXPECT_EQ(Lookup(lex, "alpha"), 'i');
        EXPECT_EQ(ReadFile(path_), bytes);
        EXPECT_EQ(PermissionsOf(path_), before);
        ORTH_CloseLex(session_, lex);
        fs::permissions(path_, perms::owner_write, fs::perm_options::add);
    }
    // The owner's write bit alone decides.
    int16_t lex = OpenText("open.tlx", bytes);
    fs::permissions(path_, perms::owner_read | perms::owner_write);
    const perms before = PermissionsOf(path_);
    EXPECT_EQ(ORTH_AddToLex(session_, lex, "beta", 'i', nullptr), KODA_OK);
    EXPECT_EQ(PermissionsOf(path_), before);
}

struct Unreadable {
    const char* what;
    std::string word;
    uint16_t action;
    std::string otherWord;  // "-" for none
};

const std::vector<Unreadable> kUnreadable = {
    {"a word read back as a comment", "#tag", 'i', "-"},
    {"a word that is a lone #", "#", 'e', "-"},
    {"the empty word, written as an empty line", "", 'i', "-"},
    {"a replacement that plants a line", "colour", 'a', "colour\r\nthe\te"},
    {"a replacement with a TAB", "colour", 'a', "col\tor"},
    {"a replacement with a CR", "colour", 'A', "col\ror"},
    {"a replacement with an LF", "colour", 'c', "col\nor"},
    {"a replacement with a control byte", "colour", 'C', std::string("col\x01or")},
    {"a replacement with 0x1f", "colour", 'a', std::string("\x1f")},
};

TEST_F(DftlexRefusalsTest, AnEntryThatWouldNotReadBackIsRefusedAndNothingIsWritten) {
    const std::string bytes = "#LID 24941\r\nalpha\ti\r\n";
    int16_t lex = OpenText("user.tlx", bytes);
    ASSERT_GE(lex, 0);
    for (const auto& entry : kUnreadable) {
        log_.Clear();
        const char* other = entry.otherWord == "-" ? nullptr : entry.otherWord.c_str();
        EXPECT_EQ(ORTH_AddToLex(session_, lex, entry.word.c_str(), entry.action, other),
                  KODA_ERR_BAD_WORD)
            << entry.what;
        EXPECT_TRUE(log_.Contains("Can't add word to " + path_ + " (-19)")) << entry.what;
        EXPECT_EQ(Lookup(lex, entry.word.c_str()), KODA_ERR_BAD_ARGUMENT) << entry.what;
        EXPECT_EQ(ReadFile(path_), bytes) << entry.what;
    }
    // A '#' inside a word, a blank and high bytes in a replacement read back.
    EXPECT_EQ(ORTH_AddToLex(session_, lex, "c#", 'a', "c sharp \xe9"), KODA_OK);
    ORTH_CloseLex(session_, lex);
    lex = ORTH_OpenLex(session_, path_.c_str());
    char other[81];
    EXPECT_EQ(LexLookupWord(SessionLexicon(session_, lex), "c#", 1, other, sizeof other), 'a');
    EXPECT_STREQ(other, "c sharp \xe9");

    // A replacement is kept to the 80 characters that the file gives back.
    const std::string longer(83, 'r');
    EXPECT_EQ(ORTH_AddToLex(session_, lex, "long", 'a', longer.c_str()), KODA_OK);
    EXPECT_EQ(LexLookupWord(SessionLexicon(session_, lex), "long", 1, other, sizeof other), 'a');
    EXPECT_EQ(std::string(other), longer.substr(0, 80));
    ORTH_CloseLex(session_, lex);
    lex = ORTH_OpenLex(session_, path_.c_str());
    EXPECT_EQ(LexLookupWord(SessionLexicon(session_, lex), "long", 1, other, sizeof other), 'a');
    EXPECT_EQ(std::string(other), longer.substr(0, 80));
}

TEST_F(DftlexRefusalsTest, APlainWordListRefusesAWordThatWouldBecomeItsHeader) {
    const std::string bytes = "alpha\r\n";
    int16_t lex = OpenText("plain.txt", bytes);
    ASSERT_GE(lex, 0);
    EXPECT_EQ(ORTH_AddToLex(session_, lex, "#first", 'i', nullptr), KODA_ERR_BAD_WORD);
    EXPECT_EQ(ReadFile(path_), bytes);
    EXPECT_EQ(ORTH_AddToLex(session_, lex, "beta", 'i', nullptr), KODA_OK);
    EXPECT_EQ(ReadFile(path_), "alpha\r\nbeta\r\n");
}

TEST_F(DftlexRefusalsTest, AMemoryLexiconKeepsTakingWhatItHasNoFileFor) {
    int16_t lex = ORTH_CreateLex(session_, nullptr, 24941);
    ASSERT_GE(lex, 0);
    EXPECT_EQ(ORTH_AddToLex(session_, lex, "#tag", 'i', nullptr), KODA_OK);
    EXPECT_EQ(Lookup(lex, "#tag"), 'i');
    EXPECT_EQ(ORTH_AddToLex(session_, lex, "colour", 'a', "col\tor"), KODA_OK);
    char replacement[81];
    EXPECT_EQ(ORTH_CheckWord(session_, "colour", replacement, sizeof replacement),
              KODA_CHECK_AUTO_CHANGE);
    EXPECT_STREQ(replacement, "col\tor");
}

}  // namespace

// A NUL byte or a byte that no word may hold is damage: the lexicon is not
// opened (the message names the line), so no later save can write a file
// that lost the entries after it, and the file stays as it was.
TEST_F(DftlexRefusalsTest, ADamagedFileIsNotOpenedAndNamesTheLine) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string bytes;
        int16_t result;
        const char* message;  // after "FILE: "
    };
    const Case cases[] = {
        {"NUL inside an entry", "#LID 24941\r\nalpha\ti\r\nbeta\ti\r\ngam\0ma\ti\r\ndelta\ti\r\n"s,
         KODA_ERR_READ, "line 4 holds a NUL byte"},
        {"NUL after the last line end", "#LID 24941\r\nalpha\ti\r\n\0"s, KODA_ERR_READ,
         "line 3 holds a NUL byte"},
        {"NUL first", "\0alpha\r\n"s, KODA_ERR_READ, "line 1 holds a NUL byte"},
        {"NUL in the header",
         "#LID 24\0"
         "941\r\nalpha\ti\r\n"s,
         KODA_ERR_READ, "line 1 holds a NUL byte"},
        {"NUL padding after one entry", "#LID 24941\r\nalpha\ti\r\n"s + std::string(4096, '\0'),
         KODA_ERR_READ, "line 3 holds a NUL byte"},
        {"NUL in a plain word list", "alpha\r\nbe\0ta\r\n"s, KODA_ERR_READ,
         "line 2 holds a NUL byte"},
        {"a control character", "#LID 24941\r\nalpha\ti\r\nbe\x01ta\ti\r\n"s, KODA_ERR_BAD_WORD,
         "line 3 holds a character that no word may hold"},
        // A line longer than the writer makes would come back as several
        // entries, none of them the one written.
        {"a line one byte too long",
         "#LID 24941\r\nalpha\ti\r\n" + std::string(81, 'y') + "\tc" + std::string(80, 'z') +
             "\r\nbeta\ti\r\n",
         KODA_ERR_READ, "line 3 is longer than any entry (162 bytes at most)"},
        {"a 300-byte word", "#LID 24941\r\nalpha\ti\r\n" + std::string(300, 'y') + "\ti\r\n",
         KODA_ERR_READ, "line 3 is longer than any entry (162 bytes at most)"},
        {"a long last line without its line end", "#LID 24941\r\n" + std::string(1 << 20, 'x'),
         KODA_ERR_READ, "line 2 is longer than any entry (162 bytes at most)"},
        {"a long header", "#LID 24941 " + std::string(200, 'h') + "\r\nalpha\ti\r\n", KODA_ERR_READ,
         "line 1 is longer than any entry (162 bytes at most)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.Clear();
        EXPECT_EQ(OpenText("damaged.lex", c.bytes), c.result);
        EXPECT_TRUE(log_.Contains("Can't load " + path_));
        EXPECT_TRUE(log_.Contains(path_ + ": " + c.message));
        EXPECT_EQ(ReadFile(path_), c.bytes);
    }
}

// A file damaged after the open: the add that would merge it fails, the
// lexicon keeps what it held and the file is left as it is.
TEST_F(DftlexRefusalsTest, AnAddToAFileDamagedSinceTheOpenWritesNothing) {
    using namespace std::string_literals;
    int16_t lex = OpenText("team.lex", "#LID 24941\r\nalpha\ti\r\n");
    ASSERT_GE(lex, 0);
    const std::string damaged = "#LID 24941\r\nalpha\ti\r\nbe\0ta\ti\r\ngamma\ti\r\n"s;
    WriteFile(path_, damaged);
    EXPECT_EQ(ORTH_AddToLex(session_, lex, "zeta", KODA_ACTION_IGNORE, nullptr), KODA_ERR_READ);
    EXPECT_EQ(ReadFile(path_), damaged);
    EXPECT_EQ(Lookup(lex, "alpha"), 'i');
    EXPECT_EQ(Lookup(lex, "zeta"), KODA_ERR_BAD_ARGUMENT);
}
