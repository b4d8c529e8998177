// The disk-file text lexicon (kind 3) and the text lexicon file format.
//
// File format (8-bit text, one entry a line, lines end in CR LF):
//   #LID 24941              optional header: the language id (or a Windows
//                           locale id that the LCID table maps)
//   colour<TAB>acolor       word, TAB, action character, other word
//   flavour<TAB>a           an entry whose other word is empty
//   three blank words       a line without TAB: the whole line, action 'i'
// The first line decides: a '#' makes it the header (a comment there counts
// as a header naming language 0); anything else makes the file an external
// lexicon, a plain word list that is read and written as words alone. Later
// lines beginning with '#' are comments and empty lines are skipped; neither
// survives the next save, which writes the entries sorted.
//
// The reader takes lines of up to 162 bytes before their end whole (the
// longest the writer makes: an 80-byte word, TAB, action, an 80-byte other
// word) and longer ones in pieces; it also ends a line at a lone LF and reads
// a last line without line end. A line whose only TAB ends it is the word
// with action 'i'.
//
// Every change is a read-merge-write under the file's update lock, and every
// save writes a new file that replaces the old one only once it is complete
// on disk, so a failed save leaves the old file whole; a save also removes
// the temporary files that killed processes' saves left beside the file. A
// file that its owner may not write is never replaced. An add refuses (-19)
// what the file could not give back: a word beginning with '#' and a
// replacement holding a byte that a word may not hold (TAB, CR, LF ...).
#ifndef ORTH_ENGINE_DFTLEX_H
#define ORTH_ENGINE_DFTLEX_H

#include <stdint.h>

#include <type_traits>

#include "engine/dmtlex.h"
#include "engine/koda.h"
#include "engine/lexmethods.h"
#include "support/port.h"

#define DFTLEX_MAGIC 0x201C7E96u

struct DftlexRecord {
    uint32_t magic;
    DmtlexRecord memLex;  // the entries and the language id
    int32_t timestamp;    // when this lexicon last read or wrote its file
    char fileName[KODA_FILE_NAME_BUFFER];
    uint16_t external;    // 1: a plain word list without header
    PortFileStamp stamp;  // the file as this lexicon last read or wrote it: any
                          // other state means another process has written it
};
static_assert(std::is_trivially_copyable_v<DftlexRecord>);

int16_t DftlexOpen(DftlexRecord* lex, const char* fileName);
int16_t DftlexCreate(DftlexRecord* lex, const char* fileName, uint16_t language);
int16_t DftlexReloadIfChanged(DftlexRecord* lex);
int16_t DftlexLoad(PortFile* file, DftlexRecord* lex, int16_t merge);
// Saves a copy under `fileName`, replacing the name itself (a link there
// is replaced, never written through).
int16_t DftlexSave(DftlexRecord* lex, const char* fileName);
void DftlexParseHeader(const char* line, uint16_t* language);
const char* DftlexNextToken(const char* text, char* buffer, int32_t size);

// The lexicon operations of kind 3.
extern const LexiconMethods kDftlexMethods;

#endif
