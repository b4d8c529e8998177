// What the portability layer gives the lexicons that processes share, on
// every host: the update lock's bounded wait, the removal of temporary files
// that ended processes left, and the read-only test.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "support/port.h"
#include "testutil.h"

#if defined(_WIN32)
#include <process.h>
#define ORTH_TEST_PID _getpid
#else
#include <unistd.h>
#define ORTH_TEST_PID getpid
#endif

namespace {

namespace fs = std::filesystem;
using orthtest::TempDir;
using orthtest::WriteFile;
using Clock = std::chrono::steady_clock;

// Sets the lock wait for a scope.
struct LockWait {
    explicit LockWait(int32_t milliseconds) { PortSetLockWait(milliseconds); }
    ~LockWait() { PortSetLockWait(PORT_LOCK_WAIT_MS); }
};

TEST(PortLockWait, ALockHeldElsewhereIsWaitedForUntilTheWaitIsOver) {
    TempDir dir;
    std::string file = dir.File("words.tlx");
    WriteFile(file, "abc\r\n");
    EXPECT_EQ(PortLockWait(), PORT_LOCK_WAIT_MS);
    int16_t held = PortLockFile(file.c_str());
    ASSERT_GE(held, 0);

    {
        LockWait wait(200);
        auto started = Clock::now();
        EXPECT_EQ(PortLockFile(file.c_str()), PORT_LOCK_TIMED_OUT);
        EXPECT_GE(Clock::now() - started, std::chrono::milliseconds(195));
    }
    {
        // Released while the other waits: the waiter gets it.
        LockWait wait(5000);
        std::thread releaser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            PortUnlockFile(held);
        });
        auto started = Clock::now();
        int16_t token = PortLockFile(file.c_str());
        EXPECT_GE(token, 0);
        EXPECT_GE(Clock::now() - started, std::chrono::milliseconds(250));
        releaser.join();
        PortUnlockFile(token);
    }
    int16_t again = PortLockFile(file.c_str());
    EXPECT_GE(again, 0);
    PortUnlockFile(again);
}

TEST(PortDeadReplacements, OnlyTheFilesOfEndedProcessesGo) {
    TempDir dir;
    std::string file = dir.File("user.tlx");
    WriteFile(file, "");
    // No host gives a process this id (Linux stops below 2^22; Windows ids
    // stay far below).
    const std::string ended = "1073741820";
    const std::string own = std::to_string(ORTH_TEST_PID());
    const std::set<std::string> removed = {"user.tlx." + ended + "-0.tmp",
                                           "user.tlx." + ended + "-12.tmp"};
    const std::set<std::string> kept = {
        "user.tlx",
        "user.tlx." + own + "-5.tmp",              // this process's own
        "other.tlx." + ended + "-0.tmp",           // another file's
        "user.tlx." + ended + ".tmp",              // not the pattern
        "user.tlx." + ended + "-1.tmpx",           // not the pattern
        "user.tlx." + ended + "-1-2.tmp",          // not the pattern
        "user.tlx.x" + ended + "-1.tmp",           // not the pattern
        "user.tlx." + ended + "-99999999999.tmp",  // a number too long
    };
    for (const auto& name : removed) WriteFile(dir.File(name), "x");
    for (const auto& name : kept) WriteFile(dir.File(name), "x");

    EXPECT_EQ(PortRemoveDeadReplacements(file.c_str()), 2);
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, kept);
    EXPECT_EQ(PortRemoveDeadReplacements(file.c_str()), 0);
    EXPECT_EQ(PortRemoveDeadReplacements(dir.File("no-such-folder/user.tlx").c_str()), 0);
}

TEST(PortReadOnly, TheOwnersWritePermissionDecides) {
    TempDir dir;
    std::string file = dir.File("user.tlx");
    WriteFile(file, "");
    EXPECT_EQ(PortIsReadOnly(file.c_str()), 0);
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(PortIsReadOnly(file.c_str()), 1);
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(PortIsReadOnly(file.c_str()), 0);
    EXPECT_EQ(PortIsReadOnly(dir.File("missing.tlx").c_str()), 0);
}

}  // namespace
