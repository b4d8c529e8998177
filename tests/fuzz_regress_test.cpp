// Replays, through the fuzz targets' own routines, the inputs that once made
// a fuzz target fail (tests/data/fuzz/fclex/ for whole files, scan/ for
// segment inputs) and the targets' seed corpus.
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

TEST(FuzzRegress, CompressedLexiconFilesOpenAndAnswerCleanly) {
    std::vector<std::string> files = FilesIn(kSource / "tests/data/fuzz/fclex");
    std::vector<std::string> seeds = FilesIn(kSource / "fuzz/corpus/fclex_fuzz");
    files.insert(files.end(), seeds.begin(), seeds.end());
    ASSERT_FALSE(seeds.empty()) << "the seed corpus is missing";
    for (const std::string& file : files) {
        EXPECT_TRUE(clexfuzz::ExerciseClexFile(file.c_str())) << file << " leaked memory";
    }
}

TEST(FuzzRegress, SegmentInputsScanCleanly) {
    std::vector<std::string> files = FilesIn(kSource / "tests/data/fuzz/scan");
    std::vector<std::string> seeds = FilesIn(kSource / "fuzz/corpus/clex_scan_fuzz");
    files.insert(files.end(), seeds.begin(), seeds.end());
    for (const std::string& file : files) {
        std::string bytes = orthtest::ReadFile(file);
        EXPECT_TRUE(clexfuzz::ExerciseSegmentInput(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                   bytes.size()))
            << file;
    }
}

}  // namespace
