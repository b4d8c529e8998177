// Fuzz target: KODA_CheckWord, KODA_Suggest and the exported ORTH_Suggest on
// arbitrary words, under a random option word and depth, against a small
// fixed set of lexicons (a memory text lexicon with every action, a text
// lexicon file and a compressed lexicon made at start-up). Every buffer is
// exactly as large as the call is told, so a write past it is a finding;
// every replacement and suggestion must be at most 80 characters, and the
// count ORTH_Suggest gives must be the number of words it wrote.
//
// Input: four bytes of option word (little-endian), a depth byte, a buffer
// size byte, then the word.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <string>

#include "engine/api.h"
#include "fuzz/fuzz_folder.h"
#include "fuzz/fuzz_lexicon.h"
#include "include/orth.h"
#include "support/alloc.h"
#include "support/log.h"

namespace {

constexpr size_t kHeaderBytes = 6;
constexpr int kMostSuggestions = 5;
// Five words of 80 characters with their NULs, and the closing empty word.
constexpr int32_t kFullSuggestionBuffer = kMostSuggestions * KODA_WORD_BUFFER + 1;
// The option bits a session takes; the language id is not a bit.
constexpr uint32_t kOptionBits = 0x007FFFFFu;

constexpr const char* kTextLexicon =
    "#LID 24941\r\n"
    "Paris\ti\r\n"
    "na\xefve\ti\r\n"
    "seperate\tAseparate\r\n"
    "alot\tca lot\r\n"
    "irregardless\te\r\n";

constexpr const char* kSuffixes = "s\r\ned\r\ning\r\nly\r\n";
constexpr const char* kCompressedWords =
    "a\r\nI\r\nan\r\nand\r\nbook\r\nbooks\r\nbooked\r\nbooking\r\ncheck\r\nchecked\r\n"
    "checking\r\nchecks\r\nquick\r\nquickly\r\nreceive\r\nreceived\r\nseparate\r\n"
    "spell\r\nspelled\r\nspelling\r\nspells\r\nwalk\r\nwalked\r\nwalking\r\nwalks\r\n"
    "word\r\nwords\r\n";

int16_t session = -1;

void Require(bool condition) {
    if (!condition) abort();
}

void MakeCompressedLexicon(const std::string& path) {
    std::string suffixes = fuzzfolder::File("suffixes.txt");
    std::string words = fuzzfolder::File("words.txt");
    fuzzfolder::WriteBytes(suffixes, kSuffixes, strlen(kSuffixes));
    fuzzfolder::WriteBytes(words, kCompressedWords, strlen(kCompressedWords));
    int32_t errLine = 0;
    Require(KODA_CompressLexInit(session, path.c_str(), suffixes.c_str(), KODA_DEFAULT_LANGUAGE,
                                 &errLine) == KODA_OK);
    Require(KODA_CompressLexFile(session, words.c_str(), &errLine) == KODA_OK);
    Require(KODA_CompressLexEnd(session) == KODA_OK);
}

void SetOptions(uint32_t options) {
    KODA_SetOption(session, kOptionBits, 0);
    if ((options & kOptionBits) != 0) KODA_SetOption(session, options & kOptionBits, 1);
}

// Walks a suggestion list written into `size` bytes: the number of words
// before the empty word; aborts when a word is longer than 80 characters
// or the list does not end inside the buffer.
int CountWords(const char* list, int32_t size) {
    int words = 0;
    int32_t pos = 0;
    for (;;) {
        Require(pos < size);
        size_t length = strnlen(list + pos, static_cast<size_t>(size - pos));
        Require(pos + static_cast<int32_t>(length) < size);
        if (length == 0) return words;
        Require(length <= KODA_MAX_WORD);
        ++words;
        pos += static_cast<int32_t>(length) + 1;
    }
}

void Check(const char* word, int16_t replacementSize) {
    auto replacement = std::make_unique<char[]>(static_cast<size_t>(replacementSize));
    int16_t result = KODA_CheckWord(session, word, replacement.get(), replacementSize);
    if (result < 0) return;
    Require(strnlen(replacement.get(), static_cast<size_t>(replacementSize)) <
            static_cast<size_t>(replacementSize));
    Require(strlen(replacement.get()) <= KODA_MAX_WORD);
}

void SuggestInto(const char* word, int16_t depth, int32_t size) {
    auto list = std::make_unique<char[]>(static_cast<size_t>(size));
    uint16_t scores[kMostSuggestions];
    int16_t result = KODA_Suggest(session, word, depth, list.get(), size, scores, kMostSuggestions);
    if (result == KODA_OK) Require(CountWords(list.get(), size) <= kMostSuggestions);

    int16_t count = -1;
    result = ORTH_Suggest(session, word, list.get(), size, depth, &count, scores);
    if (result != KODA_OK) return;
    Require(count >= 0 && count <= kMostSuggestions);
    Require(CountWords(list.get(), size) == count);
    for (int16_t i = 0; i < count; ++i) Require(scores[i] <= 100);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    LogSetFile("/dev/null");
    session = KODA_OpenSession();
    Require(session >= 0);
    fuzzlexicon::CreateMemoryLexicon(session);
    std::string text = fuzzfolder::File("user.lex");
    fuzzfolder::WriteBytes(text, kTextLexicon, strlen(kTextLexicon));
    Require(KODA_OpenLex(session, text.c_str(), 0) >= 0);
    std::string compressed = fuzzfolder::File("words.clx");
    MakeCompressedLexicon(compressed);
    Require(KODA_OpenLex(session, compressed.c_str(), 0) >= 0);
    // The file-based lexicon keeps every segment it loads, and its index a
    // summary of every segment that a find-matches walk decodes: a
    // suggestion at the greatest depth loads them all now, and the pattern
    // "???" walks them all, so that the memory the runs hold can be compared.
    char list[kFullSuggestionBuffer];
    Require(KODA_Suggest(session, "walks", 100, list, kFullSuggestionBuffer, nullptr,
                         kMostSuggestions) == KODA_OK);
    Require(KODA_Suggest(session, "???", 100, list, kFullSuggestionBuffer, nullptr,
                         kMostSuggestions) == KODA_OK);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeaderBytes) return 0;
    uint32_t options = fuzzlexicon::LoadOptions(data);
    auto depth = static_cast<int16_t>(data[4] % 101);
    // Mostly the full buffers; now and then a small one.
    uint8_t sizeByte = data[5];
    std::string word(reinterpret_cast<const char*>(data + kHeaderBytes), size - kHeaderBytes);
    word = word.c_str();

    SetOptions(options);
    long live = KodaAllocLive();
    Check(word.c_str(), KODA_WORD_BUFFER);
    Check(word.c_str(), static_cast<int16_t>(1 + sizeByte % KODA_WORD_BUFFER));
    SuggestInto(word.c_str(), depth, kFullSuggestionBuffer);
    if (sizeByte < 64) SuggestInto(word.c_str(), depth, 1 + sizeByte * 6);
    Require(KodaAllocLive() == live);
    return 0;
}
