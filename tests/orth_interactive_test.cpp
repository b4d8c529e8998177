// orth interactive, driven by keys on standard input: what it shows, what it
// changes in the file, the backup, and the keys for ignoring, adding and
// quitting. (A real terminal and nano's speller are tested in CI's editor
// stage.)
#include <sys/stat.h>

#include <string>
#include <vector>

#include "orth_cli_fixture.h"

namespace {

using orthtest::FileExists;
using orthtest::OrthCli;
using orthtest::Outcome;
using orthtest::ReadFile;
using orthtest::RunOrth;

// The exact legend, which the first test expects once, ahead of the first finding.
const std::string kKeys =
    "Keys: 1-5 take that proposal, r type a word, i or space ignore, I ignore all,\n"
    "      a add to the lexicon, q quit (keeping the changes made)\n";
// The prompt for a finding with exactly one proposal, as each finding shown in the first test has.
// The echo of the key follows directly, so the trailing blank counts.
const std::string kPrompt = "[1 r i I a q] ";

TEST_F(OrthCli, InteractiveShowsEachFindingAndMakesTheChangesChosen) {
    // The accented letter takes two bytes but one column: the first wrod is expected at column 6,
    // where counting bytes would give 7.
    std::string original = "the brwon fox\njumps ovr teh lazy dog\ncaf\xC3\xA9 wrod wrod.\n";
    std::string file = Text("letter.txt", original);
    // brwon: the first proposal; ovr: typed; teh: ignored; wrod: an empty
    // replacement goes back to the keys, then ignored from here on.
    Outcome run = RunOrth(OnFixture("interactive", {file}), "1\nrover\ni\nr\n\nI\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // Comparing the whole output also shows what is absent: the newlines between the keys add no
    // prompt, and the second wrod is never asked about. Positions refer to the text as it was,
    // excerpts to the text as changed: teh is reported at column 11, but its carets stand under
    // column 12, because "ovr" has already grown to "over".
    EXPECT_EQ(run.out, kKeys + "\n" + file +
                           ":1:5: misspelled: brwon\n"
                           "    the brwon fox\n"
                           "        ^^^^^\n"
                           "  1) brown\n" +
                           kPrompt +
                           "1 -> brown\n"
                           "\n" +
                           file +
                           ":2:7: misspelled: ovr\n"
                           "    jumps ovr teh lazy dog\n"
                           "          ^^^\n"
                           "  1) over\n" +
                           kPrompt +
                           "r\nReplacement (empty to go back): over\n"
                           "\n" +
                           file +
                           ":2:11: auto-change: teh\n"
                           "    jumps over teh lazy dog\n"
                           "               ^^^\n"
                           "  1) the\n" +
                           kPrompt +
                           "i (ignored)\n"
                           "\n" +
                           file +
                           ":3:6: misspelled: wrod\n"
                           "    caf\xC3\xA9 wrod wrod.\n"
                           "         ^^^^\n"
                           "  1) word\n" +
                           kPrompt + "r\nReplacement (empty to go back): \n" + kPrompt +
                           "I (ignored from here on)\n" + file +
                           ": 2 changes saved; the old text is in " + file + ".bak\n");
    EXPECT_EQ(ReadFile(file), "the brown fox\njumps over teh lazy dog\ncaf\xC3\xA9 wrod wrod.\n");
    EXPECT_EQ(ReadFile(file + ".bak"), original);
}

TEST_F(OrthCli, InteractiveRewritesOnlyWhenSomethingChanged) {
    std::string original = "a brwon dog\n";
    struct Case {
        std::string keys;
        std::string expected;  // the file afterwards
    } cases[] = {
        {"i", original},    // ignored
        {" ", original},    // the space ignores too
        {"q", original},    // quit at once
        {"", original},     // the end of the keys quits
        {"x?i", original},  // unknown keys ask again
        {"1", "a brown dog\n"},
        {"rbrown and a\n", "a brown and a dog\n"},  // a replacement may hold blanks
        {"rbrwon\n", original},                     // the same word typed again is no change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        std::string file = Text("note.txt", original);
        std::filesystem::remove(file + ".bak");
        Outcome run = RunOrth(OnFixture("interactive", {file}), c.keys);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(ReadFile(file), c.expected);
        EXPECT_EQ(FileExists(file + ".bak"), c.expected != original);
        EXPECT_EQ(run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1),
                  c.expected == original
                      ? file + ": nothing changed\n"
                      : file + ": 1 change saved; the old text is in " + file + ".bak\n");
    }
}

TEST_F(OrthCli, InteractiveKeepsNoBackupWhenAskedNotTo) {
    std::string file = Text("draft.txt", "a brwon dog\n");
    Outcome run = RunOrth(OnFixture("interactive", {"--no-backup", file}), "1");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(ReadFile(file), "a brown dog\n");
    EXPECT_FALSE(FileExists(file + ".bak"));
    // Without a backup the summary must not name one, so the line ends right after the count.
    EXPECT_EQ(run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1),
              file + ": 1 change saved\n");
}

// Quitting keeps what was changed before; the rest of the files are left.
TEST_F(OrthCli, InteractiveQuitKeepsTheChangesMadeSoFar) {
    std::string first = Text("first.txt", "a brwon dog and a lazzy fox\n");
    std::string second = Text("second.txt", "a wrod\n");
    // The 1 corrects brwon and the q comes at lazzy, which therefore stays as it is.
    Outcome run = RunOrth(OnFixture("interactive", {first, second}), "1q");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(ReadFile(first), "a brown dog and a lazzy fox\n");
    EXPECT_EQ(ReadFile(second), "a wrod\n");
    // The word of the second file must not even be shown, which tells stopping the run from merely
    // skipping changes.
    EXPECT_EQ(run.out.find("wrod"), std::string::npos);
    // Without quitting, "ignore all" holds across the files.
    Text("second.txt", "a lazzy wrod\n");
    run = RunOrth(OnFixture("interactive", {first, second}), "I1");
    EXPECT_EQ(ReadFile(second), "a lazzy word\n");
}

TEST_F(OrthCli, InteractiveAddsWordsToThePersonalLexicon) {
    std::string lexicon = dir_.File("mine.lex");
    std::string file = Text("t.txt", "zyx and zyx, the brwon\n");
    // Adding zyx at its first place must settle the second one too; otherwise the 1 would be spent
    // there and not on brwon.
    Outcome run = RunOrth(OnFixture("interactive", {"--user", lexicon, file}), "a1");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("a (added to the lexicon)\n"), std::string::npos);
    // The test never writes this file itself, so the program has to create it, header line
    // included.
    EXPECT_EQ(ReadFile(lexicon), "#LID 24941\r\nzyx\ti\r\n");
    EXPECT_EQ(ReadFile(file), "zyx and zyx, the brown\n");
    // Without --user the personal lexicon takes it.
    Text("t.txt", "qwzx\n");
    run = RunOrth(OnFixture("interactive", {file}), "a");
    // The whole file is compared, so zyx, added with --user above, must not have landed here as
    // well.
    EXPECT_EQ(ReadFile(dir_.File("config/orth/user.lex")), "#LID 24941\r\nqwzx\ti\r\n");
}

TEST_F(OrthCli, InteractiveKeepsTheEncodingAndPermissionsOfTheFile) {
    std::string file = Text("latin.txt", "caf\xE9 brwon\n");
    // A file created anew usually gets other bits (0644 under a umask of 022), so a rewrite that
    // loses the permissions shows.
    chmod(file.c_str(), 0640);
    // The typed replacement comes in UTF-8 and is written in Windows-1252.
    Outcome run =
        RunOrth(OnFixture("interactive", {"--encoding", "cp1252", file}), "rna\xC3\xAFve\n");
    EXPECT_EQ(run.status, 0);
    // The excerpt is converted for display: the file's single byte E9 comes out as the two bytes
    // of UTF-8.
    EXPECT_NE(run.out.find("    caf\xC3\xA9 brwon\n"), std::string::npos);
    EXPECT_EQ(ReadFile(file), "caf\xE9 na\xEFve\n");
    struct stat status {};
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    // The mask drops the file type, which st_mode holds next to the permission bits.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    // What Windows-1252 cannot hold is refused, and asked again.
    Text("latin.txt", "brwon\n");
    run = RunOrth(OnFixture("interactive", {"--encoding", "cp1252", file}),
                  "rsnow\xE2\x98\x83\nbrown\n");
    EXPECT_NE(run.out.find("cannot be written in this file's encoding; again\n"),
              std::string::npos);
    // Shows that the second try is read as a replacement, not as keys: as keys, the b would be
    // unknown and the r would take "own".
    EXPECT_EQ(ReadFile(file), "brown\n");
}

// UTF-16 is shown and changed as text and written back as UTF-16 in its own
// form, whatever --encoding says; a file that would not come back byte for
// byte is refused before any question; binary data is passed over.
TEST_F(OrthCli, InteractiveCorrectsUtf16AndPassesOverBinaryData) {
    using orthtest::Utf16Bytes;
    constexpr auto kLe = orthtest::Utf16Order::kLittle;
    constexpr auto kBe = orthtest::Utf16Order::kBig;
    std::string file =
        Text("u16.txt", Utf16Bytes(u"caf\u00e9 brwon \U0001F600 qiuck\n", kBe, true));
    Outcome run =
        RunOrth(OnFixture("interactive", {"--encoding", "cp1252", file}), "1r\u0416ump\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(file + ":1:6: misspelled: brwon\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(file + ":1:14: misspelled: qiuck\n"), std::string::npos) << run.out;
    EXPECT_EQ(ReadFile(file), Utf16Bytes(u"caf\u00e9 brown \U0001F600 \u0416ump\n", kBe, true));

    std::u16string unpaired = u"x brwon\n";
    unpaired[0] = 0xD800;
    const std::string badBytes = Utf16Bytes(unpaired, kLe, true);
    const std::string binaryBytes("\0\0\x01 brwon\n", 10);
    std::string bad = Text("bad.txt", badBytes);
    std::string binary = Text("data.bin", binaryBytes);
    run = RunOrth(OnFixture("interactive", {binary, bad}), "1");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "orth: warning: " + binary + ": binary data, passed over\north: " + bad +
                           ": not rewritten: its UTF-16 holds an unpaired surrogate or an odd "
                           "last byte, which would not be written back as they were\n");
    EXPECT_EQ(run.out.find("brwon"), std::string::npos) << run.out;
    EXPECT_EQ(ReadFile(bad), badBytes);
    EXPECT_EQ(ReadFile(binary), binaryBytes);
}

TEST_F(OrthCli, InteractiveRefusesWhatIsNoFile) {
    std::string missing = dir_.File("missing.txt");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {OnFixture("interactive", {missing}),
         "orth: " + missing + ": cannot read: No such file or directory\n"},
        {OnFixture("interactive", {"-"}),
         "orth: orth interactive corrects files: '-' is refused\n"},
        {OnFixture("interactive", {dir_.path().string()}),
         "orth: " + dir_.path().string() + ": is a folder, not a text\n"},
    };
    for (const Case& c : cases) {
        Outcome run = RunOrth(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");  // said before the keys' help, or anything else
    }
    // A missing file among good ones is named before any question.
    std::string good = Text("good.txt", "a brwon dog\n");
    Outcome run = RunOrth(OnFixture("interactive", {good, missing}), "1");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadFile(good), "a brwon dog\n");
}

// The context line fits the screen's width ($COLUMNS off a terminal): the
// side that needs less leaves the rest to the other.
TEST_F(OrthCli, InteractiveFitsTheContextToTheScreen) {
    std::string start = "the quick brown fox jumps over the lazy dog and the quick ";
    std::string end = " fox jumps over the lazy dog again and again and again";
    std::string file = Text("long.txt", start + "brwon" + end + "\n");
    struct Case {
        const char* columns;
        std::string line;  // the context line shown
    } cases[] = {
        {"40", "    \xE2\x80\xA6" + start.substr(start.size() - 14) + "brwon" + end.substr(0, 14) +
                   "\xE2\x80\xA6\n"},
        {"200", "    " + start + "brwon" + end + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        setenv("COLUMNS", c.columns, 1);
        Outcome run = RunOrth(OnFixture("interactive", {file}), "i");
        unsetenv("COLUMNS");
        EXPECT_NE(run.out.find("brwon\n" + c.line), std::string::npos) << run.out;
    }
    // A short line before the word leaves its room to the text after it.
    std::string shortStart = Text("short.txt", "a brwon" + end + end + "\n");
    setenv("COLUMNS", "40", 1);
    Outcome run = RunOrth(OnFixture("interactive", {shortStart}), "i");
    unsetenv("COLUMNS");
    EXPECT_NE(run.out.find("\n    a brwon" + end.substr(0, 27) + "\xE2\x80\xA6\n"),
              std::string::npos)
        << run.out;
}

// Markup modes reach the interactive speller too: a TeX file's commands are
// passed over.
TEST_F(OrthCli, InteractivePassesOverMarkup) {
    std::string file = Text("paper.tex", "\\label{brwon} brwon\n");
    Outcome run = RunOrth(OnFixture("interactive", {"--no-backup", file}), "1");
    EXPECT_EQ(ReadFile(file), "\\label{brwon} brown\n");
    EXPECT_EQ(run.out.find(":1:8:"), std::string::npos) << run.out;
}

}  // namespace
