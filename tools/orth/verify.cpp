/*
 * Counts the words of a lexicon file and gathers what is wrong with it. VerifyLexicon opens the
 * file in its own session, and the messages of that open are the source of the damage reports.
 * Without a segment table the file is counted as a text listing; with one, each segment's key is
 * compared with the one before and its words are added up.
 */
#include "verify.h"

#include <cstring>

#include "orth_internal.h"
#include "session.h"

namespace orthtool {
namespace {

int16_t CountWord(const char*, const char*, void* context) {
    ++*static_cast<int64_t*>(context);
    return 1;
}

// The words of one segment: a short-word entry is its key; a damaged
// segment, emptied by the open, holds none.
int64_t WordsOf(const OrthSegmentTable& lexicon, int32_t index) {
    const SegmentEntry& segment = lexicon.segments[index];
    if (ClexIsShortWordKey(segment.key)) return 1;
    if (segment.data == nullptr) return 0;
    int64_t words = 0;
    ClexScanSegment(segment.data, segment.size, segment.key, lexicon.charWidth, &lexicon.suffixes,
                    "", CountWord, &words);
    return words;
}

int64_t TextEntries(int16_t session, int16_t lexId) {
    int32_t size = OrthGetWordsSize(session, lexId);
    if (size <= 0) return 0;
    std::string listing(static_cast<size_t>(size), '\0');
    if (OrthGetWords(session, lexId, listing.data(), size) < 0) return 0;
    int64_t entries = 0;
    // The entries end in a zero byte each, and an empty one or the end of the buffer stops the
    // count: "ab\0cd\0\0" gives 2.
    for (size_t pos = 0; pos < listing.size() && listing[pos] != '\0';) {
        pos += std::strlen(listing.c_str() + pos) + 1;
        ++entries;
    }
    return entries;
}

}  // namespace

std::vector<std::string> DamageReports(const std::vector<std::string>& messages,
                                       const std::string& path) {
    const std::string marker = path + ": damaged segment ";
    std::vector<std::string> reports;
    for (const std::string& line : messages) {
        // Only a message that begins with the marker counts. The cut drops the path and the ": "
        // after it, so "a.clx: damaged segment 12" becomes "damaged segment 12".
        if (line.rfind(marker, 0) == 0) reports.push_back(line.substr(path.size() + 2));
    }
    return reports;
}

Verdict VerifyLexicon(const std::string& path) {
    EngineSession session;
    std::vector<std::string> messages;
    // A compressed file opens wholly into memory, so every segment is read
    // and checked.
    int16_t lexId = OpenLexiconFile(session.id(), path, -1, &messages);
    OrthSegmentTable lexicon;
    Verdict verdict;
    // A failure here is taken to mean a text lexicon, so the verdict keeps compressed false, no
    // segments and no problems.
    if (OrthGetSegmentTable(session.id(), lexId, &lexicon) != KODA_OK) {
        verdict.words = TextEntries(session.id(), lexId);
        return verdict;
    }
    verdict.compressed = true;
    verdict.segments = lexicon.count;
    verdict.problems = DamageReports(messages, path);
    for (int32_t i = 0; i < lexicon.count; ++i) {
        // Lookups find a segment by binary search: the keys must ascend.
        if (i > 0 && ClexCompareKeys(lexicon.segments[i - 1].key, lexicon.segments[i].key) >= 0) {
            char key[4];
            ClexKeyText(lexicon.segments[i].key, key);
            verdict.problems.push_back("segment " + std::to_string(i) + " ('" + key +
                                       "'): its key is out of order in the index");
        }
        verdict.words += WordsOf(lexicon, i);
    }
    return verdict;
}

}  // namespace orthtool
