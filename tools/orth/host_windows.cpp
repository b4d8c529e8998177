// The orth command's host side for Windows. Names are 8-bit texts in the
// system's code page, as the engine takes them.
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host.h"

namespace orthtool {
namespace {

// The reverse of Wide, with the same two calls. A character that the code page lacks does not
// survive the trip unchanged.
std::string Narrow(const std::wstring& text) {
    int length = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return "";
    std::vector<char> narrow(static_cast<size_t>(length));
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, narrow.data(), length, nullptr, nullptr);
    return narrow.data();
}

}  // namespace

std::string HostBundledLexiconFolder() {
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return ".";
        // A truncated name is reported with a length equal to the buffer size, so only a shorter
        // one is complete. Otherwise the buffer doubles, from 260 to 520 and so on.
        if (length < name.size()) break;
        name.resize(name.size() * 2);
    }
    std::wstring program(name.data());
    size_t separator = program.find_last_of(L"\\/");
    if (separator == std::wstring::npos) return ".";
    return Narrow(program.substr(0, separator));
}

long HostProcessId() {
    return static_cast<long>(_getpid());
}

void HostRemoveDeadScratchFolders(const std::string&) {
    // Windows ends a process only with SIGINT or SIGTERM, which the
    // command's handler sees, or outright; the folder then stays in the
    // user's own temporary folder.
}

bool HostSameOwner(const std::string&, const std::string&) {
    return true;
}

void HostCatchEndingSignals(void (*handler)(int)) {
    std::signal(SIGINT, handler);
    std::signal(SIGTERM, handler);
}

void HostHoldEndingSignals(bool) {
    // The console's handler runs in a thread of its own.
}

void HostRemoveNow(const char* name, bool folder) {
    if (folder) {
        _rmdir(name);
    } else {
        _unlink(name);
    }
}

bool HostStreamClosed(int fd) {
    return _get_osfhandle(fd) == -1;
}

void HostHoldStream(int fd, bool forWriting) {
    // As on POSIX, the lowest free descriptor is taken, so closed streams are held in ascending
    // order; one that lands elsewhere is closed again.
    int held = _open("NUL", (forWriting ? _O_WRONLY : _O_RDONLY) | _O_BINARY);
    if (held >= 0 && held != fd) _close(held);
}

void HostBinaryStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        // A closed stream has no handle and is passed over.
        if (_get_osfhandle(fd) != -1) _setmode(fd, _O_BINARY);
    }
}

bool HostIsTerminal(std::FILE* stream) {
    // _isatty promises only a nonzero value, not 1, and gives it for other character devices too.
    return _isatty(_fileno(stream)) != 0;
}

int HostTerminalColumns(std::FILE* stream) {
    auto console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &info)) return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

long HostReadSomeInput(char* buffer, size_t size) {
    unsigned most = size > 0x7FFFFFFF ? 0x7FFFFFFFu : static_cast<unsigned>(size);
    int got = 0;
    do {
        got = _read(0, buffer, most);
    } while (got < 0 && errno == EINTR);
    return got;
}

}  // namespace orthtool
