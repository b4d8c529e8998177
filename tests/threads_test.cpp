// The library entered from several threads at once: sessions opened, used
// and closed side by side must each give the answers a lone session gives,
// calls on one session from several threads must not lose or break
// anything, and the process-wide state (session table, log, update locks,
// temporary names, allocation counts) must come through whole, while each
// thread keeps its own last failure. The tests
// compare every answer with one computed before the threads start, so a race
// shows as a wrong answer even where no sanitizer is watching.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "api_fixture.h"
#include "engine/internal/orth_internal.h"
#include "fclex_fixture.h"
#include "orth.h"
#include "testutil.h"

namespace {

using orthtest::ReadFile;
using orthtest::TempDir;
using orthtest::WriteFile;

// A lower-case word made from a number, at least five letters long.
std::string WordOf(int n, const std::string& prefix = "") {
    std::string word = prefix;
    do {
        word += static_cast<char>('a' + n % 26);
        n /= 26;
    } while (n > 0);
    while (word.size() < 5) word += 'e';
    return word;
}

std::vector<std::string> Words(int count, const std::string& prefix = "") {
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) words.push_back(WordOf(i * 7 + 3, prefix));
    return words;
}

// What a session answers for one word: the check result and the suggestions.
struct Answer {
    int16_t check = 0;
    int16_t suggestResult = 0;
    std::vector<std::string> suggestions;
    bool operator==(const Answer&) const = default;
};

Answer Ask(int16_t session, const std::string& word) {
    Answer answer;
    char replacement[81];
    answer.check = ORTH_CheckWord(session, word.c_str(), replacement, sizeof replacement);
    char list[5 * 81 + 1];
    int16_t count = 0;
    uint16_t scores[5];
    answer.suggestResult =
        ORTH_Suggest(session, word.c_str(), list, sizeof list, 30, &count, scores);
    const char* s = list;
    for (int i = 0; i < count && answer.suggestResult >= 0; ++i, s += std::strlen(s) + 1) {
        answer.suggestions.emplace_back(s);
    }
    return answer;
}

// The words every session is asked about: known ones, near misses and
// strangers.
std::vector<std::string> Probes(const std::vector<std::string>& known) {
    std::vector<std::string> probes;
    for (size_t i = 0; i < known.size(); i += 97) {
        probes.push_back(known[i]);
        probes.push_back(known[i].substr(1));
        probes.push_back(known[i] + "s");
    }
    probes.push_back("qqqqqqq");
    return probes;
}

class ThreadsTest : public orthtest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        known_ = Words(3000);
        WriteFile(Compressed(), orthtest::ClexFileOf(orthtest::ClexLexicon{known_, {}, {}}));
        WriteFile(Text(), "#LID 24941\r\ncolour\tacolor\r\nteh\tethe\r\n");
        probes_ = Probes(known_);
        probes_.push_back("colour");
        probes_.push_back("teh");
    }

    std::string Compressed() const { return dir_.File("words.clx"); }
    std::string Text() const { return dir_.File("user.tlx"); }

    // Opens a session with both lexicons; negative when anything fails.
    int16_t OpenWithLexicons() const {
        int16_t session = ORTH_OpenSession();
        if (session < 0) return session;
        if (ORTH_OpenLex(session, Compressed().c_str()) < 0 ||
            ORTH_OpenLex(session, Text().c_str()) < 0) {
            ORTH_CloseSession(session);
            return -1;
        }
        return session;
    }

    std::vector<Answer> Reference() const {
        int16_t session = OpenWithLexicons();
        EXPECT_GE(session, 0);
        std::vector<Answer> answers;
        for (const auto& word : probes_) answers.push_back(Ask(session, word));
        ORTH_CloseSession(session);
        return answers;
    }

    TempDir dir_;
    std::vector<std::string> known_;
    std::vector<std::string> probes_;
};

// Runs body(thread index) on `count` threads at once and waits for them.
template <typename Body>
void OnThreads(int count, Body body) {
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < count; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            body(t);
        });
    }
    go.store(true);
    for (auto& thread : threads) thread.join();
}

TEST_F(ThreadsTest, SessionsOpenedUsedAndClosedAtOnceAnswerAsALoneSessionDoes) {
    const std::vector<Answer> expected = Reference();
    constexpr int kThreads = 8;
    constexpr int kRounds = 6;
    std::atomic<int> failures{0};
    OnThreads(kThreads, [&](int t) {
        for (int round = 0; round < kRounds; ++round) {
            int16_t session = OpenWithLexicons();
            if (session < 0) {
                ++failures;
                continue;
            }
            // A memory lexicon and a disk lexicon of the thread's own.
            int16_t memory = ORTH_CreateLex(session, nullptr, 24941);
            std::string own = dir_.File("own" + std::to_string(t) + "-" + std::to_string(round));
            int16_t disk = ORTH_CreateLex(session, own.c_str(), 24941);
            if (memory < 0 || disk < 0) ++failures;
            for (int k = 0; k < 5; ++k) {
                std::string word = WordOf(k, "thr" + WordOf(t));
                if (ORTH_AddToLex(session, memory, word.c_str(), 'i', nullptr) != 0) ++failures;
                if (ORTH_AddToLex(session, disk, (word + "d").c_str(), 'i', nullptr) != 0) {
                    ++failures;
                }
                if (ORTH_CheckWord(session, word.c_str(), nullptr, 0) != 0) ++failures;
            }
            // The words added to the thread's lexicons are no other thread's
            // business, so the shared probes must answer as before: close the
            // two first.
            if (ORTH_CloseLex(session, memory) != 0 || ORTH_CloseLex(session, disk) != 0)
                ++failures;
            for (size_t i = 0; i < probes_.size(); i += 1 + static_cast<size_t>(t)) {
                if (!(Ask(session, probes_[i]) == expected[i])) ++failures;
            }
            if (ORTH_CloseSession(session) != 0) ++failures;
        }
    });
    EXPECT_EQ(failures.load(), 0);
    for (int t = 0; t < kThreads; ++t) {
        for (int round = 0; round < kRounds; ++round) {
            std::string own = dir_.File("own" + std::to_string(t) + "-" + std::to_string(round));
            std::string bytes = ReadFile(own);
            EXPECT_NE(bytes.find(WordOf(4, "thr" + WordOf(t)) + "d\ti"), std::string::npos) << own;
        }
    }
}

TEST_F(ThreadsTest, CallsOnOneSessionFromManyThreadsLoseNothing) {
    int16_t session = OpenWithLexicons();
    ASSERT_GE(session, 0);
    int16_t memory = ORTH_CreateLex(session, nullptr, 24941);
    int16_t disk = ORTH_CreateLex(session, dir_.File("shared.tlx").c_str(), 24941);
    ASSERT_GE(memory, 0);
    ASSERT_GE(disk, 0);
    constexpr int kThreads = 4;
    constexpr int kWords = 60;
    std::atomic<int> failures{0};
    OnThreads(kThreads, [&](int t) {
        for (int k = 0; k < kWords; ++k) {
            std::string word = WordOf(k, "one" + WordOf(t));
            if (ORTH_AddToLex(session, memory, word.c_str(), 'i', nullptr) != 0) ++failures;
            if (k % 4 == 0 &&
                ORTH_AddToLex(session, disk, (word + "d").c_str(), 'i', nullptr) != 0) {
                ++failures;
            }
            if (ORTH_CheckWord(session, word.c_str(), nullptr, 0) != 0) ++failures;
            // Opening and closing lexicons grows and reuses the session's
            // slots under the other threads' feet.
            int16_t extra = ORTH_OpenLex(session, Text().c_str());
            if (extra < 0 || ORTH_CloseLex(session, extra) != 0) ++failures;
        }
    });
    EXPECT_EQ(failures.load(), 0);
    for (int t = 0; t < kThreads; ++t) {
        for (int k = 0; k < kWords; ++k) {
            std::string word = WordOf(k, "one" + WordOf(t));
            EXPECT_EQ(ORTH_CheckWord(session, word.c_str(), nullptr, 0), 0) << word;
        }
    }
    std::string bytes = ReadFile(dir_.File("shared.tlx"));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 1 + kThreads * kWords / 4);
    EXPECT_EQ(ORTH_CloseSession(session), 0);
}

// A session closed while other threads' calls run on it or wait for it:
// each of those calls answers as before or finds the session gone, and the
// session's guard is neither used after it goes nor left behind (the
// sanitizer builds watch both).
TEST_F(ThreadsTest, ASessionClosedUnderWaitingCallsTurnsThemAwayCleanly) {
    constexpr int kThreads = 6;
    constexpr int kRounds = 12;
    char list[5 * 81 + 1];
    int16_t count = 0;
    uint16_t scores[5];
    for (int round = 0; round < kRounds; ++round) {
        int16_t session = OpenWithLexicons();
        ASSERT_GE(session, 0);
        std::atomic<int> failures{0};
        std::atomic<int> closes{0};
        OnThreads(kThreads, [&](int t) {
            char ownList[5 * 81 + 1];
            int16_t ownCount = 0;
            uint16_t ownScores[5];
            for (int k = 0;; ++k) {
                const std::string& word = known_[static_cast<size_t>(t * 131 + k) % known_.size()];
                // Suggesting takes long enough for the others to queue up.
                int16_t result = k % 2 == 0
                                     ? ORTH_CheckWord(session, word.c_str(), nullptr, 0)
                                     : ORTH_Suggest(session, word.c_str(), ownList, sizeof ownList,
                                                    30, &ownCount, ownScores);
                if (result == -2) return;
                if (result < 0 || (k % 2 == 0 && result != 0)) ++failures;
                if (t == round % kThreads && k == 20) {
                    if (ORTH_CloseSession(session) == 0) ++closes;
                }
            }
        });
        EXPECT_EQ(failures.load(), 0) << "round " << round;
        EXPECT_EQ(closes.load(), 1) << "round " << round;
        EXPECT_EQ(ORTH_CloseSession(session), -2);
    }
    // The engine starts afresh.
    int16_t session = OpenWithLexicons();
    EXPECT_EQ(session, 0);
    EXPECT_EQ(ORTH_CheckWord(session, known_[0].c_str(), nullptr, 0), 0);
    EXPECT_GE(ORTH_Suggest(session, known_[0].c_str(), list, sizeof list, 30, &count, scores), 0);
    EXPECT_EQ(ORTH_CloseSession(session), 0);
}

TEST_F(ThreadsTest, SessionsAddingToOneFileKeepEveryWordAndLeaveNoTemporaryFile) {
    std::string shared = dir_.File("shared.tlx");
    {
        int16_t session = ORTH_OpenSession();
        ASSERT_GE(ORTH_CreateLex(session, shared.c_str(), 24941), 0);
        ORTH_CloseSession(session);
    }
    constexpr int kThreads = 6;
    constexpr int kWords = 25;
    std::atomic<int> failures{0};
    OnThreads(kThreads, [&](int t) {
        int16_t session = ORTH_OpenSession();
        int16_t lex = ORTH_OpenLex(session, shared.c_str());
        if (session < 0 || lex < 0) {
            ++failures;
            return;
        }
        for (int k = 0; k < kWords; ++k) {
            std::string word = WordOf(k, "file" + WordOf(t));
            if (ORTH_AddToLex(session, lex, word.c_str(), 'i', nullptr) != 0) ++failures;
        }
        ORTH_CloseSession(session);
    });
    EXPECT_EQ(failures.load(), 0);
    std::string bytes = ReadFile(shared);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 1 + kThreads * kWords);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
        names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, (std::set<std::string>{"shared.tlx", "user.tlx", "words.clx"}));
}

TEST_F(ThreadsTest, TheLogTakesWholeLinesWhileItIsTurnedOnAndOff) {
    const std::vector<Answer> expected = Reference();
    orthtest::LogCapture log;
    std::atomic<bool> done{false};
    std::thread toggler([&] {
        while (!done.load()) {
            LogSetFile(nullptr);
            LogSetFile(log.file().c_str());
        }
    });
    std::atomic<int> failures{0};
    OnThreads(4, [&](int) {
        for (int round = 0; round < 5; ++round) {
            int16_t session = OpenWithLexicons();
            if (session < 0) {
                ++failures;
                continue;
            }
            if (ORTH_OpenLex(session, dir_.File("missing.tlx").c_str()) != KODA_ERR_OPEN_FAILED) {
                ++failures;
            }
            if (!(Ask(session, probes_[0]) == expected[0])) ++failures;
            ORTH_CloseSession(session);
        }
    });
    done.store(true);
    toggler.join();
    EXPECT_EQ(failures.load(), 0);
    for (const auto& line : log.Lines()) {
        bool known = line.rfind("KODA_", 0) == 0 || line.find("Logging st") != std::string::npos ||
                     line.find(": file open error") != std::string::npos;
        EXPECT_TRUE(known) << line;
    }
}

TEST_F(ThreadsTest, EachThreadKeepsItsOwnLastFailure) {
    constexpr int kThreads = 6;
    constexpr int kRounds = 40;
    std::atomic<int> failures{0};
    OnThreads(kThreads, [&](int t) {
        int16_t session = OpenWithLexicons();
        if (session < 0) {
            ++failures;
            return;
        }
        // Thread 0 never fails: the others' failures must not reach it.
        std::string folder = dir_.File("folder" + std::to_string(t) + ".tlx");
        std::filesystem::create_directory(folder);
        const std::string own = t == 0 ? "" : folder + ": file open error";
        OrthClearLastError();
        for (int round = 0; round < kRounds; ++round) {
            if (t != 0 && ORTH_OpenLex(session, folder.c_str()) != KODA_ERR_OPEN_FAILED) {
                ++failures;
            }
            // Checks and suggestions that succeed leave the failure as it was.
            if (Ask(session, probes_[static_cast<size_t>(round) % probes_.size()]).check < 0) {
                ++failures;
            }
            std::this_thread::yield();
            char text[1024];
            OrthLastError(text, sizeof text);
            if (text != own) ++failures;
        }
        ORTH_CloseSession(session);
    });
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
