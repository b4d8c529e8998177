// Fuzz target: the fuzzed bytes as a compressed lexicon file, opened by the
// file-based reader (without and with a budget) and by the memory-file
// reader, and queried every way (fuzz/clex_exercise.h).
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "fuzz/clex_exercise.h"
#include "support/log.h"

namespace {

std::string filePath;

void RemoveFile() {
    unlink(filePath.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    const char* tmp = getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/orth-fclex-fuzz-XXXXXX";
    int fd = mkstemp(pattern.data());
    if (fd < 0) abort();
    close(fd);
    filePath = pattern;
    atexit(RemoveFile);
    // Every message of the readers is formatted, though it goes nowhere.
    LogSetFile("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = fopen(filePath.c_str(), "wb");
    if (file == nullptr) abort();
    if (size > 0 && fwrite(data, 1, size, file) != size) abort();
    fclose(file);
    // Engine memory left behind by an open or a query is a finding too.
    if (!clexfuzz::ExerciseClexFile(filePath.c_str())) abort();
    return 0;
}
