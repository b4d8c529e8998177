// orth verify, and the read-back of what orth compress wrote: a lexicon
// file checked as far as the engine can read it. A compressed lexicon is
// read wholly; the engine checks every segment as it reads it (its words
// ascending, under its key, every entry whole with its lengths and suffix
// codes in range) and names each damaged one, which then holds nothing.
#ifndef ORTH_TOOLS_VERIFY_H
#define ORTH_TOOLS_VERIFY_H

#include <cstdint>
#include <string>
#include <vector>

#include "orth_internal.h"

namespace orthtool {

struct Verdict {
    bool compressed = false;
    int64_t words = 0;     // entries of a text lexicon, words of a compressed one
    int32_t segments = 0;  // of a compressed lexicon
    // One line each, naming the segment: "damaged segment 12 ('wal'): words
    // out of order (entry 3)".
    std::vector<std::string> problems;
};

// Opens the lexicon in a session of its own and checks all of it. Throws
// ToolError when the file cannot be opened at all (the message says why).
Verdict VerifyLexicon(const std::string& path);

// The damaged segments that the engine named while it opened `path`, in
// its words without the file name.
std::vector<std::string> DamageReports(const std::vector<std::string>& messages,
                                       const std::string& path);

}  // namespace orthtool

#endif
