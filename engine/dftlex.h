// The disk-file text lexicon (kind 3) and the text lexicon file format.
//
// File format (8-bit text, lines end in CR LF):
//   "#LID 24941"            optional header: the language id (or a Windows
//                           locale id that the LCID table maps)
//   word TAB action other   an entry; other word may be empty
//   word                    an entry without TAB: action 'i'
// A file whose first line does not begin with '#' is an external lexicon: a
// plain word list, read and written as words alone. Later lines beginning
// with '#' are comments; empty lines are skipped.
#ifndef ORTH_ENGINE_DFTLEX_H
#define ORTH_ENGINE_DFTLEX_H

#include <stdint.h>
#include <type_traits>

#include "engine/dmtlex.h"
#include "support/port.h"

#define DFTLEX_MAGIC 0x201C7E96u

struct DftlexRecord {
    uint32_t magic;
    DmtlexRecord memLex;  // the entries and the language id
    int32_t timestamp;    // when this lexicon last read or wrote its file
    char fileName[516];
    uint16_t external;    // 1: a plain word list without header
    PortFileStamp stamp;  // the file's state as this lexicon last read or wrote it
};
static_assert(std::is_trivially_copyable_v<DftlexRecord>);

extern "C" {
int16_t DftlexOpen(DftlexRecord* lex, const char* fileName);
int16_t DftlexCreate(DftlexRecord* lex, const char* fileName, uint16_t language);
int16_t DftlexReloadIfChanged(DftlexRecord* lex);
int16_t DftlexLoad(PortFile* file, DftlexRecord* lex, int16_t merge);
int16_t DftlexSave(DftlexRecord* lex, const char* fileName);
void DftlexParseHeader(const char* line, uint16_t* language);
const char* DftlexNextToken(const char* text, char* buffer, int32_t size);

int16_t DftlexAddWord(DftlexRecord* lex, const char* word, uint16_t action, const char* otherWord);
int16_t DftlexLookupWord(DftlexRecord* lex, const char* word, int16_t caseSensitive, char* otherWord,
                         int32_t size);
int16_t DftlexFindMatches(DftlexRecord* lex, const char* pattern, int16_t caseSensitive,
                          SuggestionSet* matches);
int16_t DftlexSuggest(DftlexRecord* lex, const char* word, int32_t depth, WordComparator cb,
                      SuggestionSet* suggestions);
int16_t DftlexClose(DftlexRecord* lex);
int16_t DftlexGetFileName(DftlexRecord* lex, char* buffer, int32_t size);
int16_t DftlexSaveAs(DftlexRecord* lex, const char* fileName);
int16_t DftlexClear(DftlexRecord* lex);
int16_t DftlexDeleteWord(DftlexRecord* lex, const char* word);
int32_t DftlexGetWords(DftlexRecord* lex, char* bfr, int32_t size);
int32_t DftlexGetWordsSize(DftlexRecord* lex);
int32_t DftlexGetLanguage(DftlexRecord* lex);
int16_t DftlexSync(DftlexRecord* lex);
}

#endif
