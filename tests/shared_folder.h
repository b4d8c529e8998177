// A folder that every user may write, as /tmp is (sticky, mode 01777), and
// what another user plants there. Only the superuser can give a link or a
// file to another user, so the tests made of this run as root and skip
// otherwise; the other user is a made-up id that no account needs to have.
#ifndef ORTH_TESTS_SHARED_FOLDER_H
#define ORTH_TESTS_SHARED_FOLDER_H

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace orthtest {

constexpr uid_t kOtherUser = 12345;

inline bool CanActAsAnotherUser() {
    return geteuid() == 0;
}

// Makes the folder `path` with `mode` (chmod, so that the umask takes
// nothing away), owned by `owner`.
inline void MakeFolder(const std::string& path, mode_t mode, uid_t owner = geteuid()) {
    std::filesystem::create_directories(path);
    if (chown(path.c_str(), owner, owner) != 0 || chmod(path.c_str(), mode) != 0) std::abort();
}

// A symbolic link `link` -> `target` that belongs to `owner`.
inline void PlantLink(const std::string& target, const std::string& link, uid_t owner) {
    std::filesystem::create_symlink(target, link);
    if (lchown(link.c_str(), owner, owner) != 0) std::abort();
}

inline uid_t OwnerOf(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? info.st_uid : static_cast<uid_t>(-1);
}

}  // namespace orthtest

#endif
