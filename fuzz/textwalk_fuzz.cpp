// Fuzz target: word extraction and the text walk over arbitrary text (HTML
// entities and tags included) under a random option word. The walk must end,
// move forward, keep its cursor inside the text and every word and
// replacement inside its buffer; the extraction routines must answer an
// offset inside the text or -3 from any cursor, and a joined word must lie
// inside the text.
//
// Input: four bytes of option word (little-endian), then the text.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "engine/api.h"
#include "engine/extract.h"
#include "fuzz/fuzz_lexicon.h"
#include "support/alloc.h"
#include "support/log.h"

namespace {

constexpr size_t kOptionBytes = 4;

LexiconRecord** lexicons = nullptr;

bool Bounded(const char* buffer) {
    return strnlen(buffer, KODA_WORD_BUFFER) <= KODA_MAX_WORD;
}

// The walk as the command drives it: check from the cursor to the next
// finding, then go on after the word found.
void Walk(const std::string& text, uint32_t options) {
    const char* base = text.c_str();
    int32_t length = static_cast<int32_t>(text.size());
    char word[KODA_WORD_BUFFER];
    char replacement[KODA_WORD_BUFFER];
    int32_t cursor = 0;
    // Every finding moves the cursor on by at least one character.
    for (int32_t steps = 0; steps <= length + 1; ++steps) {
        word[0] = replacement[0] = '\0';
        int16_t result = CheckText(base, lexicons, options, &cursor, word, KODA_WORD_BUFFER,
                                   replacement, KODA_WORD_BUFFER);
        if (!Bounded(word) || !Bounded(replacement)) abort();
        if (result == KODA_CHECK_NO_ERROR) return;
        if (result < 0 || cursor < 0 || cursor > length) abort();
        int32_t next = NextWord(base, cursor, options);
        if (next < 0) return;
        if (next > length) abort();
        cursor = next > cursor ? next : cursor + 1;
        if (cursor > length) return;
    }
    abort();  // the walk did not end
}

void Extract(const std::string& text, uint32_t options, int32_t cursor) {
    const char* base = text.c_str();
    int32_t length = static_cast<int32_t>(text.size());
    char word[KODA_WORD_BUFFER];
    int32_t start = FindWordStart(base, cursor, options);
    if (start != KODA_ERR_BAD_ARGUMENT && (start < 0 || start > length)) abort();
    int32_t at = ExtractWord(base, cursor, options, word, KODA_WORD_BUFFER);
    if (at != KODA_ERR_BAD_ARGUMENT && (at < 0 || at > length || !Bounded(word))) abort();
    int32_t next = NextWord(base, cursor, options);
    if (next != KODA_ERR_BAD_ARGUMENT && (next < 0 || next > length)) abort();
    PreviousWord(base, cursor, options, word, KODA_WORD_BUFFER);
    if (!Bounded(word)) abort();
    int32_t previous = PreviousWordOfLength(base, length, cursor, options, word, KODA_WORD_BUFFER);
    if (previous != KODA_ERR_BAD_ARGUMENT && (previous < 0 || previous > length || !Bounded(word)))
        abort();
    // A joined word lies wholly at or after the cursor, inside the text.
    int32_t joinedLength = -1;
    int32_t joined = JoinedWordOfLength(base, length, cursor, &joinedLength);
    if (joined == KODA_ERR_BAD_ARGUMENT
            ? joinedLength != 0
            : (joined < cursor || joinedLength < 1 || joined + joinedLength > length)) {
        abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    LogSetFile("/dev/null");
    int16_t session = KODA_OpenSession();
    if (session < 0) abort();
    fuzzlexicon::CreateMemoryLexicon(session);
    lexicons = SessionLexicons(SessionLookup(session));
    if (lexicons == nullptr) abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kOptionBytes) return 0;
    uint32_t options = fuzzlexicon::LoadOptions(data);
    // The text ends at its first NUL, as a C text does.
    std::string text(reinterpret_cast<const char*>(data + kOptionBytes), size - kOptionBytes);
    text = text.c_str();
    long live = KodaAllocLive();
    Walk(text, options);
    Walk(text, options | KODA_OPT_SINGLE_WORD);
    int32_t length = static_cast<int32_t>(text.size());
    for (int32_t cursor : {0, length / 3, length / 2, length - 1, length}) {
        if (cursor >= 0) Extract(text, options, cursor);
    }
    if (KodaAllocLive() != live) abort();
    return 0;
}
