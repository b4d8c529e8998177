// The keys a user types at orth interactive: one at a time from a terminal
// put in its raw mode (no echo, no line editing; restored at the end, and
// on a signal that ends the process, exit_cleanup.h), or the characters of standard input when
// it is no terminal, line ends between keys passed over. A typed
// replacement is read as a line, with echo and line editing on a terminal.
// One implementation file a platform: keys_posix.cpp, keys_windows.cpp
// (where a Windows console keeps its line mode).
#ifndef ORTH_TOOLS_KEYS_H
#define ORTH_TOOLS_KEYS_H

#include <optional>
#include <string>

namespace orthtool {

class KeyReader {
  public:
    KeyReader();
    ~KeyReader();
    KeyReader(const KeyReader&) = delete;
    KeyReader& operator=(const KeyReader&) = delete;

    bool terminal() const { return terminal_; }
    // The next key; nothing at the end of the input.
    std::optional<char> Key();
    // The next line, without its line end; nothing at the end of the input.
    std::optional<std::string> Line();

  private:
    bool terminal_;
};

}  // namespace orthtool

#endif
