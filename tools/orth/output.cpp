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
    // An error number of 0 means that no cause was recorded; EIO stands in, so that a failure is
    // not described as success.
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
    // Cleared first, so that a value left by an earlier call is not taken for the cause.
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

namespace {

// Standard input held for one line's reading: each byte then comes from the
// stream's buffer without taking the stream's lock again. The stream still
// reads what the input has, so an interactive line is answered before the
// next one is typed.
class LockedInput {
  public:
    LockedInput() { Lock(stdin); }
    ~LockedInput() { Unlock(stdin); }
    LockedInput(const LockedInput&) = delete;
    LockedInput& operator=(const LockedInput&) = delete;
    int Next() { return GetUnlocked(stdin); }

  private:
#ifdef _WIN32
    static void Lock(FILE* stream) {
        _lock_file(stream);
    }
    static void Unlock(FILE* stream) {
        _unlock_file(stream);
    }
    static int GetUnlocked(FILE* stream) {
        return _getc_nolock(stream);
    }
#else
    static void Lock(FILE* stream) {
        flockfile(stream);
    }
    static void Unlock(FILE* stream) {
        funlockfile(stream);
    }
    static int GetUnlocked(FILE* stream) {
        return getc_unlocked(stream);
    }
#endif
};

}  // namespace

InputLine ReadInputLine(std::string* line, size_t limit) {
    line->clear();
    bool any = false;
    bool tooLong = false;
    // Gathered in a small buffer and appended a piece at a time.
    char piece[256];
    size_t held = 0;
    {
        LockedInput input;
        for (int c = input.Next(); c != EOF; c = input.Next()) {
            any = true;
            if (c == '\n') break;
            if (line->size() + held >= limit) {
                tooLong = true;
                continue;
            }
            piece[held++] = static_cast<char>(c);
            if (held == sizeof piece) {
                line->append(piece, held);
                held = 0;
            }
        }
    }
    if (tooLong) {
        line->clear();
        return InputLine::kTooLong;
    }
    line->append(piece, held);
    return any ? InputLine::kLine : InputLine::kEnd;
}

std::optional<std::string> StandardInputError() {
    if (std::ferror(stdin) == 0) return std::nullopt;
    if (inputClosed) return "cannot read standard input: it is closed";
    return "cannot read standard input: " + Reason(errno);
}

}  // namespace orthtool
