#include "output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "host.h"

namespace orthtool {
namespace {

bool inputClosed = false;
bool outputClosed = false;
// The reason of the first output failure; empty while output is fine.
std::string outputFailure;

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
    inputClosed = HostStreamClosed(0);
    if (inputClosed) HostHoldStream(0, true);
    outputClosed = HostStreamClosed(1);
    if (outputClosed) HostHoldStream(1, false);
    if (HostStreamClosed(2)) HostHoldStream(2, true);
    HostBinaryStandardStreams();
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

InputLine ReadInputLine(std::string* line, size_t limit) {
    line->clear();
    bool any = false;
    bool tooLong = false;
    for (int c = std::getc(stdin); c != EOF; c = std::getc(stdin)) {
        any = true;
        if (c == '\n') break;
        if (line->size() < limit) {
            line->push_back(static_cast<char>(c));
        } else {
            tooLong = true;
        }
    }
    if (tooLong) {
        line->clear();
        return InputLine::kTooLong;
    }
    return any ? InputLine::kLine : InputLine::kEnd;
}

std::optional<std::string> StandardInputError() {
    if (std::ferror(stdin) == 0) return std::nullopt;
    if (inputClosed) return "cannot read standard input: it is closed";
    return "cannot read standard input: " + Reason(errno);
}

}  // namespace orthtool
