// What the orth command needs from its host system: where the program and
// its lexicons are, where the personal lexicon lives, the standard streams
// and whether they are terminals, one implementation file a platform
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
// The personal lexicon: POSIX $XDG_CONFIG_HOME/orth/user.lex or
// ~/.config/orth/user.lex, Windows %APPDATA%\orth\user.lex; empty when the
// environment names no such place.
std::string HostPersonalLexiconPath();
// Creates a new empty file `stem` + a unique ending in `folder`, readable
// only by its owner where the host has owners; its name, or empty when none
// can be made. (The engine makes it, as it makes its own temporary files.)
std::string HostCreateUniqueFile(const std::filesystem::path& folder, const std::string& stem);
// Creates a new folder `stem` + a unique ending in the temporary folder; its
// name, or empty when none can be made.
std::string HostCreateUniqueFolder(const std::string& stem);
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

}  // namespace orthtool

#endif
