// Replays, through the fuzz targets' own routines, the targets' kept corpus
// (fuzz/corpus/<target>/) and the inputs that once made a target fail
// (tests/data/fuzz/<target>/, when there are any). A replay that finds
// nothing to replay fails: a moved or emptied corpus must not pass unseen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/clex_exercise.h"
#include "testutil.h"

namespace {

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    }
    return files;
}

const std::filesystem::path kSource = ORTH_SOURCE_DIR;

// Every input kept for a fuzz target.
std::vector<std::string> InputsOf(const std::string& target) {
    std::vector<std::string> files = FilesIn(kSource / "fuzz/corpus" / target);
    std::vector<std::string> fixed = FilesIn(kSource / "tests/data/fuzz" / target);
    files.insert(files.end(), fixed.begin(), fixed.end());
    return files;
}

TEST(FuzzRegress, CompressedLexiconFilesOpenAndAnswerCleanly) {
    std::vector<std::string> files = InputsOf("fclex_fuzz");
    ASSERT_FALSE(files.empty()) << "nothing to replay for fclex_fuzz";
    for (const std::string& file : files) {
        EXPECT_TRUE(clexfuzz::ExerciseClexFile(file.c_str())) << file << " leaked memory";
    }
}

TEST(FuzzRegress, SegmentInputsScanCleanly) {
    std::vector<std::string> files = InputsOf("clex_scan_fuzz");
    ASSERT_FALSE(files.empty()) << "nothing to replay for clex_scan_fuzz";
    for (const std::string& file : files) {
        std::string bytes = orthtest::ReadFile(file);
        EXPECT_TRUE(clexfuzz::ExerciseSegmentInput(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                   bytes.size()))
            << file;
    }
}

}  // namespace
