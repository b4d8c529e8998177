// The orth command in a folder that other users share: adding to a lexicon
// through a link, and the FILE.bak of a rewritten text where a link was
// planted, run as a program.
#include <string>
#include <vector>

#include "orth_cli_fixture.h"
#include "shared_folder.h"

namespace {

namespace fs = std::filesystem;
using orthtest::CanActAsAnotherUser;
using orthtest::kOtherUser;
using orthtest::MakeFolder;
using orthtest::OrthCli;
using orthtest::Outcome;
using orthtest::OwnerOf;
using orthtest::PlantLink;
using orthtest::ReadFile;
using orthtest::RunOrth;
using orthtest::WriteFile;

using OrthLinks = OrthCli;

const std::string kLexicon = "#LID 24941\r\nalpha\ti\r\n";

// A link another user may have planted is refused with the reason, and the
// file it leads to stays as it was; one's own link is followed and kept.
TEST_F(OrthLinks, AddGoesThroughOnlyALinkThatNoOneElseCanHavePlanted) {
    if (!CanActAsAnotherUser()) GTEST_SKIP() << "needs root to plant another user's link";
    struct Case {
        uid_t linkOwner;
        bool followed;
    } cases[] = {
        {kOtherUser, false},
        {geteuid(), true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.linkOwner);
        std::string shared = dir_.File("shared" + std::to_string(n));
        std::string target = dir_.File("target" + std::to_string(n++) + ".lex");
        MakeFolder(shared, 01777);
        WriteFile(target, kLexicon);
        std::string link = shared + "/team.lex";
        PlantLink(target, link, c.linkOwner);

        Outcome run = RunOrth({"add", link, "hello"});
        EXPECT_TRUE(fs::is_symlink(link));
        if (c.followed) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(ReadFile(target), kLexicon + "hello\ti\r\n");
        } else {
            EXPECT_EQ(run.status, 2);
            EXPECT_NE(run.err.find("orth: " + link + ": "), std::string::npos) << run.err;
            EXPECT_NE(run.err.find("will not follow the link " + link +
                                   ": it lies in a folder "
                                   "that others may write"),
                      std::string::npos)
                << run.err;
            EXPECT_EQ(ReadFile(target), kLexicon);
        }
    }
}

// The backup of a rewritten text replaces whatever bears its name: a link
// planted there (by anyone) becomes a file of the old text, and what it led
// to is untouched.
TEST_F(OrthLinks, ARewriteReplacesAPlantedBackupLink) {
    struct Case {
        std::vector<std::string> args;
        std::string keys;
        std::string text;
        std::string corrected;
    } cases[] = {
        {{"correct", "--in-place"},
         "",
         "The users were concemed.\n",
         "The users were concerned.\n"},
        {OnFixture("interactive"), "1", "a brwon dog\n", "a brown dog\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::string file = Text("doc.txt", c.text);
        ASSERT_EQ(chmod(file.c_str(), 0640), 0);
        std::string target = Text("elsewhere", "elsewhere");
        fs::remove(file + ".bak");
        fs::create_symlink(target, file + ".bak");
        std::vector<std::string> args = c.args;
        args.push_back(file);
        Outcome run = RunOrth(args, c.keys);
        EXPECT_LE(run.status, 1) << run.err;
        EXPECT_EQ(ReadFile(file), c.corrected);
        EXPECT_FALSE(fs::is_symlink(file + ".bak"));
        EXPECT_EQ(ReadFile(file + ".bak"), c.text);
        EXPECT_EQ(OwnerOf(file + ".bak"), geteuid());
        struct stat info {};
        ASSERT_EQ(stat((file + ".bak").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u) << "the backup is as private as the file";
        EXPECT_EQ(ReadFile(target), "elsewhere");
    }
}

}  // namespace
