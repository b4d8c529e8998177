// The orth command when things go wrong around it: output that cannot be
// written, a closed standard input, a file-size limit while compressing or
// rewriting a file, a personal lexicon that cannot be read, and damaged
// compressed lexicons.
// The program runs as a child process with its standard streams and limits
// set up by the test.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testutil.h"

namespace {

using orthtest::ReadFile;
using orthtest::TempDir;
using orthtest::WriteFile;

#ifdef ORTH_CLI_PATH
const std::string kOrth = ORTH_CLI_PATH;
const std::string kFixture = std::string(ORTH_CLI_DATA) + "/fixture.lex";
#else
const std::string kOrth;
const std::string kFixture;
#endif

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// How the child's surroundings differ from a plain run.
struct Surroundings {
    std::string input;          // the text on standard input
    bool closeInput = false;    // standard input closed instead
    bool outputToFull = false;  // standard output is /dev/full
    rlim_t fileSizeLimit = 0;   // bytes; 0: none (SIGXFSZ is then ignored)
};

Outcome RunOrth(const TempDir& io, const std::vector<std::string>& args,
                const Surroundings& around = {}) {
    std::string in = io.File("stdin"), out = io.File("stdout"), err = io.File("stderr");
    WriteFile(in, around.input);
    std::vector<std::string> all{kOrth};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        int input = open(in.c_str(), O_RDONLY);
        int output = open(around.outputToFull ? "/dev/full" : out.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int error = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (input < 0 || output < 0 || error < 0) _exit(126);
        dup2(input, 0);
        dup2(output, 1);
        dup2(error, 2);
        if (around.closeInput) close(0);
        if (around.fileSizeLimit > 0) {
            // Over the limit a write fails (EFBIG) instead of ending the process.
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit = {around.fileSizeLimit, around.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execv(kOrth.c_str(), argv.data());
        _exit(127);
    }
    int wait = 0;
    waitpid(pid, &wait, 0);
    int status = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
    return {status, ReadFile(out), ReadFile(err)};
}

class OrthFailures : public ::testing::Test {
  protected:
    void SetUp() override {
        if (kOrth.empty()) GTEST_SKIP() << "the orth command is not built";
        // No personal lexicon of the machine's user takes part.
        setenv("XDG_CONFIG_HOME", dir_.File("config").c_str(), 1);
    }

    std::string Write(const std::string& name, const std::string& bytes) const {
        std::string path = dir_.File(name);
        WriteFile(path, bytes);
        return path;
    }

    // A compressed lexicon of the words, written by orth compress.
    std::string Compress(const std::string& name, const std::string& words,
                         std::vector<std::string> more = {}) {
        std::string list = Write(name + ".txt", words);
        std::string lexicon = dir_.File(name);
        std::vector<std::string> args{"compress", "-o", lexicon};
        args.insert(args.end(), more.begin(), more.end());
        args.push_back(list);
        Outcome made = RunOrth(io_, args);
        EXPECT_EQ(made.status, 0) << made.err;
        return lexicon;
    }

    std::vector<std::string> FilesIn() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    TempDir dir_;
    TempDir io_;  // the child's standard streams
};

TEST_F(OrthFailures, EveryCommandReportsOutputThatCannotBeWritten) {
    std::string text = Write("t.txt", "The quick brwon fox\n");
    std::string list = Write("w.txt", "walk\nwalks\n");
    std::string clx = dir_.File("out.clx");
    struct Case {
        std::vector<std::string> args;
        std::string input;
    } cases[] = {
        {{"words", kFixture}, ""},
        {{"verify", kFixture}, ""},
        {{"check", "--no-default-lexicon", "--lexicon", kFixture, text}, ""},
        {{"check", "--no-default-lexicon", "--lexicon", kFixture, "--json", text}, ""},
        {{"suggest", "--no-default-lexicon", "--lexicon", kFixture, "brwon"}, ""},
        {{"pipe", "--no-default-lexicon", "--lexicon", kFixture}, "brwon fox\n"},
        {{"compress", "-o", clx, list}, ""},
        {{"--help"}, ""},
        {{"--version"}, ""},
        {{"-v"}, ""},
    };
    for (const Case& c : cases) {
        Surroundings around;
        around.input = c.input;
        around.outputToFull = true;
        Outcome outcome = RunOrth(io_, c.args, around);
        EXPECT_EQ(outcome.status, 2) << c.args[0] << ": " << outcome.err;
        EXPECT_NE(outcome.err.find("orth: write error: No space left on device"), std::string::npos)
            << c.args[0] << ": " << outcome.err;
    }
}

TEST_F(OrthFailures, AClosedStandardInputIsAnError) {
    Surroundings closed;
    closed.closeInput = true;
    for (const char* command : {"check", "pipe"}) {
        Outcome outcome =
            RunOrth(io_, {command, "--no-default-lexicon", "--lexicon", kFixture}, closed);
        EXPECT_EQ(outcome.status, 2) << command;
        EXPECT_NE(outcome.err.find("orth: cannot read standard input: it is closed"),
                  std::string::npos)
            << command << ": " << outcome.err;
    }
    // A command that does not read standard input does not mind.
    Outcome words = RunOrth(io_, {"words", kFixture}, closed);
    EXPECT_EQ(words.status, 0) << words.err;
}

TEST_F(OrthFailures, AFailedCompressionLeavesTheOldLexiconAsItWas) {
    std::string lexicon = Compress("lexicon.clx", "walk\nwalks\nwalked\n");
    chmod(lexicon.c_str(), 0640);
    std::string before = ReadFile(lexicon);
    // Three-letter words: one segment and an 11-byte index entry each, so the
    // lexicon is three times the size of the word list and only it passes
    // the file-size limit.
    std::string words;
    for (char a = 'a'; a <= 'z'; ++a) {
        for (char b = 'a'; b <= 'z'; ++b) {
            for (char c = 'a'; c <= 'o'; ++c) words += std::string{a, b, c} + "\n";
        }
    }
    std::string list = Write("three.txt", words);
    Surroundings limited;
    limited.fileSizeLimit = 2 * words.size();
    Outcome outcome = RunOrth(io_, {"compress", "-o", lexicon, list}, limited);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find(lexicon + ": cannot compress"), std::string::npos) << outcome.err;
    EXPECT_EQ(ReadFile(lexicon), before);
    EXPECT_EQ(FilesIn().size(), 3u) << "a temporary file was left behind";

    // Under a smaller limit the word list the command merges for the
    // compressor fails first; the message gives the system's reason.
    limited.fileSizeLimit = words.size() / 2;
    outcome = RunOrth(io_, {"compress", "-o", lexicon, list}, limited);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find(": cannot write: File too large"), std::string::npos) << outcome.err;
    EXPECT_EQ(ReadFile(lexicon), before);

    // A run that succeeds replaces the file and keeps its permissions.
    Outcome replaced = RunOrth(io_, {"compress", "-o", lexicon, list});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_NE(ReadFile(lexicon), before);
    struct stat info {};
    ASSERT_EQ(stat(lexicon.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(RunOrth(io_, {"verify", lexicon}).status, 0);
}

// correct --in-place and interactive rewrite a file through a temporary file
// beside it: a write that fails (over a file-size limit) leaves the file and
// its folder as they were, and a rewrite keeps the file's permission bits.
TEST_F(OrthFailures, ARewriteKeepsThePermissionsAndLeavesNoTemporaryFile) {
    // Long enough that the rewritten text passes the limit, which the
    // messages on the standard streams stay under.
    std::string original = "The users were concemed.\n";
    for (int i = 0; i < 300; ++i) original += "All is well.\n";
    struct Case {
        std::vector<std::string> args;
        std::string keys;
        int status;  // of the run that succeeds
    } cases[] = {
        {{"correct", "--in-place"}, "", 1},
        {{"interactive"}, "1\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::string folder = dir_.File(c.args[0]);
        std::filesystem::create_directory(folder);
        std::string file = folder + "/page.txt";
        WriteFile(file, original);
        ASSERT_EQ(chmod(file.c_str(), 0640), 0);
        std::vector<std::string> args = c.args;
        args.push_back(file);

        Surroundings limited;
        limited.input = c.keys;
        limited.fileSizeLimit = 2048;
        Outcome failed = RunOrth(io_, args, limited);
        EXPECT_EQ(failed.status, 2);
        EXPECT_NE(failed.err.find("orth: " + file + ": cannot write the new contents to "),
                  std::string::npos)
            << failed.err;
        EXPECT_EQ(ReadFile(file), original);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(names, std::vector<std::string>{"page.txt"});

        Surroundings plain;
        plain.input = c.keys;
        Outcome rewritten = RunOrth(io_, args, plain);
        EXPECT_EQ(rewritten.status, c.status) << rewritten.err;
        EXPECT_NE(ReadFile(file), original);
        EXPECT_EQ(ReadFile(file + ".bak"), original);
        struct stat info {};
        ASSERT_EQ(stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
    }
}

// The backup is written like the file itself: when it cannot be written
// whole (here: the old text passes the file-size limit, the new one does
// not), the previous backup stays, and so does the file.
TEST_F(OrthFailures, ABackupThatCannotBeWrittenWholeLeavesThePreviousOne) {
    std::string text = std::string(72, 'q') + " ";
    for (int i = 0; i < 134; ++i) text += "the brown fox. ";
    text += "\n";
    std::string file = Write("doc.txt", text);
    std::string backup = Write("doc.txt.bak", "previous");
    Surroundings limited;
    limited.input = "ra\n";  // the long word becomes "a": the new text fits
    limited.fileSizeLimit = 2048;
    Outcome run =
        RunOrth(io_, {"interactive", "--no-default-lexicon", "--lexicon", kFixture, file}, limited);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("orth: " + file + ": cannot make the backup " + backup),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadFile(backup), "previous");
    EXPECT_EQ(ReadFile(file), text);
    std::vector<std::string> names = FilesIn();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"doc.txt", "doc.txt.bak"}));
}

TEST_F(OrthFailures, AnUnreadablePersonalLexiconIsOnlyAWarning) {
    std::string text = Write("t.txt", "the brwon fox\n");
    const std::vector<std::string> check = {"check", "--no-default-lexicon", "--lexicon", kFixture,
                                            text};
    // A configuration folder that cannot be looked into (a loop of symbolic
    // links: unreadable even for the superuser), and a personal lexicon that
    // is a folder.
    std::string loop = dir_.File("loop");
    std::filesystem::create_symlink(loop, loop);
    std::string folderConfig = dir_.File("folder-config");
    std::filesystem::create_directories(folderConfig + "/orth/user.lex");
    for (const std::string& config : std::vector<std::string>{loop, folderConfig}) {
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        Outcome checked = RunOrth(io_, check);
        EXPECT_EQ(checked.status, 1) << config << ": " << checked.err;
        EXPECT_NE(checked.out.find("misspelled: brwon"), std::string::npos) << checked.out;
        EXPECT_NE(checked.err.find("orth: warning: "), std::string::npos) << checked.err;
        Outcome suggested =
            RunOrth(io_, {"suggest", "--no-default-lexicon", "--lexicon", kFixture, "brwon"});
        EXPECT_EQ(suggested.status, 1) << config << ": " << suggested.err;
    }
    // A user lexicon named on the command line is still required.
    std::vector<std::string> named = check;
    named.insert(named.begin() + 1, {"--user", folderConfig + "/orth/user.lex"});
    EXPECT_EQ(RunOrth(io_, named).status, 2);
}

// Replaces the first occurrence of `from` in the file by `to` (as long).
void Patch(const std::string& path, const std::string& from, const std::string& to) {
    std::string bytes = ReadFile(path);
    size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, from.size(), to);
    WriteFile(path, bytes);
}

TEST_F(OrthFailures, VerifyAndWordsNameTheDamagedSegment) {
    std::string none = Write("none.txt", "");
    std::string lexicon =
        Compress("lexicon.clx", "abc\nwalk\nwalks\nzebra\n", {"--suffixes", none});
    Outcome sound = RunOrth(io_, {"verify", lexicon});
    EXPECT_EQ(sound.status, 0) << sound.err;
    EXPECT_EQ(sound.out,
              lexicon + ": compressed lexicon, 4 words in 3 segments: no damage found\n");

    // The segment "wal" holds walk (00 'k' 00) and walks (01 's' 00); make
    // its second word "wala", which sorts before the first.
    Patch(lexicon, std::string("\x00k\x00\x01s\x00", 6),
          std::string("\x00k\x00\x00"
                      "a\x00",
                      6));
    Outcome damaged = RunOrth(io_, {"verify", lexicon});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(
        damaged.out.find(lexicon + ": damaged segment 1 ('wal'): words out of order (entry 1)\n"),
        std::string::npos)
        << damaged.out;
    EXPECT_NE(damaged.out.find("1 damaged segments"), std::string::npos) << damaged.out;

    // orth words lists the sound segments and names the damaged one.
    Outcome words = RunOrth(io_, {"words", lexicon});
    EXPECT_EQ(words.status, 2);
    EXPECT_EQ(words.out, "abc\nzebra\n");
    EXPECT_NE(words.err.find("damaged segment 1 ('wal'): words out of order"), std::string::npos)
        << words.err;

    // Checking does not take words from the damaged segment either.
    std::string text = Write("t.txt", "abc walk zebra\n");
    Outcome checked = RunOrth(io_, {"check", "--no-default-lexicon", "--lexicon", lexicon, text});
    EXPECT_EQ(checked.status, 1) << checked.err;
    EXPECT_EQ(checked.out, text + ":1:5: misspelled: walk\n");
}

TEST_F(OrthFailures, OpenFailuresSayWhatIsWrongWithTheFile) {
    std::string lexicon = Compress("lexicon.clx", "walk\nwalks\n");
    // The character-width section follows the language section: type 2,
    // length 4, value 1. Make the value 3.
    Patch(lexicon, std::string("\0\0\0\x02\0\0\0\x04\0\0\0\x01", 12),
          std::string("\0\0\0\x02\0\0\0\x04\0\0\0\x03", 12));
    for (const char* command : {"words", "verify"}) {
        Outcome outcome = RunOrth(io_, {command, lexicon});
        EXPECT_EQ(outcome.status, 2) << command;
        EXPECT_EQ(outcome.err, "orth: " + lexicon + ": cannot open lexicon: unknown width 3\n")
            << command;
    }
    Outcome checked = RunOrth(io_, {"check", "--no-default-lexicon", "--lexicon", lexicon});
    EXPECT_EQ(checked.status, 2);
    EXPECT_EQ(checked.err, "orth: " + lexicon + ": cannot open lexicon: unknown width 3\n");
}

// A text lexicon with a NUL byte is damage, never a shorter list: verify
// names the line, and an add fails and leaves every entry where it was.
TEST_F(OrthFailures, ATextLexiconWithANulByteIsDamageNotAShorterList) {
    using namespace std::string_literals;
    const std::string bytes = "#LID 24941\r\nalpha\ti\r\nbeta\ti\r\ngam\0ma\ti\r\ndelta\ti\r\n"s;
    std::string lexicon = Write("nul.lex", bytes);
    const std::string reason =
        "orth: " + lexicon + ": cannot open lexicon: line 4 holds a NUL byte\n";
    Outcome verified = RunOrth(io_, {"verify", lexicon});
    EXPECT_EQ(verified.status, 2);
    EXPECT_EQ(verified.err, reason);
    Outcome added = RunOrth(io_, {"add", lexicon, "zeta"});
    EXPECT_EQ(added.status, 2);
    EXPECT_EQ(added.err, reason);
    EXPECT_EQ(ReadFile(lexicon), bytes);
}

// An add whose save fails (the file-size limit stands for a full disk) is
// reported on the pipe's own channel with the lexicon file and the reason,
// and the file keeps what it held.
TEST_F(OrthFailures, AFailedAddInThePipeSaysWhichFileAndWhy) {
    const std::string bytes = "#LID 24941\r\n" + std::string(80, 'a') + "\ti\r\n" +
                              std::string(80, 'b') + "\ti\r\n" + std::string(40, 'c') + "\ti\r\n";
    std::string user = Write("user.lex", bytes);
    Surroundings limited;
    limited.fileSizeLimit = bytes.size() + 4;
    limited.input = "*zyxwvu\n";
    Outcome outcome = RunOrth(io_, {"-a", "--user", user}, limited);
    EXPECT_NE(outcome.out.find("Error: cannot add 'zyxwvu': " + user + ": "), std::string::npos)
        << outcome.out;
    EXPECT_EQ(ReadFile(user), bytes);
}

// A line longer than the pipe takes is passed over with an error line and
// the empty line that ends an answer; the lines after it are checked.
TEST_F(OrthFailures, ThePipePassesOverALineLongerThanItTakes) {
    Surroundings around;
    around.input = std::string(size_t{1} << 21, 'a') + "\nteh\n";
    Outcome outcome = RunOrth(io_, {"-a", "--no-default-lexicon", "--lexicon", kFixture}, around);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const std::string error =
        "Error: line 1 holds more than 1048576 bytes, the most a line may; passed over\n\n";
    EXPECT_NE(outcome.out.find(error), std::string::npos) << outcome.out.substr(0, 200);
    EXPECT_NE(outcome.out.find(error + "& teh "), std::string::npos) << outcome.out.substr(0, 300);
}

}  // namespace
