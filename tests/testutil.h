// Small helpers shared by the tests: temporary folders, whole-file reads and
// writes, and a capture of the diagnostic log.
#ifndef ORTH_TESTS_TESTUTIL_H
#define ORTH_TESTS_TESTUTIL_H

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <io.h>
#include <wchar.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/alloc.h"
#include "support/log.h"

namespace orthtest {

// The number of entries in a folder, at any length of its name (the
// standard library's folder walk on Windows stops at 260 characters).
inline long CountEntries(const std::filesystem::path& folder) {
#if defined(_WIN32)
    std::wstring pattern = L"\\\\?\\" + std::filesystem::absolute(folder).wstring() + L"\\*";
    struct _wfinddata_t entry;
    intptr_t search = _wfindfirst(pattern.c_str(), &entry);
    if (search == -1) return -1;
    long count = 0;
    do {
        if (wcscmp(entry.name, L".") != 0 && wcscmp(entry.name, L"..") != 0) ++count;
    } while (_wfindnext(search, &entry) == 0);
    _findclose(search);
    return count;
#else
    return static_cast<long>(std::distance(std::filesystem::directory_iterator(folder),
                                           std::filesystem::directory_iterator()));
#endif
}

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TempDir {
  public:
    TempDir() {
        // A random name that no folder has yet: create_directory makes it
        // only when it is new.
        std::random_device random;
        std::filesystem::path temp = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::filesystem::path candidate =
                temp / ("orth-test-" + std::to_string(random()) + std::to_string(random()));
            if (std::filesystem::create_directory(candidate)) {
                std::filesystem::permissions(candidate, std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::replace);
                path_ = candidate;
                return;
            }
        }
        std::abort();
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool FileExists(const std::string& path) {
    return std::filesystem::exists(path);
}

// UTF-16 bytes of a text, little- or big-endian, with or without a
// byte-order mark; each code unit is written as it is, so a text may hold
// an unpaired surrogate.
enum class Utf16Order { kLittle, kBig };
inline std::string Utf16Bytes(std::u16string_view text, Utf16Order order, bool byteOrderMark) {
    std::string bytes;
    auto append = [&](char16_t unit) {
        char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += order == Utf16Order::kBig ? std::string{high, low} : std::string{low, high};
    };
    if (byteOrderMark) append(u'\uFEFF');
    for (char16_t unit : text) append(unit);
    return bytes;
}

// Turns the diagnostic log on into a temporary file for the object's life.
// Lines() gives the messages without their "HH:MM:SS " prefix.
class LogCapture {
  public:
    LogCapture() : file_(dir_.File("orth.log")) { LogSetFile(file_.c_str()); }
    ~LogCapture() { LogSetFile(""); }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::ifstream in(file_);
        std::string line;
        while (std::getline(in, line)) lines.push_back(line.size() > 9 ? line.substr(9) : line);
        return lines;
    }
    bool Contains(const std::string& message) const {
        for (const auto& line : Lines()) {
            if (line == message) return true;
        }
        return false;
    }
    // Forgets what was logged so far.
    void Clear() const { WriteFile(file_, ""); }
    const std::string& file() const { return file_; }

  private:
    TempDir dir_;
    std::string file_;
};

// Turns allocation failure injection off again at the end of a scope.
struct AllocFailureGuard {
    ~AllocFailureGuard() { KodaAllocFailAfter(-1, 0); }
};

}  // namespace orthtest

#endif
