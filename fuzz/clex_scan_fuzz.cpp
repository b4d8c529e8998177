// Fuzz target: the segment scan on its own, in memory. The first bytes pick
// the code unit width, the suffix tables and the segment key; the rest is the
// segment's data (fuzz/clex_exercise.h).
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include "fuzz/clex_exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!clexfuzz::ExerciseSegmentInput(data, size)) abort();
    return 0;
}
