// The portability layer's Windows side: stamps that agree whether taken by
// name or by handle, the update lock against another process while the
// atomic replacement still works, attributes kept and read-only files left
// alone, the reason of a failed replacement, unique files and folders,
// names up to the engine's limit of 515 bytes, backup names with
// drive letters and both separators, and bytes stored as they are.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "child_process.h"
#include "support/log.h"
#include "support/port.h"
#include "support/result.h"
#include "testutil.h"

namespace {

// First argument that marks a child run. StartChild passes it followed by the file to lock and the
// marker, and RunChild compares it with argv[1].
constexpr const char kLockRole[] = "--take-lock";

// The child: says it is about to take the update lock of a file, takes it,
// then writes `marker`.
int TakeLockAndMark(const std::string& file, const std::string& marker) {
    // The sign goes out before the lock call because that call is expected to block while the
    // parent holds the lock. The parent starts its timed wait only once this file is there.
    orthtest::SignalFile(marker + ".started");
    int16_t token = PortLockFile(file.c_str());
    if (token < 0) return 3;
    // The marker is written while the lock is still held, so its absence tells the parent that the
    // child has not got in yet.
    orthtest::WriteFile(marker, "locked");
    PortUnlockFile(token);
    return 0;
}

int RunChild(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == kLockRole) return TakeLockAndMark(argv[2], argv[3]);
    // ORTH_CHILD_MAIN takes 2 as "no role given" and goes on to run the tests, so no role may end
    // with 2 as its exit code.
    return 2;
}

// A missing file is reported in the stamp's exists field, so the callers here test that field.
PortFileStamp StampOf(const std::string& path) {
    PortFileStamp stamp;
    PortGetFileStamp(path.c_str(), &stamp);
    return stamp;
}

// Writes `contents` to `target` through a replacement; the result of the
// finish.
int16_t Replace(const std::string& target, const std::string& contents,
                PortFileStamp* written = nullptr) {
    char tempName[PORT_TEMP_NAME_BUFFER];
    PortFile* fid = PortOpenReplacement(target.c_str(), tempName, sizeof tempName);
    // -100 is kept apart from the -1 that the tests expect of a refused finish. A replacement that
    // could not even be opened therefore fails those tests instead of passing for a refusal.
    if (!PORT_IS_VALID_FILE_ID(fid)) return -100;
    PortWrite(fid, contents.data(), static_cast<int32_t>(contents.size()));
    return PortFinishReplacement(fid, tempName, target.c_str(), 1, written);
}

class PortWindowsTest : public ::testing::Test {
  protected:
    // Googletest builds a new fixture for each test, so dir_ starts empty and the tests can
    // compare this count with an exact number of files.
    long Entries() const { return orthtest::CountEntries(dir_.path()); }
    orthtest::TempDir dir_;
};

TEST_F(PortWindowsTest, StampsAgreeByNameAndByHandle) {
    std::string file = dir_.File("a.txt");
    orthtest::WriteFile(file, "one");
    PortFile* fid = PortOpen(file.c_str(), PORT_MODE_READ);
    ASSERT_TRUE(PORT_IS_VALID_FILE_ID(fid));
    PortFileStamp byHandle;
    PortGetOpenFileStamp(fid, &byHandle);
    PortClose(fid);
    PortFileStamp byName = StampOf(file);
    EXPECT_EQ(byName.exists, 1);
    EXPECT_NE(byName.inode, 0u) << "the file index identifies the file";
    EXPECT_EQ(PortSameFileStamp(&byName, &byHandle), 1);
    EXPECT_EQ(byName.size, 3);
    // PortFileTime gives the time in 32 bits, so the stamp's seconds are narrowed the same way
    // before comparing.
    EXPECT_EQ(PortFileTime(file.c_str()), static_cast<int32_t>(byName.mtimeSeconds));

    // The replacement's stamp, taken by handle, is what the name shows after.
    PortFileStamp written;
    // The content grows from three bytes to five, so the old and new stamps differ in more than a
    // time that two quick writes might share.
    ASSERT_EQ(Replace(file, "three", &written), 0);
    PortFileStamp after = StampOf(file);
    EXPECT_EQ(PortSameFileStamp(&written, &after), 1);
    EXPECT_EQ(PortSameFileStamp(&byName, &after), 0);
    // A replacement puts another file under the name instead of rewriting the old one, which is
    // why the file index changes.
    EXPECT_NE(after.inode, byName.inode);

    EXPECT_EQ(StampOf(dir_.File("missing")).exists, 0);
    EXPECT_EQ(PortFileTime(dir_.File("missing").c_str()), 0);
    EXPECT_EQ(PortIsDirectory(dir_.path().string().c_str()), 1);
    EXPECT_EQ(PortIsDirectory(file.c_str()), 0);
}

TEST_F(PortWindowsTest, TheUpdateLockHoldsOffAnotherProcessWhileTheFileIsReplaced) {
    std::string file = dir_.File("shared.tlx");
    std::string marker = dir_.File("marker");
    orthtest::WriteFile(file, "old");
    // The lock must be held before the child starts, or the child could take it first.
    int16_t token = PortLockFile(file.c_str());
    ASSERT_GE(token, 0);
    HANDLE child = orthtest::StartChild({kLockRole, file, marker});
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(orthtest::AwaitFile(marker + ".started"));
    // The timeout is the passing result: a child that got the lock, or failed to, would exit at
    // once and end the wait early. A passing run therefore spends the full five seconds here.
    EXPECT_EQ(WaitForSingleObject(child, 5000), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the child took the lock while this process held it";
    EXPECT_FALSE(orthtest::FileExists(marker));
    EXPECT_EQ(Replace(file, "new"), 0) << "the held lock blocks the replacement";
    // The lock has to be released before WaitChild, which waits without limit for a child that is
    // itself waiting for this lock.
    PortUnlockFile(token);
    EXPECT_EQ(orthtest::WaitChild(child), 0);
    EXPECT_EQ(orthtest::ReadFile(marker), "locked");
    EXPECT_EQ(orthtest::ReadFile(file), "new");
    EXPECT_FALSE(orthtest::FileExists(file + ".lock")) << "the companion goes with the lock";

    // A file that does not exist yet is locked all the same, and not made.
    std::string absent = dir_.File("absent.tlx");
    token = PortLockFile(absent.c_str());
    EXPECT_GE(token, 0);
    PortUnlockFile(token);
    EXPECT_FALSE(orthtest::FileExists(absent));
}

TEST_F(PortWindowsTest, AReplacementKeepsAttributesAndLeavesReadOnlyAndHeldFilesAlone) {
    std::string file = dir_.File("hidden.tlx");
    orthtest::WriteFile(file, "old");
    ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
    // The new content arrives in a new file, so the hidden attribute survives only if the
    // replacement carries it over from the old one.
    ASSERT_EQ(Replace(file, "new"), 0);
    EXPECT_EQ(orthtest::ReadFile(file), "new");
    EXPECT_NE(GetFileAttributesA(file.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);

    std::string readOnly = dir_.File("readonly.tlx");
    orthtest::WriteFile(readOnly, "kept");
    ASSERT_TRUE(SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    // -1 rather than -100 shows that the refusal comes at the finish, when a temporary file has
    // already been opened and has to be cleared away.
    EXPECT_EQ(Replace(readOnly, "lost"), -1);
    EXPECT_EQ(orthtest::ReadFile(readOnly), "kept");
    // The read-only attribute can stand in the way of deletion, so it is taken off before TempDir
    // removes the folder.
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);

    // A reader that does not share deletion keeps the file in place.
    std::string held = dir_.File("held.tlx");
    orthtest::WriteFile(held, "kept");
    HANDLE reader = CreateFileA(held.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Replace(held, "lost"), -1);
    CloseHandle(reader);
    EXPECT_EQ(orthtest::ReadFile(held), "kept");
    // The three entries are hidden.tlx, readonly.tlx and held.tlx, so both refused replacements
    // must have removed their temporary files.
    EXPECT_EQ(Entries(), 3) << "no temporary file stays behind";

    char tempName[PORT_TEMP_NAME_BUFFER];
    EXPECT_EQ(PortOpenReplacement(dir_.path().string().c_str(), tempName, sizeof tempName), nullptr)
        << "a folder is never replaced";
}

TEST_F(PortWindowsTest, AFailedReplacementSaysWhyAndUniqueNamesAreNew) {
    // A read-only file is refused as the system refuses to move over one.
    std::string readOnly = dir_.File("readonly.tlx");
    orthtest::WriteFile(readOnly, "kept");
    ASSERT_TRUE(SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    PortReplacement replacement;
    ASSERT_EQ(PortBeginReplacement(&replacement, readOnly.c_str(), PORT_LINKS_FOLLOW), 0);
    EXPECT_EQ(PortCommitReplacement(&replacement, readOnly.c_str(), nullptr), -1);
    // The replacement object keeps the system's error code after the failed commit, so the caller
    // can still turn it into text.
    EXPECT_EQ(replacement.error, static_cast<int32_t>(ERROR_ACCESS_DENIED));
    char text[256];
    PortErrorText(replacement.error, text, sizeof text);
    // The expected text is asked of the system as well, because Windows words its messages in the
    // language it is set to.
    EXPECT_EQ(text, std::system_category().message(ERROR_ACCESS_DENIED));
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(Entries(), 1) << "no temporary file stays behind";

    // Both makers share one signature, so a single loop holds files and folders to the same rules;
    // the flag says which kind must result.
    struct Maker {
        int16_t (*make)(const char*, char*, int32_t, int32_t*);
        bool folder;
    } makers[] = {{PortCreateUniqueFile, false}, {PortCreateUniqueFolder, true}};
    std::string prefix = dir_.File("stem-");
    for (const Maker& m : makers) {
        char first[PORT_TEMP_NAME_BUFFER];
        char second[PORT_TEMP_NAME_BUFFER];
        int32_t error = 0;
        ASSERT_EQ(m.make(prefix.c_str(), first, PORT_TEMP_NAME_BUFFER, &error), 0);
        // The same prefix is used again while the first result still exists, so the second call
        // has to find another name.
        ASSERT_EQ(m.make(prefix.c_str(), second, PORT_TEMP_NAME_BUFFER, &error), 0);
        EXPECT_STRNE(first, second);
        EXPECT_EQ(std::string(first).rfind(prefix, 0), 0u) << first;
        EXPECT_EQ(std::filesystem::is_directory(first), m.folder) << first;
        std::string missing = dir_.File("no-such-folder/stem-");
        EXPECT_EQ(m.make(missing.c_str(), first, PORT_TEMP_NAME_BUFFER, &error), -1);
        EXPECT_EQ(error, static_cast<int32_t>(ERROR_PATH_NOT_FOUND));
    }
    // One read-only file plus two files and two folders make five; the failed calls with a missing
    // parent folder add nothing.
    EXPECT_EQ(Entries(), 5);
}

TEST_F(PortWindowsTest, NamesUpToTheEngineLimitWork) {
    // Two folders keep every component below the file system's limit of
    // 255 characters; the whole name is far beyond the classic 260.
    std::string base = dir_.path().string() + "\\" + std::string(200, 'd');
    std::string folder = base + "\\" + std::string(200, 'e');
    std::wstring longBase = L"\\\\?\\" + std::filesystem::path(base).wstring();
    std::wstring longFolder = L"\\\\?\\" + std::filesystem::path(folder).wstring();
    ASSERT_TRUE(CreateDirectoryW(longBase.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(longFolder.c_str(), nullptr));
    std::string name = folder + "\\";
    // Pads the name to exactly the limit. With a temporary path of 60 bytes, the two folders and
    // the separators bring it to 463, so 48 letters and ".tlx" reach 515. A temporary path above
    // 108 bytes would make the unsigned subtraction wrap.
    name += std::string(KODA_MAX_FILE_NAME - name.size() - 4, 'f') + ".tlx";
    ASSERT_EQ(name.size(), static_cast<size_t>(KODA_MAX_FILE_NAME));

    int16_t existed = 0;
    PortFile* created = PortCreateExclusive(name.c_str(), &existed);
    ASSERT_TRUE(PORT_IS_VALID_FILE_ID(created));
    // Five letters plus CR and LF make seven: the count includes the line end, whereas
    // PortReadLine below leaves it out and gives 4 for "beta".
    EXPECT_EQ(PortWriteLine(created, "alpha"), 7);
    PortClose(created);
    // The second call must fail because the name is taken, and existed tells the caller that this
    // was the reason.
    EXPECT_EQ(PortCreateExclusive(name.c_str(), &existed), nullptr);
    EXPECT_EQ(existed, 1);

    EXPECT_EQ(Replace(name, "beta\r\n"), 0);
    PortFile* fid = PortOpen(name.c_str(), PORT_MODE_READ);
    ASSERT_TRUE(PORT_IS_VALID_FILE_ID(fid));
    char line[16];
    EXPECT_EQ(PortReadLine(fid, line, sizeof line), 4);
    EXPECT_STREQ(line, "beta");
    PortClose(fid);
    EXPECT_EQ(StampOf(name).size, 6);
    int16_t token = PortLockFile(name.c_str());
    EXPECT_GE(token, 0);
    PortUnlockFile(token);
    EXPECT_EQ(PortRemove(name.c_str()), 0);
    EXPECT_EQ(StampOf(name).exists, 0);
    EXPECT_EQ(orthtest::CountEntries(folder), 0) << "the lock's companion went too";
    // Only an empty folder can be removed, so the inner one goes first. Both need the prefixed
    // names here, being too long for the classic limit.
    RemoveDirectoryW(longFolder.c_str());
    RemoveDirectoryW(longBase.c_str());
}

TEST(PortWindowsNames, BackupNamesKnowDrivesAndBothSeparators) {
    struct Case {
        const char* source;
        const char* backup;
    };
    // Only a dot after the last separator starts an extension. In "a.b/c.d\\e" the last component
    // is "e", so .bak is appended, while "user.tlx" has its ending replaced. A drive's colon stays
    // in place even with no separator after it.
    const Case cases[] = {
        {"C:\\my.dir\\user", "C:\\my.dir\\user.bak"},
        {"C:\\my.dir\\user.tlx", "C:\\my.dir\\user.bak"},
        {"C:user.tlx", "C:user.bak"},
        {"C:user", "C:user.bak"},
        {"D:/lex.d/words", "D:/lex.d/words.bak"},
        {"a.b/c.d\\e", "a.b/c.d\\e.bak"},
        {"\\\\server\\share.x\\user.tlx", "\\\\server\\share.x\\user.bak"},
    };
    for (const Case& c : cases) {
        char backup[KODA_FILE_NAME_BUFFER];
        PortMakeBackupName(c.source, backup);
        EXPECT_STREQ(backup, c.backup) << c.source;
    }
}

TEST_F(PortWindowsTest, BytesAreStoredAsTheyAre) {
    std::string file = dir_.File("lines.tlx");
    PortFile* fid = PortOpen(file.c_str(), PORT_MODE_WRITE);
    ASSERT_TRUE(PORT_IS_VALID_FILE_ID(fid));
    EXPECT_EQ(PortWriteLine(fid, "one"), 5);
    // The ten bytes are "two", LF, "three" and 0x1A. In the C runtime's text mode the LF would
    // gain a CR and 0x1A could end the reading early, so this shows that neither happens.
    EXPECT_EQ(PortWrite(fid, "two\nthree\x1A", 10), 10);
    PortClose(fid);
    EXPECT_EQ(orthtest::ReadFile(file), "one\r\ntwo\nthree\x1A") << "no CR added, no end mark";

    fid = PortOpen(file.c_str(), PORT_MODE_READ);
    ASSERT_TRUE(PORT_IS_VALID_FILE_ID(fid));
    char line[16];
    EXPECT_EQ(PortReadLine(fid, line, sizeof line), 3);
    EXPECT_STREQ(line, "one");
    // This line ends in a bare LF and the one before in CR LF; the reader accepts both and counts
    // neither.
    EXPECT_EQ(PortReadLine(fid, line, sizeof line), 3);
    EXPECT_STREQ(line, "two");
    EXPECT_EQ(PortReadLine(fid, line, sizeof line), 6) << "the last line, without its line end";
    EXPECT_STREQ(line, "three\x1A");
    EXPECT_EQ(PortReadLine(fid, line, sizeof line), -1);
    PortClose(fid);

    // The diagnostic log writes the same bytes on every host: LF line ends.
    std::string log = dir_.File("orth.log");
    LogSetFile(log.c_str());
    LogWrite("a line");
    // The log setting belongs to the whole process, so it is turned off before the file is read
    // and the folder goes.
    LogSetFile("");
    std::string text = orthtest::ReadFile(log);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // The text is searched for rather than compared whole, because each log line starts with the
    // time.
    EXPECT_NE(text.find("a line\n"), std::string::npos);
}

}  // namespace

// Stands outside the unnamed namespace because it defines the program's main(), which serves both
// the test run and the children started from the same executable.
ORTH_CHILD_MAIN(RunChild)
