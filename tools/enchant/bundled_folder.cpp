#include "bundled_folder.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "bundled_lexicons.h"

namespace orthenchant {
namespace {

// The folders of the bundled lexicons relative to the provider's folder, from
// the build: where `cmake --install` puts them, where it puts them under
// another prefix than the configured one, and where they are made in the
// build tree.
constexpr const char* kFoldersFromModule[] = {
    ORTH_ENCHANT_INSTALLED_LEXICONS,
    ORTH_ENCHANT_REBASED_LEXICONS,
    ORTH_ENCHANT_BUILD_LEXICONS,
};

std::filesystem::path ModuleFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&BundledFolder), &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    std::error_code error;
    std::filesystem::path file = std::filesystem::canonical(info.dli_fname, error);
    if (error) return {};
    return file.parent_path();
}

}  // namespace

std::string BundledFolder() {
    std::filesystem::path module = ModuleFolder();
    if (module.empty()) return "";
    for (const char* relative : kFoldersFromModule) {
        std::error_code error;
        std::filesystem::path folder = (module / relative).lexically_normal();
        if (std::filesystem::is_regular_file(orthtool::BundledEnglishLexicon(folder.string()),
                                             error)) {
            return folder.string();
        }
    }
    return "";
}

}  // namespace orthenchant
