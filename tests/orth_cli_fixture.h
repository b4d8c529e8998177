// Running the orth command as a program in the command's tests: its exit
// status and outputs, with standard input from a string, and the same on a
// pseudo-terminal for what the command does only on a terminal.
#ifndef ORTH_TESTS_ORTH_CLI_FIXTURE_H
#define ORTH_TESTS_ORTH_CLI_FIXTURE_H

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "testutil.h"

extern char** environ;

namespace orthtest {

#ifdef ORTH_CLI_PATH
inline const std::string kOrth = ORTH_CLI_PATH;
inline const std::string kData = ORTH_CLI_DATA;
// A small text lexicon (Windows-1252, CR LF): common words, Paris, café,
// naïve, and two change entries: teh (auto-change to the) and recieve
// (conditional change to receive).
inline const std::string kFixture = kData + "/fixture.lex";
#endif

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

inline std::vector<char*> ArgumentVector(std::vector<std::string>& all) {
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

inline int WaitStatus(pid_t pid) {
    int wait = 0;
    waitpid(pid, &wait, 0);
    return WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
}

// Runs a copy of orth (a program path) with the arguments and `input` as its
// standard input.
inline Outcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& input = "") {
#ifndef ORTH_CLI_PATH
    (void)program, (void)args, (void)input;
    return {-1, "", "the orth command is not built"};
#else
    TempDir io;
    std::string in = io.File("in"), out = io.File("out"), err = io.File("err");
    WriteFile(in, input);

    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv = ArgumentVector(all);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {-1, "", "cannot start " + program};
    int status = WaitStatus(pid);
    return {status, ReadFile(out), ReadFile(err)};
#endif
}

// Runs orth with the arguments and `input` as its standard input.
inline Outcome RunOrth(const std::vector<std::string>& args, const std::string& input = "") {
#ifndef ORTH_CLI_PATH
    (void)args, (void)input;
    return {-1, "", "the orth command is not built"};
#else
    return RunProgram(kOrth, args, input);
#endif
}

// Runs orth with standard output and standard error on a pseudo-terminal
// (standard input from `input`, not a terminal): `out` is everything the
// terminal received, both streams together.
inline Outcome RunOrthOnTerminal(const std::vector<std::string>& args,
                                 const std::string& input = "") {
#ifndef ORTH_CLI_PATH
    (void)args, (void)input;
    return {-1, "", "the orth command is not built"};
#else
    TempDir io;
    std::string in = io.File("in");
    WriteFile(in, input);
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return {-1, "", "no terminal"};

    std::vector<std::string> all{kOrth};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv = ArgumentVector(all);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, slave, 1);
    posix_spawn_file_actions_adddup2(&actions, slave, 2);
    posix_spawn_file_actions_addclose(&actions, master);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, kOrth.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(slave);
    if (spawned != 0) {
        close(master);
        return {-1, "", "cannot start " + kOrth};
    }
    // Read until the program has closed its end: the read fails then.
    std::string received;
    char buffer[4096];
    while (true) {
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        received.append(buffer, static_cast<size_t>(n));
    }
    close(master);
    int status = WaitStatus(pid);
    return {status, received, ""};
#endif
}

class OrthCli : public ::testing::Test {
  protected:
    void SetUp() override {
#ifndef ORTH_CLI_PATH
        GTEST_SKIP() << "the orth command is not built";
#else
        // No personal lexicon of the machine's user takes part.
        setenv("XDG_CONFIG_HOME", dir_.File("config").c_str(), 1);
#endif
    }

    // A command over the fixture lexicon alone, so that outputs are stable.
    static std::vector<std::string> OnFixture(const std::string& command,
                                              std::vector<std::string> more = {}) {
        std::vector<std::string> args{command};
#ifdef ORTH_CLI_PATH
        // The output forms are checked in the engine's own suggestion order;
        // the correction layer's ranking has tests of its own.
        args.insert(args.end(), {"--no-default-lexicon", "--lexicon", kFixture, "--engine-order"});
#endif
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    std::string Text(const std::string& name, const std::string& bytes) const {
        std::string path = dir_.File(name);
        WriteFile(path, bytes);
        return path;
    }

    TempDir dir_;
};

}  // namespace orthtest

#endif
