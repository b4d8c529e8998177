// Symbolic links and shared folders in the portability layer's replacements:
// which links a save follows, backups that replace their own name, and the
// removal of the temporary files of ended processes in a folder that other
// users share.
#include <errno.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "orth.h"
#include "shared_folder.h"
#include "support/port.h"
#include "testutil.h"

namespace {

namespace fs = std::filesystem;
using orthtest::CanActAsAnotherUser;
using orthtest::kOtherUser;
using orthtest::MakeFolder;
using orthtest::OwnerOf;
using orthtest::PlantLink;
using orthtest::ReadFile;
using orthtest::TempDir;
using orthtest::WriteFile;

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Replaces `target` by `text` with the links policy: 0, or -1 with the
// replacement's reason in *reason.
int16_t Replace(const std::string& target, int16_t links, const std::string& text,
                std::string* reason = nullptr) {
    PortReplacement replacement;
    int16_t result = PortBeginReplacement(&replacement, target.c_str(), links);
    if (result == 0) {
        fputs(text.c_str(), replacement.file->stream);
        result = PortCommitReplacement(&replacement, target.c_str(), nullptr);
    }
    if (result != 0 && reason != nullptr) {
        char text[PORT_TEMP_NAME_BUFFER + 200];
        PortReplacementReason(&replacement, text, sizeof text);
        *reason = text;
    }
    return result;
}

class PortLinks : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!CanActAsAnotherUser()) GTEST_SKIP() << "needs root to plant another user's link";
    }
    TempDir dir_;
};

// A link is followed unless it may have been planted: it lies in a folder
// that others may write and belongs neither to this user nor to the
// folder's owner.
TEST_F(PortLinks, ALinkThatAnotherUserMayHavePlantedIsNotFollowed) {
    const uid_t self = geteuid();
    struct Case {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    } cases[] = {
        {"another user's, in a sticky folder all may write", 01777, self, kOtherUser, false},
        {"another user's, in a folder all may write", 0777, self, kOtherUser, false},
        {"another user's, in a folder its group may write", 0770, self, kOtherUser, false},
        {"this user's own, in a sticky folder all may write", 01777, self, self, true},
        {"the folder owner's, in a sticky folder all may write", 01777, kOtherUser, kOtherUser,
         true},
        {"another user's, in a folder only its owner writes", 0755, self, kOtherUser, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        for (int16_t links : {int16_t{PORT_LINKS_FOLLOW}, int16_t{PORT_LINKS_FOLLOW_TO_FILE}}) {
            SCOPED_TRACE(std::string(c.what) + (links == PORT_LINKS_FOLLOW ? "" : ", to a file"));
            std::string folder = dir_.File("shared" + std::to_string(n));
            std::string target = dir_.File("target" + std::to_string(n++));
            MakeFolder(folder, c.folderMode, c.folderOwner);
            WriteFile(target, "old");
            std::string link = folder + "/team.lex";
            PlantLink(target, link, c.linkOwner);

            std::string reason;
            int16_t result = Replace(link, links, "new", &reason);
            EXPECT_EQ(result, c.followed ? 0 : -1) << reason;
            EXPECT_EQ(ReadFile(target), c.followed ? "new" : "old");
            EXPECT_TRUE(fs::is_symlink(link));
            EXPECT_EQ(Names(folder), std::vector<std::string>{"team.lex"});
            if (!c.followed) {
                EXPECT_NE(reason.find("will not follow the link " + link + ": "), std::string::npos)
                    << reason;
            }
        }
    }
}

// Each link of a chain answers to the rule, and the rule holds at the rename
// too: a link planted while the new contents were being written is refused.
TEST_F(PortLinks, EveryLinkOnTheWayAndALinkPlantedMeanwhileAreRefused) {
    std::string shared = dir_.File("shared");
    MakeFolder(shared, 01777);
    std::string target = dir_.File("target.lex");
    WriteFile(target, "old");
    PlantLink(target, shared + "/planted.lex", kOtherUser);
    std::string own = dir_.File("own.lex");
    PlantLink(shared + "/planted.lex", own, geteuid());
    EXPECT_EQ(Replace(own, PORT_LINKS_FOLLOW, "new"), -1);
    EXPECT_EQ(ReadFile(target), "old");

    std::string name = shared + "/team.lex";
    WriteFile(name, "team");
    PortReplacement replacement;
    ASSERT_EQ(PortBeginReplacement(&replacement, name.c_str(), PORT_LINKS_FOLLOW), 0);
    fputs("new", replacement.file->stream);
    fs::remove(name);
    PlantLink(target, name, kOtherUser);
    EXPECT_EQ(PortCommitReplacement(&replacement, name.c_str(), nullptr), -1);
    EXPECT_EQ(replacement.error, EACCES);
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(Names(shared), (std::vector<std::string>{"planted.lex", "team.lex"}));
}

// A backup replaces its own name: a link there, anyone's, is replaced by a
// file of this user's, and what it led to stays as it was.
TEST_F(PortLinks, ReplacingTheNameItselfNeverWritesThroughALink) {
    std::string shared = dir_.File("shared");
    MakeFolder(shared, 01777);
    std::string target = dir_.File("secret");
    WriteFile(target, "secret");
    ASSERT_EQ(chown(target.c_str(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    for (uid_t owner : {geteuid(), kOtherUser}) {
        SCOPED_TRACE(owner);
        std::string backup = shared + "/words.bak";
        fs::remove(backup);
        PlantLink(target, backup, owner);
        ASSERT_EQ(Replace(backup, PORT_LINKS_NONE, "copy"), 0);
        EXPECT_FALSE(fs::is_symlink(backup));
        EXPECT_EQ(ReadFile(backup), "copy");
        EXPECT_EQ(OwnerOf(backup), geteuid());
        EXPECT_EQ(ReadFile(target), "secret");
        EXPECT_EQ(OwnerOf(target), kOtherUser);
    }
}

// In a shared folder a name of the pattern may be anyone's: only this user's
// own regular files go, and a link so named is left with what it leads to.
TEST_F(PortLinks, DeadTemporaryFilesOfOtherUsersAndLinksStay) {
    std::string shared = dir_.File("shared");
    MakeFolder(shared, 01777);
    std::string file = shared + "/user.tlx";
    WriteFile(file, "");
    // No host gives a process this id (Linux stops below 2^22).
    const std::string ended = "user.tlx.1073741820-";
    std::string own = shared + "/" + ended + "0.tmp";
    std::string others = shared + "/" + ended + "1.tmp";
    std::string link = shared + "/" + ended + "2.tmp";
    std::string kept = dir_.File("kept");
    WriteFile(own, "x");
    WriteFile(others, "x");
    ASSERT_EQ(chown(others.c_str(), kOtherUser, kOtherUser), 0);
    WriteFile(kept, "kept");
    PlantLink(kept, link, kOtherUser);

    EXPECT_EQ(PortRemoveDeadReplacements(file.c_str()), 1);
    EXPECT_EQ(Names(shared),
              (std::vector<std::string>{"user.tlx", ended + "1.tmp", ended + "2.tmp"}));
    EXPECT_EQ(ReadFile(kept), "kept");
}

// The lexicon's backup (the option that keeps one before each add) is such a
// replacement of its name: a link there is replaced, not written through.
// Any user may plant such a link, so this needs no other user.
TEST(LexiconBackup, ABackupLinkIsReplacedNotFollowed) {
    TempDir dir;
    std::string lexicon = dir.File("user.tlx");
    std::string target = dir.File("elsewhere");
    WriteFile(lexicon, "#LID 24941\r\nalpha\ti\r\n");
    WriteFile(target, "elsewhere");
    fs::create_symlink(target, dir.File("user.bak"));

    int16_t session = ORTH_OpenSession();
    ASSERT_GE(session, 0);
    ASSERT_EQ(ORTH_OpenLex(session, lexicon.c_str()), 0);
    ASSERT_EQ(ORTH_SetOption(session, KODA_OPT_BACKUP_LEXICONS, 1), 0);
    EXPECT_EQ(ORTH_AddToLex(session, 0, "beta", 'i', nullptr), KODA_OK);
    ORTH_CloseSession(session);

    EXPECT_FALSE(fs::is_symlink(dir.File("user.bak")));
    EXPECT_EQ(ReadFile(dir.File("user.bak")), "#LID 24941\r\nalpha\ti\r\n");
    EXPECT_EQ(ReadFile(target), "elsewhere");
}

}  // namespace
