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
