// Loads the built shared library with dlopen, resolves the ten exported
// names and runs a session through them against a compressed and a text
// lexicon.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/api.h"
#include "engine/lexsq.h"
#include "orth.h"
#include "testutil.h"

namespace {

// Taking the pointer types from the header's declarations keeps them in step with its signatures.
// decltype does not evaluate its operand, so these members need no link to the library.
struct OrthLibrary {
    void* handle = nullptr;
    decltype(&ORTH_AddToLex) addToLex = nullptr;
    decltype(&ORTH_CheckWord) checkWord = nullptr;
    decltype(&ORTH_CloseLex) closeLex = nullptr;
    decltype(&ORTH_CloseSession) closeSession = nullptr;
    decltype(&ORTH_CreateLex) createLex = nullptr;
    decltype(&ORTH_GetOption) getOption = nullptr;
    decltype(&ORTH_OpenLex) openLex = nullptr;
    decltype(&ORTH_OpenSession) openSession = nullptr;
    decltype(&ORTH_SetOption) setOption = nullptr;
    decltype(&ORTH_Suggest) suggest = nullptr;

    template <typename F>
    void Resolve(F& function, const char* name) {
        // The handle must be set before the first call. F is deduced from the member passed in, so
        // the cast yields the type declared for that function.
        function = reinterpret_cast<F>(dlsym(handle, name));
        ASSERT_NE(function, nullptr) << name;
    }
};

// Writes a compressed lexicon of `words` with the engine's own compressor.
void Compress(const orthtest::TempDir& dir, const std::string& out, const std::string& words) {
    orthtest::WriteFile(dir.File("suffixes.txt"), "s\r\ned\r\ning\r\n");
    orthtest::WriteFile(dir.File("words.txt"), words);
    int16_t session = KODA_OpenSession();
    ASSERT_GE(session, 0);
    int32_t errLine = 0;
    ASSERT_EQ(KODA_CompressLexInit(session, out.c_str(), dir.File("suffixes.txt").c_str(), 24941,
                                   &errLine),
              0);
    ASSERT_EQ(KODA_CompressLexFile(session, dir.File("words.txt").c_str(), &errLine), 0);
    ASSERT_EQ(KODA_CompressLexEnd(session), 0);
    ASSERT_EQ(KODA_CloseSession(session), 0);
}

TEST(SharedLibrary, RunsASessionThroughTheTenExports) {
    OrthLibrary lib;
    // RTLD_NOW makes an unresolved function fail here rather than at its first call. RTLD_LOCAL
    // keeps the library's symbols out of the lookup for other modules.
    lib.handle = dlopen(ORTH_SHARED_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib.handle, nullptr) << dlerror();
    lib.Resolve(lib.addToLex, "ORTH_AddToLex");
    lib.Resolve(lib.checkWord, "ORTH_CheckWord");
    lib.Resolve(lib.closeLex, "ORTH_CloseLex");
    lib.Resolve(lib.closeSession, "ORTH_CloseSession");
    lib.Resolve(lib.createLex, "ORTH_CreateLex");
    lib.Resolve(lib.getOption, "ORTH_GetOption");
    lib.Resolve(lib.openLex, "ORTH_OpenLex");
    lib.Resolve(lib.openSession, "ORTH_OpenSession");
    lib.Resolve(lib.setOption, "ORTH_SetOption");
    lib.Resolve(lib.suggest, "ORTH_Suggest");
    // An engine function must not be visible from outside. The search by handle covers the library
    // and its dependencies, not the test program, which calls the same function itself.
    EXPECT_EQ(dlsym(lib.handle, "KODA_OpenSession"), nullptr);

    orthtest::TempDir dir;
    std::string compressed = dir.File("english.clx");
    Compress(dir, compressed, "the\r\nwalk\r\nwalked\r\nwalking\r\nwalks\r\nhello\r\nworld\r\n");
    std::string user = dir.File("user.txt");

    int16_t session = lib.openSession();
    ASSERT_EQ(session, 0);
    EXPECT_EQ(lib.openLex(session, compressed.c_str()), 0);
    // Lexicons are numbered in the order they join the session: the compressed one is 0, the user
    // one 1. The calls below rely on these numbers.
    EXPECT_EQ(lib.createLex(session, user.c_str(), 24941), 1);
    // The compressed lexicon takes no additions.
    EXPECT_EQ(lib.addToLex(session, 0, "orth", 'i', nullptr), KODA_ERR_UNSUPPORTED);

    // Has to precede the additions, which are what produces user.bak.
    EXPECT_EQ(lib.setOption(session, KODA_OPT_BACKUP_LEXICONS, 1), 0);
    EXPECT_EQ(lib.addToLex(session, 1, "orth", 'i', nullptr), 0);
    EXPECT_EQ(lib.addToLex(session, 1, "teh", 'a', "the"), 0);
    EXPECT_TRUE(orthtest::FileExists(dir.File("user.bak")));
    // The additions are on disk while the lexicon is still open. An entry is the word, a tab, the
    // action letter and, directly behind it, the replacement: "teh", 'a' and "the" give
    // "teh\tathe".
    EXPECT_EQ(orthtest::ReadFile(user), "#LID 24941\r\north\ti\r\nteh\tathe\r\n");

    char replacement[81];
    // "walking" comes from the compressed lexicon and "orth" from the user one, so a check covers
    // both.
    EXPECT_EQ(lib.checkWord(session, "walking", replacement, sizeof replacement), 0);
    EXPECT_EQ(lib.checkWord(session, "orth", replacement, sizeof replacement), 0);
    EXPECT_EQ(lib.checkWord(session, "teh", replacement, sizeof replacement),
              KODA_CHECK_AUTO_CHANGE);
    EXPECT_STREQ(replacement, "the");
    EXPECT_EQ(lib.checkWord(session, "wlaking", replacement, sizeof replacement),
              KODA_CHECK_MISSPELLED);

    char suggestions[256];
    int16_t count = 0;
    uint16_t scores[5] = {};
    EXPECT_EQ(lib.suggest(session, "wlaking", suggestions, sizeof suggestions, 10, &count, scores),
              0);
    ASSERT_GE(count, 1);
    // The comparison ends at the first terminator, so it looks at the leading suggestion alone.
    EXPECT_STREQ(suggestions, "walking");
    EXPECT_EQ(scores[0], 85);

    EXPECT_EQ(lib.getOption(session, KODA_OPT_LANGUAGE), 24941);
    EXPECT_EQ(lib.closeLex(session, 0), 0);
    EXPECT_EQ(lib.closeLex(session, 0), KODA_ERR_BAD_LEXICON);
    // Lexicon 1 is still open here; closing the session succeeds without closing it first.
    EXPECT_EQ(lib.closeSession(session), 0);
    EXPECT_EQ(lib.getOption(session, KODA_OPT_LANGUAGE), KODA_ERR_BAD_SESSION);
    // Comes last because the resolved pointers are invalid once the library is unloaded.
    dlclose(lib.handle);
}

}  // namespace
