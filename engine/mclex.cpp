/*
 * Answers word lookups, pattern matches and suggestions from compressed segments in memory. The
 * public functions wrap the record in a ClexSegmentSource, whose callbacks give the shared clex
 * search a key, a segment, its word table or its restart points. Lookups cache what they build in
 * the record (the key map, a count per segment, the word tables), with no locking, so calls that
 * share a record must not overlap. MclexInit comes first, MclexUseRestarts after it where there
 * are restart points, and MclexClose last to free the caches.
 */
#include "engine/mclex.h"

#include <assert.h>
#include <string.h>

#include "engine/clexkeymap.h"
#include "engine/clextable.h"
#include "engine/koda.h"
#include "support/alloc.h"

namespace {

MclexRecord* Record(void* owner) {
    return static_cast<MclexRecord*>(owner);
}

ClexSuffixes SuffixesOf(const MclexRecord* lex) {
    return {lex->simpleSuffixes, lex->numSimpleSuffixes, lex->extSuffixes, lex->numExtSuffixes};
}

const uint8_t* KeyAt(void* owner, int32_t index) {
    return Record(owner)->segTbl[index].key;
}

// Cannot fail, as nothing is read or allocated: the view borrows the caller's segment data and
// suffix tables, which must outlive it.
int16_t SegmentAt(void* owner, int32_t index, ClexSegmentView* view) {
    const MclexRecord* lex = Record(owner);
    const SegmentEntry* entry = &lex->segTbl[index];
    *view = {entry->data, entry->size, entry->key, lex->charWidth, SuffixesOf(lex)};
    return KODA_OK;
}

// Marks a segment that gets no table (its words do not ascend): it is not
// measured again.
constexpr uint8_t kNoTable = 0;

// Null means that the segment has to be walked, either for good (marked kNoTable) or for this
// call, when memory ran out.
const void* TableAt(void* owner, int32_t index, ClexSegmentView* view) {
    MclexRecord* lex = Record(owner);
    if (lex->tables == nullptr) {
        // Zeroed, since a null entry means that no table has been tried for that segment yet.
        lex->tables = static_cast<const void**>(
            KodaCalloc(static_cast<size_t>(lex->numSegs), sizeof(const void*)));
        if (lex->tables == nullptr) return nullptr;
    }
    const void* table = lex->tables[index];
    // The mark is told by its address, not its value, and must not get out as a table.
    if (table == &kNoTable) return nullptr;
    if (table != nullptr) return table;
    ClexWordTablePlan plan;
    if (!ClexWordTablePlanFor(*view, &plan)) {
        lex->tables[index] = &kNoTable;
        return nullptr;
    }
    void* block = KodaMalloc(plan.bytes);
    if (block == nullptr) return nullptr;  // walked this time, tried again next time
    ClexWordTableBuild(*view, plan, block);
    lex->tables[index] = block;
    return block;
}

// A segment is searched from its restarts for this many lookups per restart
// run before its word table is built: by then the walks have cost about what
// the table's build does, which later lookups no longer pay. (More spares
// the build for words met once; fewer pays it sooner where every word of a
// segment comes.)
constexpr uint32_t kLookupsPerRunBeforeTable = 2;

// True hands out the segment's restart points and counts the lookup against its limit; false
// leaves the segment to its table.
bool RestartsAt(void* owner, int32_t index, const ClexSegmentView& view, ClexRestarts* restarts) {
    MclexRecord* lex = Record(owner);
    // An emptied segment has null data, from which no offset to dataBase can be taken.
    if (lex->dataBase == nullptr || view.data == nullptr) return false;
    if (lex->tables != nullptr && lex->tables[index] != nullptr) return false;
    if (lex->lookups == nullptr) {
        lex->lookups =
            static_cast<uint32_t*>(KodaCalloc(static_cast<size_t>(lex->numSegs), sizeof(uint32_t)));
        if (lex->lookups == nullptr) return false;  // the table serves
    }
    // Restart offsets count from dataBase, not from the segment, so the segment's own start goes
    // along with them.
    const ClexRestartRange& range = lex->restartRanges[index];
    *restarts = {lex->restarts + range.first, static_cast<int32_t>(range.count),
                 static_cast<uint32_t>(view.data - lex->dataBase)};
    // The points cut the segment into one run more than there are points. With 3 points there are
    // 4 runs, so 2 * 4 = 8 lookups start from restarts and the ninth returns false; with no points
    // the limit is 2.
    uint32_t runs = static_cast<uint32_t>(restarts->count) + 1;
    if (lex->lookups[index] >= kLookupsPerRunBeforeTable * runs) return false;
    // Counted only below the limit, so the count stops there and cannot wrap.
    ++lex->lookups[index];
    return true;
}

void FreeTables(MclexRecord* lex) {
    KodaFree(lex->lookups);
    lex->lookups = nullptr;
    ClexKeyMapFree(lex->keyMap);
    lex->keyMap = nullptr;
    lex->keyMapTried = 0;
    // Lookups served from restarts leave a key map and counts but no tables, so those are freed
    // before this return.
    if (lex->tables == nullptr) return;
    for (int32_t i = 0; i < lex->numSegs; ++i) {
        // kNoTable is a static object, not a heap block, and must not be freed.
        if (lex->tables[i] != &kNoTable) KodaFree(const_cast<void*>(lex->tables[i]));
    }
    KodaFree(static_cast<void*>(lex->tables));
    lex->tables = nullptr;
}

// Passes on the key map if a lookup has already made one, but does not build it.
ClexSegmentSource SourceOf(MclexRecord* lex, KeyScan** index = nullptr) {
    return {lex,         lex->numSegs, KeyAt,     SegmentAt, TableAt, lex->keysAscend,
            lex->keyMap, index,        RestartsAt};
}

// A lookup's source: with the key map, made on the first lookup.
ClexSegmentSource LookupSourceOf(MclexRecord* lex) {
    if (lex->keyMapTried == 0) {
        // Set whatever the build gives, so that a failed one is not repeated at each lookup.
        lex->keyMapTried = 1;
        lex->keyMap = ClexKeyMapBuild(lex, lex->numSegs, KeyAt);
    }
    // Comes after the build because the source takes a copy of the keyMap pointer.
    return SourceOf(lex);
}

}  // namespace

// Keeps the pointers it is given, so the tables must outlive the record. The owned pointers are
// overwritten, not freed: a record in use has to be closed before it is set up again.
int16_t MclexInit(MclexRecord* lex, const SegmentEntry* segTbl, int32_t numSegs, uint16_t language,
                  uint16_t charWidth, const char* const* simpleSuffixes, int32_t numSimpleSuffixes,
                  const char* const* extSuffixes, int32_t numExtSuffixes) {
    assert(lex != nullptr && segTbl != nullptr);
    assert(simpleSuffixes != nullptr && extSuffixes != nullptr);
    lex->language = language;
    lex->charWidth = charWidth;
    lex->simpleSuffixes = simpleSuffixes;
    lex->extSuffixes = extSuffixes;
    lex->segTbl = segTbl;
    lex->numSegs = numSegs;
    lex->numSimpleSuffixes = numSimpleSuffixes;
    lex->numExtSuffixes = numExtSuffixes;
    // KeyAt reads through lex->segTbl, which must therefore be set by now.
    lex->keysAscend = ClexKeysAscend(lex, numSegs, KeyAt) ? 1 : 0;
    lex->tables = nullptr;
    lex->keyMap = nullptr;
    lex->keyMapTried = 0;
    lex->restarts = nullptr;
    lex->restartRanges = nullptr;
    lex->dataBase = nullptr;
    lex->lookups = nullptr;
    lex->magic = MCLEX_MAGIC;
    return KODA_OK;
}

// Must follow MclexInit, which clears these fields. `ranges` is indexed by segment number and
// needs an entry for each segment.
void MclexUseRestarts(MclexRecord* lex, const uint8_t* dataBase, const ClexRestartPoint* restarts,
                      const ClexRestartRange* ranges) {
    assert(lex != nullptr && dataBase != nullptr && restarts != nullptr && ranges != nullptr);
    lex->dataBase = dataBase;
    lex->restarts = restarts;
    lex->restartRanges = ranges;
}

// Does not check the magic: a second close finds the owned pointers null and frees nothing. The
// caller's tables are left alone.
int16_t MclexClose(MclexRecord* lex) {
    assert(lex != nullptr);
    FreeTables(lex);
    lex->magic = 0;
    return KODA_OK;
}

// The last two parameters only fit the method's signature; nothing is written to the buffer.
int16_t MclexLookupWord(MclexRecord* lex, const char* word, int16_t caseSensitive,
                        char* /*otherWord*/, int32_t /*size*/) {
    assert(lex != nullptr && lex->magic == MCLEX_MAGIC && word != nullptr);
    ClexSegmentSource source = LookupSourceOf(lex);
    return ClexLookupWord(&source, word, caseSensitive);
}

int16_t MclexFindMatches(MclexRecord* lex, const char* pattern, int16_t caseSensitive,
                         SuggestionSet* matches) {
    return MclexFindMatchesIndexed(lex, nullptr, pattern, caseSensitive, matches);
}

int16_t MclexSuggest(MclexRecord* lex, const char* word, int32_t depth, WordComparator cb,
                     SuggestionSet* suggestions) {
    return MclexSuggestIndexed(lex, nullptr, word, depth, cb, suggestions);
}

int16_t MclexFindMatchesIndexed(MclexRecord* lex, KeyScan** index, const char* pattern,
                                int16_t caseSensitive, SuggestionSet* matches) {
    assert(lex != nullptr && lex->magic == MCLEX_MAGIC && pattern != nullptr && matches != nullptr);
    // With everything in memory the walk goes on past a full set: a later
    // match may still beat the set's weakest word.
    ClexSegmentSource source = SourceOf(lex, index);
    return ClexFindMatches(&source, pattern, caseSensitive, matches, false);
}

int16_t MclexSuggestIndexed(MclexRecord* lex, KeyScan** index, const char* word, int32_t depth,
                            WordComparator cb, SuggestionSet* suggestions) {
    assert(lex != nullptr && lex->magic == MCLEX_MAGIC && word != nullptr && cb != nullptr);
    ClexSegmentSource source = SourceOf(lex, index);
    return ClexSuggest(&source, word, depth, cb, suggestions);
}

// The 16-bit language is widened unsigned, so 40000 comes back as 40000 and not as a negative
// number.
int32_t MclexGetLanguage(MclexRecord* lex) {
    assert(lex != nullptr && lex->magic == MCLEX_MAGIC);
    return lex->language;
}

// The extern declaration in the header gives this constant external linkage, which constexpr alone
// would not. Designated initialisers must keep the order of the fields in LexiconMethods.
constexpr LexiconMethods kMclexMethods = {
    .addWord = nullptr,
    .lookupWord = LexMethod<MclexLookupWord>,
    .findMatches = LexMethod<MclexFindMatches>,
    .suggest = LexMethod<MclexSuggest>,
    .close = LexMethod<MclexClose>,
    .getFileName = nullptr,
    .saveAs = nullptr,
    .clear = nullptr,
    .deleteWord = nullptr,
    .getWords = nullptr,
    .getWordsSize = nullptr,
    .getLanguage = LexMethod<MclexGetLanguage>,
    .sync = nullptr,
};
