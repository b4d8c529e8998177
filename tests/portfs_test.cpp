// File status, update locks, backup names, exclusive creation, atomic
// replacement files and unique files and folders of the portability layer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/koda.h"
#include "support/alloc.h"
#include "support/port.h"
#include "testutil.h"

namespace {

namespace fs = std::filesystem;
using orthtest::ReadFile;
using orthtest::TempDir;
using orthtest::WriteFile;

// Sorted because directory iteration has no fixed order. Comparing the full list lets a test
// notice a leftover temporary file without knowing its name.
std::vector<std::string> Names(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

mode_t ModeOf(const std::string& path) {
    struct stat info;
    // 0 differs from the literal modes the tests expect, so a missing file fails those
    // comparisons.
    if (stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

// Writes `text` through a replacement of `target` and finishes it.
int16_t Replace(const std::string& target, const std::string& text, int16_t commit = 1,
                PortFileStamp* written = nullptr) {
    char tempName[PORT_TEMP_NAME_BUFFER];
    PortFile* fid = PortOpenReplacement(target.c_str(), tempName, sizeof tempName);
    // A value of its own for a failed open, so that a test expecting -1 from the finishing step
    // cannot pass by mistake.
    if (fid == nullptr) return -100;
    // Goes straight to the stream and is not checked; a write error has to surface in the result
    // of PortFinishReplacement.
    fputs(text.c_str(), fid->stream);
    return PortFinishReplacement(fid, tempName, target.c_str(), commit, written);
}

// Whether another process could take the lock on `path` right now.
bool LockableElsewhere(const std::string& path) {
    // The child opens the path itself: flock locks belong to an open file description, so a
    // descriptor inherited through fork would share the parent's lock instead of competing with
    // it.
    pid_t child = fork();
    if (child == 0) {
        int fd = open(path.c_str(), O_RDONLY);
        // _exit ends the child without running destructors or flushing inherited output, so the
        // parent's temporary folder stays. It also drops a lock the child got. A path that cannot
        // be opened counts as not lockable.
        _exit(fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// ---- Backup names --------------------------------------------------------

TEST(PortBackupName, ReplacesTheExtensionOfTheLastComponentOnly) {
    struct Case {
        const char* source;
        const char* expected;
    };
    // A dot counts if it follows the last / or \, so the one in my.dir is left alone. An empty
    // last component still gets the extension: "dir.d/" becomes "dir.d/.bak".
    const Case cases[] = {
        {"user.txt", "user.bak"},
        {"/home/a/user.tlx", "/home/a/user.bak"},
        {"user", "user.bak"},
        {"a.b.c", "a.b.bak"},
        {"name.", "name.bak"},
        {"/tmp/my.dir/user", "/tmp/my.dir/user.bak"},
        {"C:\\my.dir\\user", "C:\\my.dir\\user.bak"},
        {"C:\\my.dir\\user.dic", "C:\\my.dir\\user.bak"},
        {"dir.d/", "dir.d/.bak"},
        {"", ".bak"},
    };
    for (const Case& c : cases) {
        char destination[KODA_FILE_NAME_BUFFER];
        PortMakeBackupName(c.source, destination);
        EXPECT_STREQ(destination, c.expected) << c.source;
    }
}

TEST(PortBackupName, StaysWithinTheNameBuffer) {
    // 511 characters without a dot: the backup name fills the buffer exactly.
    std::string fits(511, 'n');
    // Eight bytes more than the routine may use, filled with X to show a write behind the end.
    char destination[KODA_FILE_NAME_BUFFER + 8];
    std::memset(destination, 'X', sizeof destination);
    PortMakeBackupName(fits.c_str(), destination);
    EXPECT_EQ(std::string(destination), fits + ".bak");

    std::string tooLong(600, 'n');
    std::memset(destination, 'X', sizeof destination);
    PortMakeBackupName(tooLong.c_str(), destination);
    // This fixes the length after cutting, not which characters of the long name survive.
    EXPECT_EQ(std::strlen(destination), static_cast<size_t>(KODA_MAX_FILE_NAME));
    EXPECT_EQ(destination[KODA_FILE_NAME_BUFFER], 'X');
}

// ---- File status ---------------------------------------------------------

TEST(PortFileStatus, TimeAndFolderTests) {
    TempDir dir;
    std::string file = dir.File("words.tlx");
    WriteFile(file, "abc\r\n");
    struct stat info;
    ASSERT_EQ(stat(file.c_str(), &info), 0);

    EXPECT_EQ(PortFileTime(file.c_str()), static_cast<int32_t>(info.st_mtime));
    EXPECT_EQ(PortFileTime(dir.File("missing").c_str()), 0);
    EXPECT_EQ(PortIsDirectory(dir.path().c_str()), 1);
    EXPECT_EQ(PortIsDirectory(file.c_str()), 0);
    EXPECT_EQ(PortIsDirectory(dir.File("missing").c_str()), 0);
}

TEST(PortFileStatus, StampsTellEveryKindOfChange) {
    TempDir dir;
    std::string file = dir.File("words.tlx");
    PortFileStamp missing;
    PortFileStamp missingAgain;
    PortGetFileStamp(file.c_str(), &missing);
    PortGetFileStamp(dir.File("other").c_str(), &missingAgain);
    EXPECT_EQ(missing.exists, 0);
    // Two absent files match although their names differ, as a stamp describes the file found and
    // not the name asked for.
    EXPECT_EQ(PortSameFileStamp(&missing, &missingAgain), 1);

    WriteFile(file, "abc\r\n");
    PortFileStamp first;
    PortFileStamp again;
    PortGetFileStamp(file.c_str(), &first);
    PortGetFileStamp(file.c_str(), &again);
    EXPECT_EQ(first.exists, 1);
    EXPECT_EQ(first.size, 5);
    EXPECT_EQ(PortSameFileStamp(&first, &again), 1);
    EXPECT_EQ(PortSameFileStamp(&first, &missing), 0);

    // Written in place, longer: within the same second as well.
    WriteFile(file, "abcd\r\n");
    PortFileStamp grown;
    PortGetFileStamp(file.c_str(), &grown);
    EXPECT_EQ(PortSameFileStamp(&first, &grown), 0);

    // Replaced by another file of the same size: the identity tells.
    ASSERT_EQ(Replace(file, "abcd\r\n"), 0);
    PortFileStamp replaced;
    PortGetFileStamp(file.c_str(), &replaced);
    // Equal sizes rule out the size as the reason for the mismatch below; the rename put a
    // different file under the name.
    EXPECT_EQ(replaced.size, grown.size);
    EXPECT_EQ(PortSameFileStamp(&grown, &replaced), 0);

    PortFile* fid = PortOpen(file.c_str(), PORT_MODE_READ);
    ASSERT_NE(fid, nullptr);
    PortFileStamp open;
    // Taken through the handle, the stamp describes the file that was opened, even if the name
    // passes to another file later. It must come before PortClose.
    PortGetOpenFileStamp(fid, &open);
    PortClose(fid);
    EXPECT_EQ(PortSameFileStamp(&open, &replaced), 1);
}

// ---- Update locks --------------------------------------------------------

TEST(PortUpdateLock, ExcludesOtherProcessesUntilReleased) {
    TempDir dir;
    std::string file = dir.File("words.tlx");
    WriteFile(file, "abc\r\n");

    int16_t token = PortLockFile(file.c_str());
    ASSERT_GE(token, 0);
    EXPECT_FALSE(LockableElsewhere(file));
    PortUnlockFile(token);
    EXPECT_TRUE(LockableElsewhere(file));

    // A released token is the next one handed out: tokens index a table.
    int16_t again = PortLockFile(file.c_str());
    // Since token values are reused, a release repeated after another lock had taken the slot
    // would end that lock; the double release below is ignored because the slot is still free.
    EXPECT_EQ(again, token);
    PortUnlockFile(again);
    PortUnlockFile(again);  // a second release and stray tokens are ignored
    PortUnlockFile(-1);
    PortUnlockFile(30000);
    EXPECT_TRUE(LockableElsewhere(file));
}

TEST(PortUpdateLock, AMissingFileLocksItsFolderAndIsNotCreated) {
    TempDir dir;
    std::string file = dir.File("new.tlx");
    int16_t token = PortLockFile(file.c_str());
    ASSERT_GE(token, 0);
    EXPECT_FALSE(orthtest::FileExists(file));
    // With no file to lock, the folder stands in, so processes about to create the file exclude
    // one another. Two different missing names in one folder share that lock.
    EXPECT_FALSE(LockableElsewhere(dir.path().string()));
    PortUnlockFile(token);
    EXPECT_TRUE(LockableElsewhere(dir.path().string()));

    EXPECT_LT(PortLockFile(dir.File("no-such-folder/new.tlx").c_str()), 0);
}

// The child may open the old file and wait on it while the parent renames a new file over the
// name. When the parent unlocks, the child gets a lock on a file that no longer has the name; it
// has to notice this and lock the new one.
TEST(PortUpdateLock, AWaiterFollowsTheFileThatReplacedTheLockedOne) {
    TempDir dir;
    std::string file = dir.File("words.tlx");
    WriteFile(file, "old\r\n");
    int16_t token = PortLockFile(file.c_str());
    ASSERT_GE(token, 0);

    int toChild[2];
    int toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    // The child inherits a copy of the parent's lock descriptor. A flock lock lasts until it is
    // explicitly undone or the last copy is closed, so a PortUnlockFile that merely closed its own
    // copy would leave the old file locked.
    pid_t child = fork();
    if (child == 0) {
        // Waits for the lock, reports it taken, holds it until told to stop.
        int16_t mine = PortLockFile(file.c_str());
        char byte = mine >= 0 ? 'y' : 'n';
        if (write(toParent[1], &byte, 1) != 1) _exit(2);
        if (read(toChild[0], &byte, 1) != 1) _exit(2);
        PortUnlockFile(mine);
        _exit(0);
    }
    // Give the child a chance to block on the old file; the outcome must be
    // right either way.
    for (int i = 0; i < 200; ++i) {
        // Linux lists a blocked waiter in /proc/locks with an arrow. The search also matches
        // waiters of other programs, and after 200 tries the test goes on without one.
        std::string locks = ReadFile("/proc/locks");
        if (locks.find("-> FLOCK") != std::string::npos) break;
        usleep(1000);
    }
    // Replaced while still locked, then released: in the other order the child could take the old
    // file before the name moved.
    ASSERT_EQ(Replace(file, "new\r\n"), 0);
    PortUnlockFile(token);

    char byte = 0;
    // Returns once the child has reported, so the lock probe below runs while the child is still
    // waiting to be told to stop.
    ASSERT_EQ(read(toParent[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'y');
    // The child holds the lock on the file the name now leads to.
    EXPECT_FALSE(LockableElsewhere(file));
    ASSERT_EQ(write(toChild[1], &byte, 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
}

TEST(PortUpdateLock, AFullTableRefusesAnotherLock) {
    TempDir dir;
    std::vector<int16_t> tokens;
    // Distinct files: two locks on one file would exclude each other.
    for (int i = 0;; ++i) {
        std::string file = dir.File("f" + std::to_string(i));
        WriteFile(file, "");
        int16_t token = PortLockFile(file.c_str());
        // The first refusal is taken as a full table; its size is not assumed beyond the 16 locks
        // demanded below.
        if (token < 0) break;
        tokens.push_back(token);
        ASSERT_LT(i, 1000);
    }
    EXPECT_GE(tokens.size(), 16u);
    for (int16_t token : tokens) PortUnlockFile(token);
    int16_t token = PortLockFile(dir.File("f0").c_str());
    EXPECT_GE(token, 0);
    PortUnlockFile(token);
}

// ---- Exclusive creation and removal ----------------------------------------

TEST(PortCreateExclusive, CreatesOnlyAFileThatIsNotThere) {
    TempDir dir;
    std::string file = dir.File("new.tlx");
    // 7 is neither answer, so the check for 0 fails if the call leaves the value alone.
    int16_t existed = 7;
    PortFile* fid = PortCreateExclusive(file.c_str(), &existed);
    ASSERT_NE(fid, nullptr);
    EXPECT_EQ(existed, 0);
    PortClose(fid);
    EXPECT_TRUE(orthtest::FileExists(file));

    WriteFile(file, "keep\r\n");
    EXPECT_EQ(PortCreateExclusive(file.c_str(), &existed), nullptr);
    EXPECT_EQ(existed, 1);
    // Rules out an open that truncates before it finds that the file is there.
    EXPECT_EQ(ReadFile(file), "keep\r\n");

    // Null with `existed` at 0 means a failure other than the file being there; the 1 left by the
    // call above must be overwritten.
    EXPECT_EQ(PortCreateExclusive(dir.File("no-such-folder/x").c_str(), &existed), nullptr);
    EXPECT_EQ(existed, 0);

    orthtest::AllocFailureGuard guard;
    KodaAllocFailAfter(0, 0);
    EXPECT_EQ(PortCreateExclusive(dir.File("other.tlx").c_str(), &existed), nullptr);
    // The lack of memory must be noticed before the file is created, or an empty file would block
    // the next exclusive attempt.
    EXPECT_FALSE(orthtest::FileExists(dir.File("other.tlx")));

    EXPECT_EQ(PortRemove(file.c_str()), 0);
    EXPECT_FALSE(orthtest::FileExists(file));
    EXPECT_EQ(PortRemove(file.c_str()), -1);
}

// ---- Atomic replacement --------------------------------------------------

TEST(PortReplacement, ReplacesTheFileAndLeavesNoTemporary) {
    TempDir dir;
    std::string file = dir.File("words.tlx");
    WriteFile(file, "old\r\n");
    PortFileStamp written;
    ASSERT_EQ(Replace(file, "new\r\n", 1, &written), 0);
    EXPECT_EQ(ReadFile(file), "new\r\n");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"words.tlx"});

    PortFileStamp now;
    PortGetFileStamp(file.c_str(), &now);
    // The stamp handed out by the commit matches the one read by name afterwards, so a writer can
    // tell its own change from someone else's.
    EXPECT_EQ(PortSameFileStamp(&written, &now), 1);

    // Abandoned: the old file stays, the temporary file goes.
    EXPECT_EQ(Replace(file, "abandoned\r\n", 0), 0);
    EXPECT_EQ(ReadFile(file), "new\r\n");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"words.tlx"});

    // A file that is not there yet is made.
    ASSERT_EQ(Replace(dir.File("fresh.tlx"), "x\r\n"), 0);
    EXPECT_EQ(ReadFile(dir.File("fresh.tlx")), "x\r\n");
}

TEST(PortReplacement, KeepsThePermissionBits) {
    TempDir dir;
    std::string file = dir.File("words.tlx");
    WriteFile(file, "old\r\n");
    // chmod sets the bits exactly, whatever the umask, and 0640 is unlikely to arise by default,
    // so finding it afterwards means it was carried over to the new file.
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    ASSERT_EQ(Replace(file, "new\r\n"), 0);
    EXPECT_EQ(ModeOf(file), 0640u);

    // A new file gets what creating it directly would give.
    std::string plain = dir.File("plain");
    // Gives the reference mode under the current umask, so the test does not assume a value for
    // it.
    WriteFile(plain, "");
    ASSERT_EQ(Replace(dir.File("fresh.tlx"), "x\r\n"), 0);
    EXPECT_EQ(ModeOf(dir.File("fresh.tlx")), ModeOf(plain));
}

TEST(PortReplacement, WritesThroughSymbolicLinks) {
    TempDir dir;
    fs::create_directory(dir.path() / "real");
    std::string target = dir.File("real/words.tlx");
    WriteFile(target, "old\r\n");
    // A relative link to the file, and a link to that link.
    fs::create_symlink("real/words.tlx", dir.path() / "link.tlx");
    // This link is absolute; the first is relative and has to be resolved from the folder it lies
    // in, not from the working directory.
    fs::create_symlink(dir.File("link.tlx"), dir.path() / "link2.tlx");

    // Renaming over the name as given would turn link2.tlx into a plain file, so the chain has to
    // be followed first and its final target replaced.
    ASSERT_EQ(Replace(dir.File("link2.tlx"), "new\r\n"), 0);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.tlx"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link2.tlx"));
    EXPECT_EQ(ReadFile(target), "new\r\n");
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"link.tlx", "link2.tlx", "real"}));

    // A dangling link gets its target made.
    fs::create_symlink("real/later.tlx", dir.path() / "dangling.tlx");
    ASSERT_EQ(Replace(dir.File("dangling.tlx"), "x\r\n"), 0);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling.tlx"));
    EXPECT_EQ(ReadFile(dir.File("real/later.tlx")), "x\r\n");
}

TEST(PortReplacement, RefusesWhatCannotBeReplaced) {
    TempDir dir;
    char tempName[PORT_TEMP_NAME_BUFFER];
    EXPECT_EQ(PortOpenReplacement(dir.path().c_str(), tempName, sizeof tempName), nullptr);
    EXPECT_EQ(PortOpenReplacement(dir.File("no-such-folder/x").c_str(), tempName, sizeof tempName),
              nullptr);
    // A temporary name that would not fit its buffer.
    EXPECT_EQ(PortOpenReplacement(dir.File("x").c_str(), tempName, 8), nullptr);

    orthtest::AllocFailureGuard guard;
    long live = KodaAllocLive();
    KodaAllocFailAfter(0, 0);
    EXPECT_EQ(PortOpenReplacement(dir.File("x").c_str(), tempName, sizeof tempName), nullptr);
    EXPECT_EQ(KodaAllocLive(), live);
    EXPECT_TRUE(Names(dir).empty());
}

TEST(PortReplacement, AFailedFlushKeepsTheOldFile) {
    TempDir dir;
    std::string file = dir.File("words.tlx");
    WriteFile(file, "old contents\r\n");
    // The size limit applies to a whole process, and an ordinary process cannot raise a hard limit
    // again, so it is set in a child.
    pid_t child = fork();
    if (child == 0) {
        // Files of this process may not grow past 4 bytes: the buffered
        // text fails only when the replacement is flushed.
        signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit fails instead of killing the child. The
        // text has 26 bytes, so at most 4 of them could reach the file.
        struct rlimit limit = {4, 4};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Just -1 passes: 0 would mean the loss went unnoticed, and -100 that the replacement did
        // not even open.
        _exit(Replace(file, "much longer new contents\r\n") == -1 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile(file), "old contents\r\n");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"words.tlx"});
}

TEST(PortReplacement, AFailureGivesTheHostsReasonAndLeavesNoTemporary) {
    TempDir dir;
    fs::create_symlink("loop", dir.path() / "loop");
    struct Case {
        std::string target;
        int32_t error;
    } cases[] = {
        {dir.path().string(), EISDIR},
        {dir.File("no-such-folder/x"), ENOENT},
        {dir.File("loop"), ELOOP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        PortReplacement replacement;
        EXPECT_EQ(PortBeginReplacement(&replacement, c.target.c_str(), PORT_LINKS_FOLLOW), -1);
        EXPECT_EQ(replacement.error, c.error);
        EXPECT_EQ(replacement.file, nullptr);
        EXPECT_STREQ(replacement.tempName, "");
    }
    char text[64];
    PortErrorText(ENOENT, text, sizeof text);
    EXPECT_STREQ(text, strerror(ENOENT));
    // Size 5 leaves four characters and the terminator; the literal expects the host's message in
    // English.
    PortErrorText(ENOENT, text, 5);
    EXPECT_STREQ(text, "No s");

    // The target became a folder before the rename.
    std::string target = dir.File("x");
    PortReplacement replacement;
    ASSERT_EQ(PortBeginReplacement(&replacement, target.c_str(), PORT_LINKS_FOLLOW), 0);
    // A rename cannot put a file over a folder, and with something inside, the folder could not be
    // removed as an empty one either.
    fs::create_directories(target + "/inside");
    EXPECT_EQ(PortCommitReplacement(&replacement, target.c_str(), nullptr), -1);
    EXPECT_EQ(replacement.error, EISDIR);
    // The failed commit has removed its temporary file itself; no call to abandon it follows.
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"loop", "x"}));
    EXPECT_TRUE(fs::is_directory(target + "/inside"));
}

// Following links only to a file: a link that leads to no file (nowhere, or
// round in a loop) is itself replaced.
TEST(PortReplacement, FollowingLinksOnlyToAFileReplacesALinkToNone) {
    TempDir dir;
    WriteFile(dir.File("real.clx"), "old");
    struct Case {
        std::string link;
        std::string leadsTo;
        // True where the target is written through the link, false where a plain file takes the
        // link's place.
        bool staysALink;
    } cases[] = {
        {"live.clx", "real.clx", true},
        {"dangling.clx", "nowhere.clx", false},
        {"loop.clx", "loop.clx", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        std::string link = dir.File(c.link);
        fs::create_symlink(c.leadsTo, link);
        PortReplacement replacement;
        // A link to itself made PORT_LINKS_FOLLOW fail with ELOOP in the test above; in this mode
        // it must succeed.
        ASSERT_EQ(PortBeginReplacement(&replacement, link.c_str(), PORT_LINKS_FOLLOW_TO_FILE), 0);
        fputs("new", replacement.file->stream);
        ASSERT_EQ(PortCommitReplacement(&replacement, link.c_str(), nullptr), 0);
        EXPECT_EQ(fs::is_symlink(link), c.staysALink);
        EXPECT_EQ(ReadFile(link), "new");
    }
    // nowhere.clx is absent from the list: the dangling link was replaced and its target not made.
    EXPECT_EQ(Names(dir),
              (std::vector<std::string>{"dangling.clx", "live.clx", "loop.clx", "real.clx"}));
}

// A temporary file closed at once and then written by name, as a writer that
// opens files itself needs it.
TEST(PortReplacement, ATemporaryFileClosedAtOnceIsWrittenByName) {
    TempDir dir;
    std::string file = dir.File("words.clx");
    WriteFile(file, "old");
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    // Abandoning comes first, while the file still holds "old"; after a commit both runs would
    // read "new".
    for (bool commit : {false, true}) {
        PortReplacement replacement;
        ASSERT_EQ(PortBeginReplacement(&replacement, file.c_str(), PORT_LINKS_FOLLOW), 0);
        // Closes the stream but keeps the temporary file and its name, so the replacement can
        // still be committed or abandoned.
        ASSERT_EQ(PortCloseReplacementFile(&replacement, nullptr), 0);
        EXPECT_EQ(replacement.file, nullptr);
        WriteFile(replacement.tempName, "new");
        if (commit) {
            ASSERT_EQ(PortCommitReplacement(&replacement, file.c_str(), nullptr), 0);
        } else {
            PortAbandonReplacement(&replacement);
        }
        EXPECT_EQ(ReadFile(file), commit ? "new" : "old");
        EXPECT_EQ(ModeOf(file), 0640u);
        EXPECT_EQ(Names(dir), std::vector<std::string>{"words.clx"});
    }
}

// ---- Unique files and folders --------------------------------------------

TEST(PortUniqueNames, EachFileOrFolderIsNewAndOnlyForItsOwner) {
    TempDir dir;
    struct Maker {
        int16_t (*make)(const char*, char*, int32_t, int32_t*);
        bool folder;
        mode_t mode;
    } makers[] = {
        {PortCreateUniqueFile, false, 0600},
        {PortCreateUniqueFolder, true, 0700},
    };
    std::string prefix = dir.File("stem-");
    for (const Maker& m : makers) {
        SCOPED_TRACE(m.folder ? "folder" : "file");
        char first[PORT_TEMP_NAME_BUFFER];
        char second[PORT_TEMP_NAME_BUFFER];
        int32_t error = 0;
        ASSERT_EQ(m.make(prefix.c_str(), first, PORT_TEMP_NAME_BUFFER, &error), 0);
        ASSERT_EQ(m.make(prefix.c_str(), second, PORT_TEMP_NAME_BUFFER, &error), 0);
        EXPECT_STRNE(first, second);
        for (const char* name : {first, second}) {
            EXPECT_EQ(std::string(name).rfind(prefix, 0), 0u) << name;
            EXPECT_EQ(fs::is_directory(name), m.folder) << name;
            EXPECT_EQ(ModeOf(name), m.mode) << name;
        }

        struct Failure {
            std::string prefix;
            // The first failure passes the length of the prefix, which leaves no room even for the
            // terminator.
            int32_t size;
            int32_t error;
        } failures[] = {
            {prefix, static_cast<int32_t>(prefix.size()), ENAMETOOLONG},
            {dir.File("no-such-folder/stem-"), PORT_TEMP_NAME_BUFFER, ENOENT},
        };
        for (const Failure& f : failures) {
            // Starts as "x" so that the check for an empty name shows that the call cleared it.
            char name[PORT_TEMP_NAME_BUFFER] = "x";
            EXPECT_EQ(m.make(f.prefix.c_str(), name, f.size, &error), -1);
            EXPECT_EQ(error, f.error);
            EXPECT_STREQ(name, "");
        }
    }
    // Two files and two folders; the failed calls added nothing.
    EXPECT_EQ(Names(dir).size(), 4u);
}

}  // namespace
