#include "output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace orthtool {
namespace {

bool inputClosed = false;
bool outputClosed = false;
// The reason of the first output failure; empty while output is fine.
std::string outputFailure;

bool IsClosed(int fd) {
    return fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

// Opens /dev/null on a closed descriptor: the lowest free number, which is
// `fd` when the lower ones are open.
void Hold(int fd, int flags) {
    int held = open("/dev/null", flags);
    if (held >= 0 && held != fd) close(held);
}

std::string Reason(int error) {
    return std::strerror(error != 0 ? error : EIO);
}

void NoteOutputFailure(int error) {
    if (!outputFailure.empty()) return;
    outputFailure = outputClosed ? "standard output is closed" : Reason(error);
}

}  // namespace

void GuardStandardStreams() {
    // In ascending order, so that each open takes the number it holds.
    inputClosed = IsClosed(STDIN_FILENO);
    if (inputClosed) Hold(STDIN_FILENO, O_WRONLY);
    outputClosed = IsClosed(STDOUT_FILENO);
    if (outputClosed) Hold(STDOUT_FILENO, O_RDONLY);
    if (IsClosed(STDERR_FILENO)) Hold(STDERR_FILENO, O_WRONLY);
}

bool TryWriteOut(std::string_view text) noexcept {
    if (!outputFailure.empty()) return false;
    if (text.empty()) return true;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size()) return true;
    NoteOutputFailure(errno);
    return false;
}

void WriteOut(std::string_view text) {
    if (!TryWriteOut(text)) throw OutputError("write error: " + outputFailure);
}

void FlushOut() {
    errno = 0;
    std::cout.flush();
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || !std::cout) {
        NoteOutputFailure(errno);
    }
    if (!outputFailure.empty()) throw OutputError("write error: " + outputFailure);
}

std::optional<std::string> ReadStandardInput(std::string* error) {
    std::string text;
    char chunk[65536];
    for (;;) {
        errno = 0;
        size_t got = std::fread(chunk, 1, sizeof chunk, stdin);
        text.append(chunk, got);
        if (got < sizeof chunk) break;
    }
    std::optional<std::string> failure = StandardInputError();
    if (failure) {
        *error = *failure;
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> StandardInputError() {
    if (std::ferror(stdin) == 0) return std::nullopt;
    if (inputClosed) return "cannot read standard input: it is closed";
    return "cannot read standard input: " + Reason(errno);
}

}  // namespace orthtool
