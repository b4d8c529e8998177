// A private folder for the files a fuzz target writes, made once and removed
// with its contents when the process ends. It lies in $TMPDIR when that is
// set, else in /dev/shm when there is one (file writes and syncs there cost
// no disk traffic), else in /tmp.
#ifndef ORTH_FUZZ_FUZZ_FOLDER_H
#define ORTH_FUZZ_FUZZ_FOLDER_H

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fuzzfolder {

inline std::string BaseFolder() {
    const char* tmp = getenv("TMPDIR");
    if (tmp != nullptr && *tmp != '\0') return tmp;
    struct stat info;
    if (stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) && access("/dev/shm", W_OK) == 0) {
        return "/dev/shm";
    }
    return "/tmp";
}

inline void RemoveFolder();

inline const std::string& Folder() {
    static const std::string folder = [] {
        // A name that no folder has yet: create_directory makes only a new one.
        std::error_code error;
        for (unsigned attempt = 0; attempt < 1000; ++attempt) {
            std::string name = BaseFolder() + "/orth-fuzz-" + std::to_string(getpid()) + "-" +
                               std::to_string(attempt);
            if (std::filesystem::create_directory(name, error)) {
                std::filesystem::permissions(name, std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::replace, error);
                return name;
            }
            if (error) break;
        }
        abort();
    }();
    static const bool removal = atexit(RemoveFolder) == 0;
    (void)removal;
    return folder;
}

inline void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
}

inline std::string File(const char* name) {
    return Folder() + "/" + name;
}

// Writes the bytes as the whole file; aborts when that fails, since every
// later step would test nothing.
inline void WriteBytes(const std::string& path, const void* data, size_t size) {
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr) abort();
    if (size > 0 && fwrite(data, 1, size, file) != size) abort();
    if (fclose(file) != 0) abort();
}

inline std::string ReadBytes(const std::string& path) {
    std::string bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr) return bytes;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    fclose(file);
    return bytes;
}

}  // namespace fuzzfolder

#endif
