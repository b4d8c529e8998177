/*
 * Reads single keys or whole lines from standard input, switching a terminal between raw mode and
 * its own settings. The constructor saves those settings and enters raw mode, Line leaves it while
 * a line is typed, and the destructor puts the settings back. The saved copy is shared with the
 * restorer run on a signal.
 */
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "exit_cleanup.h"
#include "keys.h"

namespace orthtool {
namespace {

// The terminal's own settings, for the signal handler to put back.
struct termios savedSettings;
volatile std::sig_atomic_t settingsSaved = 0;

void RestoreTerminal() {
    if (settingsSaved != 0) tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
}

void SetRaw(bool raw) {
    struct termios settings = savedSettings;
    if (raw) {
        // ISIG is not touched, so the interrupt key keeps its setting.
        settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        settings.c_cc[VMIN] = 1;
        settings.c_cc[VTIME] = 0;
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &settings);
}

std::optional<char> ReadByte() {
    char c = 0;
    while (true) {
        ssize_t n = read(STDIN_FILENO, &c, 1);
        if (n == 1) return c;
        if (n < 0 && errno == EINTR) continue;
        return std::nullopt;
    }
}

}  // namespace

KeyReader::KeyReader() : terminal_(isatty(STDIN_FILENO) == 1) {
    if (!terminal_ || tcgetattr(STDIN_FILENO, &savedSettings) != 0) {
        terminal_ = false;
        return;
    }
    // Set only once savedSettings is filled, and raw mode comes last, so the restorer is in place
    // before the terminal changes.
    settingsSaved = 1;
    InstallExitCleanup();
    SetSignalRestorer(RestoreTerminal);
    SetRaw(true);
}

KeyReader::~KeyReader() {
    if (!terminal_) return;
    SetRaw(false);
    settingsSaved = 0;
    SetSignalRestorer(nullptr);
}

std::optional<char> KeyReader::Key() {
    while (true) {
        std::optional<char> c = ReadByte();
        if (!c) return std::nullopt;
        // Piped "1\n2\n" yields the keys 1 and 2.
        if (terminal_ || (*c != '\n' && *c != '\r')) return c;
    }
}

std::optional<std::string> KeyReader::Line() {
    if (terminal_) SetRaw(false);
    std::string line;
    std::optional<char> c;
    while ((c = ReadByte()) && *c != '\n') line.push_back(*c);
    if (terminal_) SetRaw(true);
    // A last line without a line end still counts, and an empty line returns "", not nothing.
    if (!c && line.empty()) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace orthtool
