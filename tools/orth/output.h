// The standard streams of the commands. Output that cannot be written is
// never taken for success: a failed write, or a failed flush at the end,
// ends the command with "orth: write error: REASON" and status 2. A
// standard stream that the program was started without (closed) is
// reported when it is used, and its descriptor number is held so that no
// file the command opens can take it.
#ifndef ORTH_TOOLS_OUTPUT_H
#define ORTH_TOOLS_OUTPUT_H

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orthtool {

// Output could not be written; what() is "write error: REASON".
struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Call first thing: holds the numbers of closed standard streams with
// /dev/null opened the wrong way round (standard input for writing,
// standard output for reading), so that using them still fails.
void GuardStandardStreams();

// Writes to standard output; throws OutputError when the bytes cannot be
// written.
void WriteOut(std::string_view text);
// The same for callers that must not throw (callbacks of the engine):
// false once output has failed.
bool TryWriteOut(std::string_view text) noexcept;
// Flushes standard output; throws OutputError when that fails or when any
// earlier write failed.
void FlushOut();

// What one read of a line of standard input found.
enum class InputLine { kLine, kTooLong, kEnd };
// Reads the next line of standard input without its LF into *line. A line
// of more than `limit` bytes is read to its end and dropped (kTooLong, *line
// empty), so that no input, however long its lines, takes more memory than
// that. kEnd at the end of the input or on a read error
// (StandardInputError tells which).
InputLine ReadInputLine(std::string* line, size_t limit);
// After reading standard input line by line: the reason why reading
// stopped, when it was an error rather than the end of the input.
std::optional<std::string> StandardInputError();

}  // namespace orthtool

#endif
