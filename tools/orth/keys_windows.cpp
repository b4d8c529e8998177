// Keys on Windows: the console keeps its line mode, so a key counts once
// its line is entered; line ends between keys are passed over, and the
// console echoes what is typed.
#include <io.h>

#include <cerrno>

#include "keys.h"

namespace orthtool {
namespace {

std::optional<char> ReadByte() {
    char c = 0;
    while (true) {
        int n = _read(0, &c, 1);
        if (n == 1) return c;
        if (n < 0 && errno == EINTR) continue;
        return std::nullopt;
    }
}

}  // namespace

KeyReader::KeyReader() : terminal_(_isatty(0) != 0) {}

KeyReader::~KeyReader() = default;

std::optional<char> KeyReader::Key() {
    while (true) {
        std::optional<char> c = ReadByte();
        if (!c || (*c != '\n' && *c != '\r')) return c;
    }
}

std::optional<std::string> KeyReader::Line() {
    std::string line;
    std::optional<char> c;
    while ((c = ReadByte()) && *c != '\n') line.push_back(*c);
    if (!c && line.empty()) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace orthtool
