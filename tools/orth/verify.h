// orth verify, and the read-back of what orth compress wrote: a lexicon
// file checked as far as the engine can read it. A compressed lexicon is
// read wholly and every segment decoded: its words must be ascending, all
// begin with the segment's key, and decode without running off the data.
#ifndef ORTH_TOOLS_VERIFY_H
#define ORTH_TOOLS_VERIFY_H

#include <cstdint>
#include <string>
#include <vector>

#include "engine/mclex.h"

namespace orthtool {

struct SegmentCheck {
    std::string problem;  // empty when the segment is sound
    int64_t words;        // the words decoded before any problem
};
// Checks one segment of a compressed lexicon; `index` counts the segments
// from 0 in index order.
SegmentCheck CheckSegment(const MclexRecord& lexicon, int32_t index);
// "segment 12 ('wal')", the way messages name a segment.
std::string SegmentName(const MclexRecord& lexicon, int32_t index);

struct Verdict {
    bool compressed = false;
    int64_t words = 0;     // entries of a text lexicon, words of a compressed one
    int32_t segments = 0;  // of a compressed lexicon
    std::vector<std::string> problems;  // one line each, naming the segment
};

// Opens the lexicon in a session of its own and checks all of it. Throws
// ToolError when the file cannot be opened at all (the message says why).
Verdict VerifyLexicon(const std::string& path);

}  // namespace orthtool

#endif
