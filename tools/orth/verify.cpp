#include "tools/orth/verify.h"

#include <cstring>

#include "engine/api.h"
#include "engine/clex.h"
#include "tools/orth/session.h"

namespace orthtool {
namespace {

struct SegmentWalk {
    const uint8_t* key;
    std::string previous;
    int64_t words = 0;
    std::string problem;
};

int16_t CheckDecodedWord(const char*, const char* word, void* context) {
    auto* walk = static_cast<SegmentWalk*>(context);
    if (std::memcmp(word, walk->key, 3) != 0) {
        walk->problem = "the word '" + std::string(word) + "' does not begin with the key";
        return -1;
    }
    if (walk->words > 0 && std::strcmp(walk->previous.c_str(), word) > 0) {
        walk->problem = "the word '" + std::string(word) + "' is out of order";
        return -1;
    }
    walk->previous = word;
    ++walk->words;
    return 1;
}

}  // namespace

std::string SegmentName(const MclexRecord& lexicon, int32_t index) {
    char key[4];
    ClexKeyText(lexicon.segTbl[index].key, key);
    return "segment " + std::to_string(index) + " ('" + FromEngine(key, Encoding::kUtf8) + "')";
}

SegmentCheck CheckSegment(const MclexRecord& lexicon, int32_t index) {
    const SegmentEntry& segment = lexicon.segTbl[index];
    if (index > 0 && ClexCompareKeys(lexicon.segTbl[index - 1].key, segment.key) >= 0) {
        return {"its key is out of order in the index", 0};
    }
    if (ClexIsShortWordKey(segment.key)) return {"", 1};
    if (segment.data == nullptr || segment.size == 0) return {"it holds no data", 0};
    SegmentWalk walk{segment.key, "", 0, ""};
    ClexSuffixes suffixes{lexicon.simpleSuffixes, lexicon.numSimpleSuffixes, lexicon.extSuffixes,
                          lexicon.numExtSuffixes};
    MclexScanSegment(segment.data, segment.size, segment.key, lexicon.charWidth, &suffixes, "",
                     CheckDecodedWord, &walk);
    return {walk.problem, walk.words};
}

Verdict VerifyLexicon(const std::string& path) {
    EngineSession session;
    // A compressed file opens wholly into memory, so every segment is read.
    int16_t lexId = OpenLexiconFile(session.id(), path, -1);
    LexiconRecord* record = SessionLexicon(session.id(), lexId);
    Verdict verdict;
    if (record->kind != LEX_KIND_MFCLEX) {
        std::string listing;
        int32_t size = LexGetWordsSize(record);
        if (size > 0) {
            listing.assign(static_cast<size_t>(size), '\0');
            LexGetWords(record, listing.data(), size);
        }
        for (size_t pos = 0; pos < listing.size() && listing[pos] != '\0';) {
            pos += std::strlen(listing.c_str() + pos) + 1;
            ++verdict.words;
        }
        return verdict;
    }
    const MclexRecord& lexicon = record->u.mfc.mclex;
    verdict.compressed = true;
    verdict.segments = lexicon.numSegs;
    for (int32_t i = 0; i < lexicon.numSegs; ++i) {
        SegmentCheck check = CheckSegment(lexicon, i);
        if (!check.problem.empty()) {
            verdict.problems.push_back(SegmentName(lexicon, i) + " is damaged: " + check.problem);
        }
        verdict.words += check.words;
    }
    return verdict;
}

}  // namespace orthtool
