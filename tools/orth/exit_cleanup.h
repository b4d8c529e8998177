// Temporary files and folders that the command removes however it ends: on
// a normal exit their owners remove them, and on a signal that ends the
// process (SIGINT, SIGTERM, SIGHUP, SIGPIPE; SIGINT and SIGTERM on Windows)
// one handler removes whatever is still listed, puts back what else must be
// put back (the terminal's settings), and ends the process with the
// signal's default action. A process killed outright leaves its files, and
// the next run removes them (their names carry the process id).
#ifndef ORTH_TOOLS_EXIT_CLEANUP_H
#define ORTH_TOOLS_EXIT_CLEANUP_H

#include <string>

namespace orthtool {

// Catches the ending signals; called once at start, and again harmlessly.
void InstallExitCleanup();

// Lists a temporary file (or an empty-at-the-end folder, removed after the
// files) for removal on a signal: a slot for ForgetTemporary, or -1 when
// the list is full or the name too long (the file then only goes on a
// normal exit).
int ListTemporary(const std::string& path, bool folder);
// Holds back the ending signals while it lives, so that a temporary file
// made meanwhile is listed before a signal can end the process (one at a
// time, not nested).
class EndingSignalsHeld {
  public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
};
// Takes the slot off the list (its file removed or kept); -1 is ignored.
void ForgetTemporary(int slot);

// A function the signal handler calls first, async-signal-safe (null for
// none): the terminal's settings are put back this way.
using SignalRestorer = void (*)();
void SetSignalRestorer(SignalRestorer restorer);

}  // namespace orthtool

#endif
