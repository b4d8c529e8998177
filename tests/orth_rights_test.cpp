// In-place rewrites (correct --in-place, interactive) keep what the file
// has besides its text: its mode, its owner and group, its other names; and
// no run leaves a temporary file or folder behind, however it ends: a
// signal that ends it removes them at once, a kill (SIGKILL) leaves them to
// the next run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "orth_cli_fixture.h"

namespace orthtest {
namespace {

namespace fs = std::filesystem;

const std::string kTypo = "the teh cat\n";
const std::string kFixed = "the the cat\n";

// A command that rewrites a file, with the keys that make it change it.
struct Rewriter {
    const char* command;
    std::vector<std::string> options;
    std::string keys;
    int status;  // of a rewrite that succeeds
};

const Rewriter kRewriters[] = {
    {"correct", {"--in-place"}, "", 1},
    {"interactive", {}, "1\nq\n", 0},
};

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class OrthRights : public OrthCli {
  protected:
    // A fresh folder for one case, with the file `name` holding kTypo.
    std::string Page(const std::string& folder, const std::string& name = "page.txt") {
        fs::create_directories(dir_.File(folder));
        std::string file = dir_.File(folder + "/" + name);
        WriteFile(file, kTypo);
        return file;
    }
    static Outcome Rewrite(const Rewriter& r, const std::string& file,
                           std::vector<std::string> more = {}) {
        std::vector<std::string> args = OnFixture(r.command, r.options);
        args.insert(args.end(), more.begin(), more.end());
        args.push_back(file);
        return RunOrth(args, r.keys);
    }
};

TEST_F(OrthRights, AReadOnlyFileIsRewrittenOnlyWithForceAndStaysReadOnly) {
    for (const Rewriter& r : kRewriters) {
        SCOPED_TRACE(r.command);
        std::string file = Page(r.command);
        ASSERT_EQ(chmod(file.c_str(), 0444), 0);

        Outcome refused = Rewrite(r, file);
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find("orth: " + file + ": is read-only"), std::string::npos)
            << refused.err;
        EXPECT_EQ(ReadFile(file), kTypo);
        EXPECT_EQ(NamesIn(dir_.File(r.command)), std::vector<std::string>{"page.txt"});

        Outcome forced = Rewrite(r, file, {"--force"});
        EXPECT_EQ(forced.status, r.status) << forced.err;
        EXPECT_EQ(ReadFile(file), kFixed);
        EXPECT_EQ(ReadFile(file + ".bak"), kTypo);
        struct stat info {};
        ASSERT_EQ(stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0444u);
    }
}

// A rewrite puts a new file in the name's place; the file's other names
// would keep the old text, so such a file is refused and left whole.
TEST_F(OrthRights, AFileWithSeveralNamesIsRefusedAndKeepsThem) {
    for (const Rewriter& r : kRewriters) {
        SCOPED_TRACE(r.command);
        std::string file = Page(r.command);
        std::string other = dir_.File(std::string(r.command) + "/other-name.txt");
        fs::create_hard_link(file, other);

        Outcome refused = Rewrite(r, file, {"--force"});
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find("orth: " + file + ": has 2 names (hard links)"),
                  std::string::npos)
            << refused.err;
        EXPECT_EQ(ReadFile(file), kTypo);
        EXPECT_EQ(fs::hard_link_count(file), 2u);
        EXPECT_EQ(NamesIn(dir_.File(r.command)),
                  (std::vector<std::string>{"other-name.txt", "page.txt"}));
    }
}

TEST_F(OrthRights, RunByRootAnotherUsersFileKeepsItsOwnerAndGroup) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser may give a file away";
    for (const Rewriter& r : kRewriters) {
        SCOPED_TRACE(r.command);
        std::string file = Page(r.command);
        ASSERT_EQ(chown(file.c_str(), 12345, 12346), 0);
        ASSERT_EQ(chmod(file.c_str(), 0640), 0);

        Outcome rewritten = Rewrite(r, file);
        EXPECT_EQ(rewritten.status, r.status) << rewritten.err;
        EXPECT_EQ(rewritten.err.find("could not be kept"), std::string::npos) << rewritten.err;
        EXPECT_EQ(ReadFile(file), kFixed);
        struct stat info {};
        ASSERT_EQ(stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, 12345u);
        EXPECT_EQ(info.st_gid, 12346u);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
    }
}

// Runs orth as the user `uid` (from the superuser), standard input empty.
Outcome RunOrthAs(uid_t uid, const std::string& io, const std::vector<std::string>& args) {
    std::vector<std::string> all{kOrth};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv = ArgumentVector(all);
    std::string out = io + "/out", err = io + "/err";
    pid_t pid = fork();
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 ||
            setgid(uid) != 0 || setuid(uid) != 0) {
            _exit(127);
        }
        execv(kOrth.c_str(), argv.data());
        _exit(127);
    }
    int status = WaitStatus(pid);
    return {status, ReadFile(out), ReadFile(err)};
}

// Another user, who may write the file and its folder but not give a file
// away, rewrites it: the rewrite goes ahead and says what it could not keep.
TEST_F(OrthRights, ARewriteThatCannotKeepTheOwnerSaysSo) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to act as another user";
    fs::permissions(dir_.path(), fs::perms::all, fs::perm_options::replace);
    std::string file = Page("shared");
    ASSERT_EQ(chmod(dir_.File("shared").c_str(), 0777), 0);
    ASSERT_EQ(chmod(file.c_str(), 0666), 0);
    std::string io = dir_.File("io");
    fs::create_directories(io);
    ASSERT_EQ(chmod(io.c_str(), 0777), 0);

    Outcome rewritten = RunOrthAs(12345, io, OnFixture("correct", {"--in-place", file}));
    EXPECT_EQ(rewritten.status, 1) << rewritten.err;
    EXPECT_NE(
        rewritten.err.find("orth: warning: " + file + ": its owner and group could not be kept"),
        std::string::npos)
        << rewritten.err;
    EXPECT_EQ(ReadFile(file), kFixed);
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 12345u);
    EXPECT_EQ(info.st_mode & 07777, 0666u);
}

// ---- Runs that end by a signal --------------------------------------------

// The id of a process that has ended.
pid_t EndedProcess() {
    pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

// Starts orth with the arguments, standard streams to files in `io`; the
// process id, or -1.
pid_t StartOrth(const std::string& io, const std::vector<std::string>& args) {
    std::vector<std::string> all{kOrth};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv = ArgumentVector(all);
    fs::create_directories(io);
    std::string in = io + "/in", out = io + "/out", err = io + "/err";
    WriteFile(in, "");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The signals sent reach the program whatever this process ignores.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, kOrth.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return spawned == 0 ? pid : -1;
}

// Waits (10 s at most) until the folder holds something.
bool AwaitEntry(const std::string& folder) {
    for (int i = 0; i < 1000; ++i) {
        if (!fs::is_empty(folder)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The temporary folder of the runs, for the time of a test.
class ScopedTemporaryFolder {
  public:
    explicit ScopedTemporaryFolder(const std::string& folder) {
        const char* old = std::getenv("TMPDIR");
        if (old != nullptr) old_ = old;
        had_ = old != nullptr;
        fs::create_directories(folder);
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~ScopedTemporaryFolder() {
        if (had_) {
            setenv("TMPDIR", old_.c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }

  private:
    std::string old_;
    bool had_ = false;
};

// compress works in a folder of its own in the temporary folder while it
// reads the suffix file (here a pipe that nobody writes, so that the run
// waits there).
TEST_F(OrthRights, ACompressEndedBySignalLeavesNoWorkFolderAndTheNextRunRemovesAKilledOne) {
    std::string temp = dir_.File("temp");
    ScopedTemporaryFolder scoped(temp);
    std::string words = Text("words.txt", "cat\ndog\n");
    std::string suffixes = dir_.File("suffixes.pipe");
    ASSERT_EQ(mkfifo(suffixes.c_str(), 0600), 0);
    std::string output = dir_.File("out.clx");
    std::vector<std::string> compress = {"compress", "-o", output, "--suffixes", suffixes, words};

    const struct {
        int signal;
        bool leftBehind;
    } cases[] = {{SIGTERM, false}, {SIGINT, false}, {SIGHUP, false}, {SIGKILL, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        std::string io = dir_.File("io-" + std::to_string(c.signal));
        pid_t pid = StartOrth(io, compress);
        ASSERT_GT(pid, 0);
        bool started = AwaitEntry(temp);
        kill(pid, c.signal);
        EXPECT_EQ(WaitStatus(pid), 128 + c.signal) << ReadFile(io + "/err");
        ASSERT_TRUE(started) << "no work folder appeared";
        EXPECT_EQ(!fs::is_empty(temp), c.leftBehind);
    }

    // What is not this user's own folder, or is a link, or belongs to a
    // process that runs, stays.
    std::string dead = std::to_string(EndedProcess());
    std::string others = temp + "/orth-compress-" + dead + "-others";
    fs::create_directories(others + "/inside");
    std::string linked = dir_.File("linked");
    fs::create_directories(linked);
    WriteFile(linked + "/kept.txt", "kept");
    fs::create_directory_symlink(linked, temp + "/orth-compress-" + dead + "-link");
    fs::create_directories(temp + "/orth-compress-" + std::to_string(getpid()) + "-running");
    bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(others.c_str(), 12345, 12345), 0);
    }

    std::string plainWords = Text("words2.txt", "cat\ndog\n");
    Outcome done = RunOrth({"compress", "-o", output, plainWords});
    EXPECT_EQ(done.status, 0) << done.err;
    std::vector<std::string> expected = {"orth-compress-" + dead + "-link",
                                         "orth-compress-" + std::to_string(getpid()) + "-running"};
    if (root) expected.push_back("orth-compress-" + dead + "-others");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(temp), expected);
    EXPECT_EQ(ReadFile(linked + "/kept.txt"), "kept");
}

// Watches a folder for the temporary file of a rewrite of `base` in it.
class CreationWatch {
  public:
    CreationWatch(const std::string& folder, const std::string& base) : base_(base) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_CREATE);
    }
    ~CreationWatch() {
        if (fd_ >= 0) close(fd_);
    }
    CreationWatch(const CreationWatch&) = delete;
    CreationWatch& operator=(const CreationWatch&) = delete;

    // Waits (20 s at most) for "<base>.<process>-<n>.tmp"; its name, or empty.
    std::string Await() {
        alignas(struct inotify_event) char buffer[4096];
        for (int i = 0; i < 20000 && fd_ >= 0; ++i) {
            struct pollfd ready = {fd_, POLLIN, 0};
            if (poll(&ready, 1, 1) <= 0) continue;
            ssize_t n = read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
                std::string name = event->len > 0 ? event->name : "";
                if (name.rfind(base_ + ".", 0) == 0 && name.size() > 4 &&
                    name.compare(name.size() - 4, 4, ".tmp") == 0) {
                    return name;
                }
                at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
            }
        }
        return "";
    }

  private:
    std::string base_;
    int fd_ = -1;
};

// correct --in-place stopped while it writes its temporary file (a large
// text, so that the writing takes a while), then ended by the signal.
TEST_F(OrthRights, ARewriteEndedBySignalLeavesNoTemporaryFileAndTheNextRunRemovesAKilledOne) {
    std::string text = "the teh cat\n";
    for (int i = 0; i < 200000; ++i) text += "the cat and the dog\n";
    for (int signal : {SIGTERM, SIGINT, SIGKILL}) {
        SCOPED_TRACE(signal);
        std::string folder = dir_.File("rewrite-" + std::to_string(signal));
        fs::create_directories(folder);
        std::string file = folder + "/page.txt";
        bool caught = false;
        // The stop may come after the file has been written: try again.
        for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
            WriteFile(file, text);
            fs::remove(file + ".bak");
            CreationWatch watch(folder, "page.txt");
            std::string io = folder + "-io";
            pid_t pid = StartOrth(io, OnFixture("correct", {"--in-place", file}));
            ASSERT_GT(pid, 0);
            std::string temporary = watch.Await();
            kill(pid, SIGSTOP);
            caught = !temporary.empty() && fs::exists(folder + "/" + temporary);
            if (caught) kill(pid, signal);
            kill(pid, SIGCONT);
            int status = WaitStatus(pid);
            if (!caught) continue;
            EXPECT_EQ(status, 128 + signal) << ReadFile(io + "/err");
            EXPECT_EQ(ReadFile(file), text);
            std::vector<std::string> names = NamesIn(folder);
            if (signal == SIGKILL) {
                EXPECT_NE(std::find(names.begin(), names.end(), temporary), names.end());
                // The next rewrite of the file removes it.
                Outcome next = RunOrth(OnFixture("correct", {"--in-place", file}));
                EXPECT_EQ(next.status, 1) << next.err;
                names = NamesIn(folder);
            }
            names.erase(std::remove(names.begin(), names.end(), "page.txt.bak"), names.end());
            EXPECT_EQ(names, std::vector<std::string>{"page.txt"});
        }
        EXPECT_TRUE(caught) << "the rewrite was never caught while writing";
    }
}

}  // namespace
}  // namespace orthtest
