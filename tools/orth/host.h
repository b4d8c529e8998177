// What the orth command needs from its host system: where the program and
// its lexicons are, the standard streams and whether they are terminals, one
// implementation file a platform
// (host_posix.cpp, host_windows.cpp); and unique temporary files and folders
// (host.cpp), which the engine's portability layer makes, as it makes the
// temporary files of a replacement (file_rewrite.h).
#ifndef ORTH_TOOLS_HOST_H
#define ORTH_TOOLS_HOST_H

#include <cstdio>
#include <filesystem>
#include <string>

namespace orthtool {

// The folder of the bundled lexicons, found relative to this program: POSIX
// <program folder>/../share/orth (the build tree and an installed prefix
// alike), Windows the program's own folder.
std::string HostBundledLexiconFolder();
// Creates a new empty file `stem` + a unique ending in `folder`, readable
// only by its owner where the host has owners; its name, or empty when none
// can be made. (The engine makes it, as it makes its own temporary files.)
std::string HostCreateUniqueFile(const std::filesystem::path& folder, const std::string& stem);
// Creates a new folder `stem` + a unique ending in the temporary folder; its
// name, or empty when none can be made.
std::string HostCreateUniqueFolder(const std::string& stem);
// The id of this process, as the names of its temporary files carry it.
long HostProcessId();
// Removes the folders `stem`<process>-<unique ending> in the temporary
// folder that processes now ended left there (killed while at work),
// with the files in them: only real folders of the caller's own, no link
// followed.
void HostRemoveDeadScratchFolders(const std::string& stem);
// Whether the two files have the same owner and group (always, where the
// host has no owners).
bool HostSameOwner(const std::string& a, const std::string& b);
// Catches the signals that end the process (SIGINT, SIGTERM, SIGHUP and
// SIGPIPE on POSIX; SIGINT and SIGTERM on Windows) with `handler`.
void HostCatchEndingSignals(void (*handler)(int));
// Holds back those signals (`hold`), or lets them through again, a held one
// arriving then; no-op where signals come from another thread (Windows).
void HostHoldEndingSignals(bool hold);
// Removes a file or an empty folder, async-signal-safe, never following a
// link.
void HostRemoveNow(const char* name, bool folder);
// 1 when the standard stream `fd` (0, 1 or 2) was closed at start.
bool HostStreamClosed(int fd);
// Opens the null device on the lowest free descriptor (`fd` when the lower
// ones are open), for writing or for reading.
void HostHoldStream(int fd, bool forWriting);
// Makes the standard streams carry bytes as they are (no line-end or
// end-of-file translation).
void HostBinaryStandardStreams();
// Whether the stream is a terminal (a console on Windows).
bool HostIsTerminal(std::FILE* stream);
// The width in columns of the terminal the stream writes to; 0 when it is
// no terminal or does not say.
int HostTerminalColumns(std::FILE* stream);
// Reads from standard input what it holds, waiting only until something is
// there: at most `size` bytes, 0 at its end, -1 on a read error (errno
// says which). Interrupted reads are tried again.
long HostReadSomeInput(char* buffer, size_t size);

}  // namespace orthtool

#endif
