// Writes the seed corpus of the fuzz targets: small valid compressed lexicon
// files for fclex_fuzz (assembled section by section, and one written by the
// lexicon compressor) and segment inputs for clex_scan_fuzz.
//   make_clex_seeds DIR    writes DIR/fclex_fuzz/* and DIR/clex_scan_fuzz/*
#include <stdio.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/lexsq.h"
#include "tests/fclex_fixture.h"

namespace {

using namespace orthtest;

// Replaces the whole file, so a second run refreshes the seeds instead of adding to them. The
// parent folder must already exist, because opening a stream creates none.
void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The length comes from the string's size, since seed bytes include zeros that would cut a C
    // string short.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Segments encoded against this list need the same list, in the same order, in their file's suffix
// section; a change here reaches both.
const std::vector<std::string> kSimple = {"s", "ed", "ing", "ly", "ness"};

// Pairs each file name with the file's complete bytes, built in memory; main does the writing.
std::vector<std::pair<std::string, std::string>> LexiconSeeds() {
    const std::vector<ClexSegment> wal = {
        {"wal", EncodeSegment({"walk", "walked", "walking", "walks"}, {"s", "ed", "ing"})}};
    // Unlike the single "wal" group, this covers several beginnings, words of one and two letters,
    // and a pair that differs only in case.
    const std::vector<ClexSegment> mixed =
        SegmentsOf({"a", "ab", "wa", "wal", "walk", "walks", "Hello", "hello", "help", "the",
                    "then", "there", "zebra"},
                   kSimple);
    // Spelled out byte by byte, where the other segments come from the fixture's encoders.
    std::string extended = Bytes({0, 'k', 1, 0, 1, 1, 1, 0, 2});
    const std::vector<ClexSegment> ext = {{"wal", extended}};
    std::string sections = Section(kClexSuffixes, SuffixBody({"s"}, {}));
    // The last two entries are joined by hand from the magic and single sections, which lets them
    // vary the section order and slip in extra sections, one with an empty body.
    return {
        {"wal-example.clx", ClexFileOf(wal, {"s", "ed", "ing"})},
        {"mixed.clx", ClexFileOf(mixed, kSimple, {}, 0x656E)},
        {"extended.clx", ClexFileOf(ext, {"s"}, {"ness", "ers"})},
        {"index-first.clx", kClexMagic + Section(kClexIndex, IndexBody(mixed)) +
                                Section(kClexSuffixes, SuffixBody(kSimple, {})) +
                                Section(kClexData, DataBody(mixed))},
        {"unknown-sections.clx", kClexMagic + Section(6, "six") + sections +
                                     Section(kClexData, DataBody(wal)) + Section(0, "") +
                                     Section(kClexIndex, IndexBody(wal))},
    };
}

// A file from the compressor, the way real lexicons are made.
std::string CompressedByTheWriter(const std::filesystem::path& scratch) {
    std::filesystem::create_directories(scratch);
    std::string suffixFile = (scratch / "suffixes.txt").string();
    std::string wordFile = (scratch / "words.txt").string();
    std::string lexFile = (scratch / "words.clx").string();
    Write(suffixFile, "s\r\ned\r\ning\r\nly\r\n#extended\r\nness\r\n");
    Write(wordFile,
          "a\r\nan\r\nand\r\nbake\r\nbaked\r\nbaking\r\nbakes\r\nquick\r\nquickly\r\n"
          "the\r\nthen\r\nthere\r\nwalk\r\nwalked\r\nwalking\r\nwalks\r\nzebra\r\n");
    LexSqContext context = {};
    int32_t errLine = 0;
    // The calls must run in this order, and the first failure skips the rest. The empty string
    // returned then tells main to write no compressor seed, while the other seeds are still made.
    if (LexSq_Init(&context, lexFile.c_str(), suffixFile.c_str(), 0x656E, &errLine) != 0 ||
        LexSqFile(&context, wordFile.c_str(), &errLine) != 0 || LexSq_End(&context) != 0) {
        fprintf(stderr, "make_clex_seeds: the compressor failed; its seed is left out\n");
        return "";
    }
    // Read only after LexSq_End has succeeded, when the compressor is done with the file.
    std::ifstream in(lexFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::pair<std::string, std::string>> ScanSeeds() {
    // width, simple count, extended count, key, data
    const std::string wal = Bytes({0x00, 0x6B, 0x00, 0x01, 0x03, 0x01, 0x04, 0x01, 0x02});
    // In "long-word" the 3 letters of the key and 77 more make 80, exactly KODA_MAX_WORD.
    return {
        {"wal-example", Bytes({8, 3, 0}) + "wal" + wal},
        {"extended", Bytes({0, 1, 4}) + "wal" + Bytes({0, 'k', 1, 3, 1, 1, 0, 0})},
        {"two-byte", Bytes({1, 2, 1}) + "wal" + Bytes({0, 0, 'k', 0, 0, 1, 0, 3, 1, 0, 1, 0, 0})},
        {"long-word", Bytes({0, 0, 0}) + "abc" + Bytes({0}) + std::string(77, 'x') + Bytes({0})},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: make_clex_seeds DIR\n");
        return 2;
    }
    std::filesystem::path dir = argv[1];
    // Both folders come first because Write relies on them.
    std::filesystem::create_directories(dir / "fclex_fuzz");
    std::filesystem::create_directories(dir / "clex_scan_fuzz");
    for (const auto& [name, bytes] : LexiconSeeds()) Write(dir / "fclex_fuzz" / name, bytes);
    std::filesystem::path scratch = std::filesystem::temp_directory_path() / "orth-clex-seeds";
    std::string written = CompressedByTheWriter(scratch);
    if (!written.empty()) Write(dir / "fclex_fuzz" / "compressor.clx", written);
    // The compressor's output is already held in memory and copied to its seed, so the scratch
    // files can go.
    std::filesystem::remove_all(scratch);
    for (const auto& [name, bytes] : ScanSeeds()) Write(dir / "clex_scan_fuzz" / name, bytes);
    return 0;
}
