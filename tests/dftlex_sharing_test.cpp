// One text lexicon file shared by several processes: every add waits its turn
// for the update lock and none is lost, an add gives up only after the
// stated wait and says that the lock was the reason, and a save clears away
// the temporary files that killed processes left beside the lexicon.
//
// The processes are forked, so this program tests POSIX hosts; the host
// parts it relies on are tested on every host in port_sharing_test.cpp.
#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "orth.h"
#include "support/port.h"
#include "testutil.h"

namespace {

namespace fs = std::filesystem;
using orthtest::ReadFile;
using orthtest::TempDir;
using orthtest::WriteFile;

// A set makes comparisons independent of the order in which the directory is walked, which is
// unspecified. Tests compare it with the full expected content, so a leftover temporary file shows
// up as an extra name.
std::set<std::string> NamesIn(const TempDir& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

size_t LineCount(const std::string& bytes) {
    return static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

// Blocks until the child ends and reaps it. A child ended by a signal, such as SIGKILL, yields -1,
// which cannot be confused with an exit code.
int ExitCodeOf(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The id of a process that has just ended.
pid_t EndedProcess() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    // Reaping matters here: a child that has ended but was not waited for still occupies its
    // process id.
    ExitCodeOf(child);
    return child;
}

class DftlexSharingTest : public orthtest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        int16_t session = ORTH_OpenSession();
        ASSERT_GE(ORTH_CreateLex(session, lexicon_.c_str(), 24941), 0);
        ORTH_CloseSession(session);
    }
    void TearDown() override {
        // Puts back the default wait, so the 300 ms that one test sets do not carry over into the
        // next.
        PortSetLockWait(PORT_LOCK_WAIT_MS);
        EngineTest::TearDown();
    }

    // Adds `count` words to the lexicon in a child process; its exit code
    // is the number of adds that failed (at most 100).
    pid_t AddInChild(int id, int count, int startFd) const {
        // The parent returns at once with the child's id and must wait for it later; everything
        // below runs in the child alone.
        pid_t child = fork();
        if (child != 0) return child;
        char go;
        // With a pipe given, the child blocks until it gets one byte of its own; -1 starts it at
        // once. Codes 101 and 102 lie above the cap of 100, so they never read as a count of
        // failed adds.
        if (startFd >= 0 && read(startFd, &go, 1) != 1) _exit(101);
        int16_t session = ORTH_OpenSession();
        int16_t lex = ORTH_OpenLex(session, lexicon_.c_str());
        if (lex < 0) _exit(102);
        int failed = 0;
        for (int k = 0; k < count; ++k) {
            std::string word = "p" + std::to_string(id) + "w" + std::to_string(k);
            if (ORTH_AddToLex(session, lex, word.c_str(), 'i', nullptr) != 0) ++failed;
        }
        ORTH_CloseSession(session);
        // An exit status carries only 8 bits, so 256 failures would otherwise read as 0. _exit
        // keeps the child from returning into the test framework it was forked from.
        _exit(std::min(failed, 100));
    }

    // Opens the lexicon afresh for a single add, so it starts from what the file holds now. When
    // the open fails, its error is returned in place of the add's result.
    int16_t AddHere(const std::string& word) const {
        int16_t session = ORTH_OpenSession();
        int16_t lex = ORTH_OpenLex(session, lexicon_.c_str());
        int16_t result = lex < 0 ? lex : ORTH_AddToLex(session, lex, word.c_str(), 'i', nullptr);
        ORTH_CloseSession(session);
        return result;
    }

    TempDir dir_;
    // Must stay below dir_: members are initialised in the order of declaration, and this one
    // calls dir_.
    std::string lexicon_ = dir_.File("shared.tlx");
};

TEST_F(DftlexSharingTest, EightProcessesAddingAHundredWordsEachLoseNoneAndFailNone) {
    constexpr int kProcesses = 8;
    constexpr int kAdds = 100;
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int id = 0; id < kProcesses; ++id) children.push_back(AddInChild(id, kAdds, start[0]));
    // One byte for each child, written only after all of them are forked, so that their adds
    // overlap instead of running one after another.
    std::string go(kProcesses, 'g');
    ASSERT_EQ(write(start[1], go.data(), go.size()), static_cast<ssize_t>(go.size()));
    for (pid_t child : children) EXPECT_EQ(ExitCodeOf(child), 0) << "adds failed in a child";
    close(start[0]);
    close(start[1]);

    std::string bytes = ReadFile(lexicon_);
    // The header line plus 8 * 100 words makes 801 lines; a lost update would leave fewer.
    EXPECT_EQ(LineCount(bytes), 1u + kProcesses * kAdds);
    for (int id = 0; id < kProcesses; ++id) {
        EXPECT_NE(bytes.find("\np" + std::to_string(id) + "w99\ti\r\n"), std::string::npos);
    }
    EXPECT_EQ(NamesIn(dir_), std::set<std::string>{"shared.tlx"});
}

// Holds the lexicon's update lock from another process for `seconds`.
class LockHolder {
  public:
    // Returns only once the child has the lock: the child writes its byte after flock succeeds,
    // and the read below waits for it. A test can therefore rely on the lock being held from its
    // next statement on.
    LockHolder(const std::string& path, double seconds) {
        int ready[2];
        if (pipe(ready) != 0) std::abort();
        child_ = fork();
        if (child_ == 0) {
            // The child opens the file itself, since flock belongs to the open file description.
            // The lock goes when the child exits and its descriptor is closed.
            int fd = open(path.c_str(), O_RDONLY);
            if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
            if (write(ready[1], "r", 1) != 1) _exit(1);
            usleep(static_cast<useconds_t>(seconds * 1e6));
            _exit(0);
        }
        char byte;
        if (read(ready[0], &byte, 1) != 1) std::abort();
        close(ready[0]);
        close(ready[1]);
    }
    ~LockHolder() { ExitCodeOf(child_); }

  private:
    pid_t child_;
};

TEST_F(DftlexSharingTest, AnAddWaitsForALockHeldElsewhereAndThenGoesAhead) {
    // The clock starts before the holder exists, so it spans the full second of the lock; the
    // check for 900 ms leaves some slack.
    auto started = std::chrono::steady_clock::now();
    {
        LockHolder holder(lexicon_, 1.0);
        EXPECT_EQ(AddHere("waited"), KODA_OK);
    }
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(900));
    EXPECT_NE(ReadFile(lexicon_).find("waited\ti"), std::string::npos);
}

TEST_F(DftlexSharingTest, AnAddGivesUpOnlyAfterTheWaitAndSaysItWasTheLock) {
    EXPECT_EQ(PORT_LOCK_WAIT_MS, 10000);
    // Shorter than the one second for which the lock is held, so the wait runs out while the other
    // process still has it.
    PortSetLockWait(300);
    orthtest::LogCapture log;
    std::string before = ReadFile(lexicon_);
    auto started = std::chrono::steady_clock::now();
    {
        LockHolder holder(lexicon_, 1.0);
        EXPECT_EQ(AddHere("refused"), KODA_ERR_WRITE);
    }
    auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    EXPECT_EQ(ReadFile(lexicon_), before);
    EXPECT_TRUE(
        log.Contains("Can't lock " + lexicon_ + ": still locked by another process after 300 ms"));
}

// ---- Temporary files of ended processes ------------------------------------

TEST_F(DftlexSharingTest, ASaveRemovesOnlyTheTemporaryFilesOfEndedProcesses) {
    pid_t ended = EndedProcess();
    pid_t alive = fork();
    if (alive == 0) {
        pause();
        _exit(0);
    }
    std::string base = "shared.tlx.";
    std::set<std::string> removed = {
        base + std::to_string(ended) + "-0.tmp",
        base + std::to_string(ended) + "-17.tmp",
    };
    // Each name misses the pattern "shared.tlx.<id>-<number>.tmp" of an ended process in one
    // respect, so a match that is too loose in any of them deletes a file listed here.
    std::set<std::string> kept = {
        "shared.tlx",
        base + std::to_string(alive) + "-3.tmp",          // its process still runs
        base + std::to_string(getpid()) + "-9999.tmp",    // this process's own
        "other.tlx." + std::to_string(ended) + "-0.tmp",  // another lexicon's
        base + std::to_string(ended) + ".tmp",            // not the engine's pattern
        base + std::to_string(ended) + "-1.tmp.keep",
        base + "x" + std::to_string(ended) + "-1.tmp",
        base + std::to_string(ended) + "-.tmp",
    };
    for (const auto& name : removed) WriteFile(dir_.File(name), "half a lexicon");
    for (const auto& name : kept) {
        // shared.tlx is the real lexicon made by SetUp and must not be overwritten with filler.
        if (name != "shared.tlx") WriteFile(dir_.File(name), "not ours to remove");
    }
    // 2 + 8 names must give 10 files; fewer would mean that two of the names coincide.
    ASSERT_EQ(NamesIn(dir_).size(), removed.size() + kept.size());

    orthtest::LogCapture log;
    EXPECT_EQ(AddHere("cleaned"), KODA_OK);
    EXPECT_EQ(NamesIn(dir_), kept);
    EXPECT_TRUE(log.Contains("removed 2 temporary files of ended processes beside " + lexicon_));
    // The child sleeps in pause until a signal comes, so it has to be killed before it can be
    // waited for.
    kill(alive, SIGKILL);
    ExitCodeOf(alive);
}

TEST_F(DftlexSharingTest, AfterProcessesKilledWhileAddingTheNextSaveLeavesOnlyTheLexicon) {
    constexpr int kKills = 40;
    std::mt19937 random(13);
    for (int i = 0; i < kKills; ++i) {
        // A thousand adds and no start gate: the child is at work at once, and the kill after 0 to
        // 20 ms can hit it at any stage of opening or saving.
        pid_t child = AddInChild(i, 1000, -1);
        usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
        kill(child, SIGKILL);
        ExitCodeOf(child);
    }
    EXPECT_EQ(AddHere("survivor"), KODA_OK);
    EXPECT_EQ(NamesIn(dir_), std::set<std::string>{"shared.tlx"});
    std::string bytes = ReadFile(lexicon_);
    // rfind with position 0 can match only at the very start, which makes this a test for the
    // prefix.
    EXPECT_EQ(bytes.rfind("#LID 24941\r\n", 0), 0u);
    EXPECT_NE(bytes.find("\nsurvivor\ti\r\n"), std::string::npos);
}

}  // namespace

#endif
