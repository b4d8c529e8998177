// The engine's words for a failure, as the command reads them through its
// internal header: the last message of the calling thread that is not one of
// the interface's summaries, kept with the diagnostic log on or off, and the
// same words the log file gets when it is on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "engine/internal/orth_internal.h"
#include "fclex_fixture.h"
#include "orth.h"
#include "testutil.h"

namespace {

using orthtest::ClexFileOf;
using orthtest::WriteFile;
namespace fs = std::filesystem;

std::string LastError() {
    char text[4096];
    OrthLastError(text, sizeof text);
    return text;
}

// Gathers the messages the engine writes on this thread while it lives.
class Gathered {
  public:
    Gathered() { OrthSetMessageSink(&Take, &lines_); }
    ~Gathered() { OrthSetMessageSink(nullptr, nullptr); }
    Gathered(const Gathered&) = delete;
    Gathered& operator=(const Gathered&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    static void Take(const char* message, void* lines) {
        static_cast<std::vector<std::string>*>(lines)->push_back(message);
    }
    std::vector<std::string> lines_;
};

class LastErrorTest : public orthtest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        session_ = Open();
        OrthClearLastError();
    }

    // A folder, which no lexicon kind opens.
    std::string Folder() const {
        std::string folder = dir_.File("folder.tlx");
        fs::create_directories(folder);
        return folder;
    }

    orthtest::TempDir dir_;
    int16_t session_ = -1;
};

TEST_F(LastErrorTest, ACompressedFileTheOpenRefusesIsNamedInTheOpensWords) {
    const std::string path = dir_.File("bad.clx");
    for (const orthtest::ClexOpenFailure& failure : orthtest::ClexOpenFailures()) {
        // A file without the magic number opens as a text lexicon.
        if (failure.bytes.rfind(orthtest::kClexMagic, 0) != 0) continue;
        WriteFile(path, failure.bytes);
        // File-based and wholly in memory.
        for (int32_t memoryLimit : {0, -1}) {
            SCOPED_TRACE(std::string(failure.what) + ", memory limit " +
                         std::to_string(memoryLimit));
            OrthClearLastError();
            EXPECT_EQ(OrthOpenLex(session_, path.c_str(), memoryLimit), failure.result);
            EXPECT_EQ(LastError(), orthtest::WithFileName(failure.message, path));
        }
    }
}

TEST_F(LastErrorTest, EachFailureKindLeavesItsCause) {
    const std::string missing = dir_.File("missing.tlx");
    const std::string folder = Folder();
    const std::string readOnly = dir_.File("read-only.tlx");
    WriteFile(readOnly, "#LID 24941\r\nalpha\ti\r\n");
    int16_t lex = ORTH_OpenLex(session_, readOnly.c_str());
    ASSERT_GE(lex, 0);
    fs::permissions(readOnly, fs::perms::owner_read);
    struct Case {
        const char* what;
        int16_t (*call)(int16_t session, int16_t lex, const std::string& path);
        std::string path;
        int16_t result;
        std::string cause;
    };
    const std::vector<Case> cases = {
        // The result says it all: the engine gives no cause.
        {"a missing file",
         [](int16_t s, int16_t, const std::string& p) { return ORTH_OpenLex(s, p.c_str()); },
         missing, KODA_ERR_OPEN_FAILED, ""},
        {"a folder",
         [](int16_t s, int16_t, const std::string& p) { return ORTH_OpenLex(s, p.c_str()); },
         folder, KODA_ERR_OPEN_FAILED, folder + ": file open error"},
        {"a save to a file its owner may not write",
         [](int16_t s, int16_t l, const std::string&) {
             return ORTH_AddToLex(s, l, "beta", 'i', nullptr);
         },
         readOnly, KODA_ERR_WRITE, "Can't write " + readOnly + " (-23)"},
        {"a compressed lexicon created where no folder is",
         [](int16_t s, int16_t, const std::string& p) {
             int32_t line = 0;
             int16_t result = OrthCompressInit(s, p.c_str(), "suffixes.txt", 24941, &line);
             OrthCompressAbort(s);
             return result;
         },
         dir_.File("no/such/folder/new.clx"), KODA_ERR_CREATE,
         "can't open " + dir_.File("no/such/folder/new.clx")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrthClearLastError();
        EXPECT_EQ(c.call(session_, lex, c.path), c.result);
        EXPECT_EQ(LastError(), c.cause);
    }
    fs::permissions(readOnly, fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(LastErrorTest, TheInterfacesSummariesLeaveTheCauseInPlace) {
    char replacement[KODA_WORD_BUFFER];
    // A failure with nothing but a summary gives no words of its own.
    EXPECT_EQ(ORTH_CheckWord(session_, nullptr, replacement, sizeof replacement),
              KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(LastError(), "");

    const std::string folder = Folder();
    EXPECT_EQ(ORTH_OpenLex(session_, folder.c_str()), KODA_ERR_OPEN_FAILED);
    EXPECT_EQ(ORTH_CheckWord(session_, nullptr, replacement, sizeof replacement),
              KODA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(LastError(), folder + ": file open error");

    OrthClearLastError();
    EXPECT_EQ(LastError(), "");
}

TEST_F(LastErrorTest, CopiesAreBoundedAndTheLengthIsWhole) {
    const std::string folder = Folder();
    ASSERT_EQ(ORTH_OpenLex(session_, folder.c_str()), KODA_ERR_OPEN_FAILED);
    const std::string cause = folder + ": file open error";
    const auto length = static_cast<int32_t>(cause.size());

    struct Case {
        int32_t size;
        std::string copied;
    };
    const std::vector<Case> cases = {
        {0, "untouched"},                             // no room: nothing written
        {1, ""},                                      // room for the NUL alone
        {6, cause.substr(0, 5)},                      // cut
        {length, cause.substr(0, cause.size() - 1)},  // one short
        {length + 1, cause},                          // whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<char> buffer(cause.size() + 16, 'x');
        std::string("untouched").copy(buffer.data(), 9);
        buffer[9] = '\0';
        EXPECT_EQ(OrthLastError(buffer.data(), c.size), length);
        EXPECT_EQ(std::string(buffer.data()), c.copied);
    }
    EXPECT_EQ(OrthLastError(nullptr, 100), length);
}

TEST_F(LastErrorTest, TheLogFileGetsTheSameWordsWhenItIsOn) {
    // A damaged segment, then an open that fails.
    const std::string damaged = dir_.File("damaged.clx");
    WriteFile(damaged, ClexFileOf(std::vector<orthtest::ClexSegment>{
                           {"wal", orthtest::Bytes({0, 'k', 0, 0, 'a', 0})}}));
    const std::string folder = Folder();
    auto fail = [&] {
        int16_t lex = OrthOpenLex(session_, damaged.c_str(), -1);
        EXPECT_GE(lex, 0);
        EXPECT_EQ(ORTH_OpenLex(session_, folder.c_str()), KODA_ERR_OPEN_FAILED);
        ORTH_CloseLex(session_, lex);
    };

    std::vector<std::string> quiet;
    {
        Gathered gathered;
        fail();
        quiet = gathered.lines();
    }
    const std::string quietCause = LastError();
    EXPECT_EQ(quietCause, folder + ": file open error");
    ASSERT_FALSE(quiet.empty());
    EXPECT_EQ(quiet.front(), damaged + ": damaged segment 0 ('wal'): words out of order (entry 1)");

    OrthClearLastError();
    orthtest::LogCapture log;
    log.Clear();
    {
        Gathered gathered;
        fail();
        EXPECT_EQ(gathered.lines(), quiet);
        EXPECT_EQ(log.Lines(), quiet);
    }
    EXPECT_EQ(LastError(), quietCause);

    // Once the sink is taken away, nothing more reaches it.
    Gathered gathered;
    OrthSetMessageSink(nullptr, nullptr);
    fail();
    EXPECT_TRUE(gathered.lines().empty());
}

}  // namespace
