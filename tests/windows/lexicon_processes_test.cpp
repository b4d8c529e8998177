// Text lexicons shared between Windows processes: two processes adding to
// one lexicon lose no word, and a save that the system refuses keeps the old
// file whole.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "orth.h"
#include "testutil.h"

namespace {

constexpr int kWordsEach = 50;
constexpr const char kAddRole[] = "--add-words";

// The child: says it is ready, waits for the sign to go (so that both
// children add at the same time), then adds kWordsEach words "<prefix>aa",
// "<prefix>ab", ... one by one.
int AddWords(const std::string& lexicon, const std::string& prefix) {
    orthtest::SignalFile(lexicon + "." + prefix + ".ready");
    if (!orthtest::AwaitFile(lexicon + ".go")) return 5;
    int16_t session = ORTH_OpenSession();
    int16_t lexId = ORTH_OpenLex(session, lexicon.c_str());
    if (session < 0 || lexId < 0) return 3;
    int failures = 0;
    for (int i = 0; i < kWordsEach; ++i) {
        std::string word =
            prefix + static_cast<char>('a' + i / 26) + static_cast<char>('a' + i % 26);
        if (ORTH_AddToLex(session, lexId, word.c_str(), 'i', nullptr) != KODA_OK) ++failures;
    }
    ORTH_CloseSession(session);
    return failures == 0 ? 0 : 4;
}

int RunChild(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == kAddRole) return AddWords(argv[2], argv[3]);
    return 2;
}

std::vector<std::string> FileLines(const std::string& path) {
    std::string bytes = orthtest::ReadFile(path);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(bytes.substr(start, end - start));
    }
    return lines;
}

std::vector<std::string> Leftovers(const orthtest::TempDir& dir, const std::string& keep) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        if (name != keep) names.push_back(name);
    }
    return names;
}

TEST(LexiconProcesses, TwoProcessesAddingFiftyWordsEachLoseNone) {
    orthtest::TempDir dir;
    std::string lexicon = dir.File("shared.tlx");
    int16_t session = ORTH_OpenSession();
    ASSERT_GE(ORTH_CreateLex(session, lexicon.c_str(), 24941), 0);
    ORTH_CloseSession(session);

    HANDLE first = orthtest::StartChild({kAddRole, lexicon, "one"});
    HANDLE second = orthtest::StartChild({kAddRole, lexicon, "two"});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(orthtest::AwaitFile(lexicon + ".one.ready"));
    ASSERT_TRUE(orthtest::AwaitFile(lexicon + ".two.ready"));
    orthtest::SignalFile(lexicon + ".go");
    EXPECT_EQ(orthtest::WaitChild(first), 0);
    EXPECT_EQ(orthtest::WaitChild(second), 0);

    std::vector<std::string> lines = FileLines(lexicon);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "#LID 24941");
    EXPECT_EQ(lines.size(), 1u + 2 * kWordsEach);
    for (const char* prefix : {"one", "two"}) {
        for (int i = 0; i < kWordsEach; ++i) {
            std::string word = std::string(prefix) + static_cast<char>('a' + i / 26) +
                               static_cast<char>('a' + i % 26);
            EXPECT_NE(std::find(lines.begin(), lines.end(), word + "\ti"), lines.end()) << word;
        }
    }
    // Neither temporary files nor the lock's companion stay behind.
    std::vector<std::string> signs = {"shared.tlx.go", "shared.tlx.one.ready",
                                      "shared.tlx.two.ready"};
    EXPECT_EQ(Leftovers(dir, "shared.tlx"), signs);
}

TEST(LexiconProcesses, ASaveThatTheSystemRefusesKeepsTheOldFile) {
    orthtest::TempDir dir;
    std::string lexicon = dir.File("words.tlx");
    orthtest::WriteFile(lexicon, "#LID 24941\r\nalpha\ti\r\n");
    int16_t session = ORTH_OpenSession();
    int16_t lexId = ORTH_OpenLex(session, lexicon.c_str());
    ASSERT_GE(lexId, 0);

    // Another program reads the file and, as most do, does not let it be
    // deleted meanwhile: the system refuses to put a new file in its place.
    HANDLE reader = CreateFileA(lexicon.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ORTH_AddToLex(session, lexId, "beta", 'i', nullptr), KODA_ERR_WRITE);
    CloseHandle(reader);
    EXPECT_EQ(orthtest::ReadFile(lexicon), "#LID 24941\r\nalpha\ti\r\n");
    EXPECT_EQ(Leftovers(dir, "words.tlx"), std::vector<std::string>{});

    // Once the reader is gone the next save goes through.
    EXPECT_EQ(ORTH_AddToLex(session, lexId, "gamma", 'i', nullptr), KODA_OK);
    std::vector<std::string> lines = FileLines(lexicon);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "alpha\ti"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "gamma\ti"), lines.end());
    ORTH_CloseSession(session);
}

}  // namespace

ORTH_CHILD_MAIN(RunChild)
