// The command's unique temporary files and folders, made by the engine's
// portability layer.
#include "host.h"

#include <cstring>

#include "orth_internal.h"

namespace orthtool {
namespace {

// Room for the unique ending and the reason of a failure.
constexpr size_t kEndingRoom = 64;
constexpr int32_t kReasonSize = 256;

using Maker = int16_t (*)(const char*, char*, int32_t, char*, int32_t);

std::string MakeUnique(Maker make, const std::string& prefix) {
    std::string name(prefix.size() + kEndingRoom, '\0');
    char reason[kReasonSize] = "";
    if (make(prefix.c_str(), name.data(), static_cast<int32_t>(name.size()), reason,
             sizeof reason) != 0) {
        return "";
    }
    name.resize(std::strlen(name.c_str()));
    return name;
}

}  // namespace

std::string HostCreateUniqueFile(const std::filesystem::path& folder, const std::string& stem) {
    return MakeUnique(OrthCreateUniqueFile, (folder / stem).string());
}

std::string HostCreateUniqueFolder(const std::string& stem) {
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) return "";
    return MakeUnique(OrthCreateUniqueFolder, (temp / stem).string());
}

}  // namespace orthtool
