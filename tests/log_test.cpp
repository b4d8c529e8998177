/*
 * Checks the log through what it leaves in files and in the last error text. LogSetFile chooses
 * the file and writes the start line, LogWrite appends timed lines, and null or an empty name
 * turns logging off with or without a stop line. The chosen file and the last error are state
 * shared by the whole process, so the LogTest fixture turns logging off after each test, and tests
 * of the last error clear or overwrite it first.
 */
#include "support/log.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/port.h"
#include "testutil.h"

namespace {

using orthtest::ReadFile;
using orthtest::TempDir;

// A last line without a newline counts like any other, so tests that care about the ending look at
// the raw text.
std::vector<std::string> FileLines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(path));
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// The date takes 10 characters and a NUL, which fits in the 16 bytes. It uses the local time, as
// the log does.
std::string TodayText() {
    std::tm local{};
    PortLocalTime(&local);
    char text[16];
    std::strftime(text, sizeof text, "%Y/%m/%d", &local);
    return text;
}

// "HH:MM:SS " with a valid time of day, then `rest`.
bool IsTimedLine(const std::string& line, const std::string& rest) {
    // Matches exactly 9 characters, 8 of time and a space, hence substr(9). It must be tested
    // first, since substr throws on a line shorter than that.
    static const std::regex prefix("^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9] ");
    return std::regex_search(line, prefix) && line.substr(9) == rest;
}

// Leaves logging off whatever the test did.
class LogTest : public ::testing::Test {
  protected:
    // The empty name is used because null would add a stop line. This runs before dir_ is
    // destroyed, so no later line goes to that folder.
    void TearDown() override { LogSetFile(""); }
    TempDir dir_;
};

// The date is taken before and after the call, and either may appear in the line, so the test
// holds when midnight falls in between.
TEST_F(LogTest, StartLineCarriesTimeDateAndMark) {
    std::string file = dir_.File("engine.log");
    std::string before = TodayText();
    LogSetFile(file.c_str());
    std::string after = TodayText();

    std::vector<std::string> lines = FileLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(IsTimedLine(lines[0], before + " Logging started CC19212003") ||
                IsTimedLine(lines[0], after + " Logging started CC19212003"))
        << lines[0];
}

// The file has three lines because the start line comes first. 70000 does not fit in 16 bits, so
// it shows that %ld is read at full width.
TEST_F(LogTest, EachMessageIsOneTimedLineWithTheUsualConversions) {
    std::string file = dir_.File("engine.log");
    LogSetFile(file.c_str());
    LogWrite("KODA_OpenSession: session %hd opened", static_cast<short>(3));
    LogWrite("%s|%d|%ld|%x|%c", "word", -5, 70000L, 0xBEEFu, 'q');

    std::vector<std::string> lines = FileLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(IsTimedLine(lines[1], "KODA_OpenSession: session 3 opened")) << lines[1];
    EXPECT_TRUE(IsTimedLine(lines[2], "word|-5|70000|beef|q")) << lines[2];
    EXPECT_EQ(ReadFile(file).back(), '\n');
}

// The file is opened by name for each line. Were it held open, the message would go to the removed
// file or the removal would fail; instead a new file appears with just this line and no start
// line.
TEST_F(LogTest, FileIsNotHeldOpenBetweenLines) {
    std::string file = dir_.File("engine.log");
    LogSetFile(file.c_str());
    std::filesystem::remove(file);
    LogWrite("after removal");

    std::vector<std::string> lines = FileLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(IsTimedLine(lines[0], "after removal"));
}

// Only the first null finds logging on. The message and the second null add nothing, which leaves
// the start and stop lines.
TEST_F(LogTest, NullWritesAStopLineOnceAndThenSilence) {
    std::string file = dir_.File("engine.log");
    LogSetFile(file.c_str());
    LogSetFile(nullptr);
    LogWrite("not logged");
    LogSetFile(nullptr);

    std::vector<std::string> lines = FileLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(IsTimedLine(lines[1], TodayText() + " Logging stopped")) << lines[1];
}

TEST_F(LogTest, EmptyNameTurnsLoggingOffWithoutAStopLine) {
    std::string file = dir_.File("engine.log");
    LogSetFile(file.c_str());
    LogSetFile("");
    LogWrite("not logged");

    EXPECT_EQ(FileLines(file).size(), 1u);
}

// The first file keeps only its start line, and the second gets a start line of its own.
TEST_F(LogTest, MovingToAnotherFileLeavesTheOldOneWithoutAStopLine) {
    std::string first = dir_.File("first.log");
    std::string second = dir_.File("second.log");
    LogSetFile(first.c_str());
    LogSetFile(second.c_str());
    LogWrite("to the second");

    EXPECT_EQ(FileLines(first).size(), 1u);
    std::vector<std::string> lines = FileLines(second);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Logging started CC19212003"), std::string::npos);
    EXPECT_TRUE(IsTimedLine(lines[1], "to the second"));
}

// A folder can't be opened for writing, so the lines are dropped without a crash, and the folder
// must stay empty.
TEST_F(LogTest, AFolderAsLogFileMakesEveryLineASilentNoOp) {
    std::string folder = dir_.File("logs");
    std::filesystem::create_directory(folder);
    LogSetFile(folder.c_str());
    LogWrite("nowhere to go");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    // Logging still works once a usable name is set.
    std::string file = dir_.File("engine.log");
    LogSetFile(file.c_str());
    EXPECT_EQ(FileLines(file).size(), 1u);
}

// A file name of exactly `length` bytes inside `dir`, its folders created.
std::string NameOfLength(const TempDir& dir, size_t length) {
    // Must be called with a length greater than that of the folder's path plus 1, as the
    // subtraction is unsigned. From a path of 20 bytes to 515, three folders of 101 bytes each
    // bring it to 323, and a slash with 191 letters completes it. Each part stays at 200 letters
    // or less, since file systems commonly limit a single name to 255 bytes.
    std::string name = dir.path().string();
    while (length - name.size() > 201) {
        name += "/" + std::string(100, 'd');
        std::filesystem::create_directory(name);
    }
    name += "/" + std::string(length - name.size() - 1, 'f');
    return name;
}

// 515 and 516 lie on either side of the limit. The name that is too long is ignored altogether:
// logging goes on in the old file, with neither a stop line nor a second start line.
TEST_F(LogTest, LongestNameIsUsedAndALongerOneChangesNothing) {
    std::string longest = NameOfLength(dir_, 515);
    ASSERT_EQ(longest.size(), 515u);
    LogSetFile(longest.c_str());
    ASSERT_EQ(FileLines(longest).size(), 1u);

    TempDir other;
    std::string tooLong = NameOfLength(other, 516);
    ASSERT_EQ(tooLong.size(), 516u);
    LogSetFile(tooLong.c_str());
    LogWrite("still to the old file");

    EXPECT_FALSE(orthtest::FileExists(tooLong));
    std::vector<std::string> lines = FileLines(longest);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(IsTimedLine(lines[1], "still to the old file"));
}

std::string LastError() {
    char text[LOG_MESSAGE_BUFFER];
    LogLastError(text, sizeof text);
    return text;
}

// A message that begins with exactly KODA_ counts as a summary and leaves the last error alone;
// the same letters later in the line or in lower case do not. No log file is set here, so the last
// error is kept even with logging off.
TEST_F(LogTest, TheLastErrorIsTheLastMessageThatIsNoSummary) {
    struct Case {
        const char* what;
        std::vector<std::string> messages;
        std::string lastError;
    };
    const std::vector<Case> cases = {
        {"a cause, then its summary",
         {"x.clx: unknown width 3", "KODA_OpenLex(x.clx): returning -26"},
         "x.clx: unknown width 3"},
        {"a summary alone", {"KODA_CheckWord: bad argument"}, ""},
        {"the later of two causes", {"a.tlx: read error", "can't open b.clx"}, "can't open b.clx"},
        {"the function's name later in the line", {"x: KODA_"}, "x: KODA_"},
        {"the name in other letters", {"koda_x: no summary"}, "koda_x: no summary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The text outlasts a case, so without this the lone summary would show the cause from the
        // case before.
        LogClearLastError();
        for (const std::string& message : c.messages) LogWrite("%s", message.c_str());
        EXPECT_EQ(LastError(), c.lastError);
    }
}

// The kept text is cut to the buffer less one byte for the NUL, while the file line must hold all
// three buffer lengths.
TEST_F(LogTest, ALongMessageIsKeptCutWhileTheFileGetsAllOfIt) {
    std::string file = dir_.File("engine.log");
    LogSetFile(file.c_str());
    const std::string message(3 * LOG_MESSAGE_BUFFER, 'm');
    LogWrite("%s", message.c_str());

    EXPECT_EQ(LastError(), message.substr(0, LOG_MESSAGE_BUFFER - 1));
    std::vector<std::string> lines = FileLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(IsTimedLine(lines[1], message));
}

}  // namespace
