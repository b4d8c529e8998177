// The orth command's host side for Windows. Names are 8-bit texts in the
// system's code page, as the engine takes them.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <system_error>
#include <vector>

#include "host.h"

namespace orthtool {
namespace {

// Bounds the retries when the names picked are already taken.
constexpr int kUniqueNameAttempts = 100;
// Six characters out of 36 give about 2.2 billion endings.
constexpr int kUniqueEndingLength = 6;

// The first call measures and the second converts. The length of -1 makes both include the
// terminating null, so "ab" measures 3 and the result can be read as a C string. A failed
// conversion gives an empty text.
std::wstring Wide(const std::string& text) {
    int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (length <= 0) return L"";
    std::vector<wchar_t> wide(static_cast<size_t>(length));
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), length);
    return wide.data();
}

// The reverse of Wide, with the same two calls. A character that the code page lacks does not
// survive the trip unchanged.
std::string Narrow(const std::wstring& text) {
    int length = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return "";
    std::vector<char> narrow(static_cast<size_t>(length));
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, narrow.data(), length, nullptr, nullptr);
    return narrow.data();
}

std::string UniqueEnding() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::random_device device;
    // sizeof counts the terminating null: 37 - 2 = 35 is the index of the last character, '9'.
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    std::string ending;
    for (int i = 0; i < kUniqueEndingLength; ++i) ending += kLetters[pick(device)];
    return ending;
}

// Call it straight after the failure, since a later system call may change the thread's last
// error.
std::string LastErrorText() {
    return std::system_category().message(static_cast<int>(GetLastError()));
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

std::string HostPersonalLexiconPath() {
    const char* appData = std::getenv("APPDATA");
    if (appData == nullptr || appData[0] == '\0') return "";
    return std::string(appData) + "\\orth\\user.lex";
}

std::string HostCreateUniqueFile(const std::filesystem::path& folder, const std::string& stem) {
    std::string base = folder.string();
    // An empty folder gets no separator, which would turn a name in the current folder into one at
    // the root of the drive.
    if (!base.empty() && base.back() != '\\' && base.back() != '/') base += '\\';
    for (int attempt = 0; attempt < kUniqueNameAttempts; ++attempt) {
        std::string name = base + stem + UniqueEnding();
        // CREATE_NEW fails when the name exists, so checking and creating are one step and an
        // existing file is never opened.
        HANDLE handle = CreateFileW(Wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
            return name;
        }
        // Only a name already in use is worth another try; a different error, such as a missing
        // folder, ends the loop.
        if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
    return "";
}

std::string HostCreateUniqueFolder(const std::string& stem) {
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) return "";
    for (int attempt = 0; attempt < kUniqueNameAttempts; ++attempt) {
        std::string name = (temp / (stem + UniqueEnding())).string();
        // Creating a folder fails if the name exists, so success means that the folder is new.
        if (CreateDirectoryW(Wide(name).c_str(), nullptr)) return name;
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    return "";
}

void HostAdoptPermissions(const std::string& file, const std::filesystem::path& model) {
    // A new file takes its folder's access rights; the model's attributes
    // that describe the file rather than its state go with it.
    DWORD attributes = GetFileAttributesW(Wide(model.string()).c_str());
    // Without a readable model the file keeps the attributes it was created with.
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    // FILE_ATTRIBUTE_NORMAL counts only when it stands alone, so it serves when none of the kept
    // bits is set. Read-only is not among them and is not carried over.
    SetFileAttributesW(Wide(file).c_str(), (attributes & kKept) | FILE_ATTRIBUTE_NORMAL);
}

bool HostReplaceFile(const std::string& source, const std::string& target, std::string* reason) {
    // Copying is not allowed by these flags, so a move to another volume fails instead of turning
    // into a slower copy. Write-through delays the return until the move has reached the disk.
    if (MoveFileExW(Wide(source).c_str(), Wide(target).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    *reason = LastErrorText();
    return false;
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

}  // namespace orthtool
