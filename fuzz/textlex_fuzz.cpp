// Fuzz target: the fuzzed bytes as a text lexicon file. It is opened, every
// entry is checked, one word is added (the file is rewritten), and the file
// is opened again: the reopened lexicon must hold exactly the entries that
// the lexicon held in memory after the add, and a refused add must change
// neither the entries nor the file. A file with a NUL byte is damage and
// never opens as a text lexicon: what follows the NUL would be lost.
//
// Input: a first line (up to the first LF) that gives the addition — the
// action character, the word, and after a TAB the replacement — and then
// the bytes of the lexicon file.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "engine/api.h"
#include "fuzz/fuzz_folder.h"
#include "support/alloc.h"
#include "support/log.h"

namespace {

// The entries as the lexicon lists them, NUL-separated; "" when the record
// is not a text lexicon.
std::string Entries(int16_t session, int16_t lexId) {
    LexiconRecord* record = SessionLexicon(session, lexId);
    if (record == nullptr) abort();
    int32_t size = LexGetWordsSize(record);
    if (size <= 0) return "";
    std::string listing(static_cast<size_t>(size), '\0');
    if (LexGetWords(record, listing.data(), size) < 0) abort();
    return listing;
}

bool IsTextLexicon(int16_t session, int16_t lexId) {
    int32_t kind = SessionLexicon(session, lexId)->kind;
    return kind == LEX_KIND_DFTLEX || kind == LEX_KIND_DMTLEX;
}

// Checks the word of every entry; the replacement must stay in its buffer.
void CheckEveryEntry(int16_t session, const std::string& listing) {
    for (size_t pos = 0; pos < listing.size() && listing[pos] != '\0';) {
        std::string entry(listing.c_str() + pos);
        pos += entry.size() + 1;
        std::string word = entry.substr(0, entry.find('\t'));
        char replacement[KODA_WORD_BUFFER + 1];
        replacement[KODA_WORD_BUFFER] = 'x';
        int16_t result = KODA_CheckWord(session, word.c_str(), replacement, KODA_WORD_BUFFER);
        if (replacement[KODA_WORD_BUFFER] != 'x') abort();
        if (result >= 0 && strnlen(replacement, KODA_WORD_BUFFER) > KODA_MAX_WORD) abort();
    }
}

struct Addition {
    uint16_t action;
    std::string word;
    std::string other;
    bool hasOther;
};

Addition ParseAddition(const std::string& line) {
    Addition addition{KODA_ACTION_IGNORE, "", "", false};
    if (line.empty()) return addition;
    addition.action = static_cast<unsigned char>(line[0]);
    std::string rest = line.substr(1);
    size_t tab = rest.find('\t');
    addition.word = rest.substr(0, tab);
    if (tab != std::string::npos) {
        addition.other = rest.substr(tab + 1);
        addition.hasOther = true;
    }
    return addition;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    LogSetFile("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t lineEnd = input.find('\n');
    std::string header = lineEnd == std::string::npos ? "" : input.substr(0, lineEnd);
    std::string body = lineEnd == std::string::npos ? input : input.substr(lineEnd + 1);
    Addition addition = ParseAddition(header);

    // Every run starts without the files of the run before.
    std::error_code ignored;
    std::filesystem::remove_all(fuzzfolder::Folder(), ignored);
    std::filesystem::create_directories(fuzzfolder::Folder(), ignored);
    std::string path = fuzzfolder::File("user.lex");
    fuzzfolder::WriteBytes(path, body.data(), body.size());
    long live = KodaAllocLive();

    int16_t session = KODA_OpenSession();
    if (session < 0) abort();
    int16_t lexId = KODA_OpenLex(session, path.c_str(), 0);
    if (lexId < 0 || !IsTextLexicon(session, lexId)) {
        KODA_CloseSession(session);
        if (KodaAllocLive() != live) abort();
        return 0;
    }
    if (body.find('\0') != std::string::npos) abort();
    std::string before = Entries(session, lexId);
    CheckEveryEntry(session, before);

    int16_t added = KODA_AddToLex(session, lexId, addition.word.c_str(), addition.action,
                                  addition.hasOther ? addition.other.c_str() : nullptr);
    std::string after = Entries(session, lexId);
    // A refused word changes nothing in memory.
    if (added < 0 && after != before) abort();
    CheckEveryEntry(session, after);
    KODA_CloseSession(session);
    if (added < 0 && fuzzfolder::ReadBytes(path) != body) abort();

    session = KODA_OpenSession();
    if (session < 0) abort();
    lexId = KODA_OpenLex(session, path.c_str(), 0);
    // What was written must read back as it was held.
    if (lexId < 0 || !IsTextLexicon(session, lexId)) abort();
    if (Entries(session, lexId) != after) abort();
    KODA_CloseSession(session);
    if (KodaAllocLive() != live) abort();
    return 0;
}
