// The engine's internal surface for the orth command: what the ten exported
// functions of include/orth.h cannot give a command-line tool. The command
// reaches the engine only through include/orth.h and this header: its target
// is given include/ and this folder, never the repository root, so any other
// engine header fails to compile there. Nothing here is installed or
// exported from the shared library.
//
// It offers: opening a lexicon with a memory limit, the session's whole
// option word, the engine's own text walk and word extraction, the listing
// of a lexicon's words (a text lexicon's entries, a compressed lexicon's
// segments), a compressor run, the failure messages, replacing a file in one
// step and unique temporary files and folders, the engine's character
// rules, and (through clexformat.h) the compressed format's limits, keys,
// front-coding step and segment decoder, for the suffix deriver and for
// orth words and orth verify.
#ifndef ORTH_ENGINE_INTERNAL_ORTH_INTERNAL_H
#define ORTH_ENGINE_INTERNAL_ORTH_INTERNAL_H

#include <stddef.h>
#include <stdint.h>

// Relative: the command has no repository root on its include path. The
// format header needs nothing but the standard library.
#include "../clexformat.h"
// SuggestScore: the score that ORTH_Suggest gives a suggestion for a word
// (0 to 100), for scoring a replacement the same way.
#include "../suggest_score.h"
#include "orth.h"

// The segments of a compressed lexicon held wholly in memory, in key order,
// with what decoding them takes. Valid until the lexicon closes.
struct OrthSegmentTable {
    const SegmentEntry* segments;
    int32_t count;
    ClexSuffixes suffixes;
    uint16_t charWidth;
};

extern "C" {
// ORTH_OpenLex with a memory limit: a compressed lexicon file opens
// file-based with that budget (0: none) when it is 0 or more, and wholly
// into memory when it is negative.
int16_t OrthOpenLex(int16_t sessionId, const char* fileName, int32_t memoryLimit);

// The session's option word: KODA_OK, or KODA_ERR_BAD_SESSION.
int16_t OrthGetOptions(int16_t sessionId, uint32_t* options);

// The engine's text walk over every lexicon of the session, in slot order,
// on the first `length` bytes of a text that holds no NUL among them: with
// KODA_OPT_SINGLE_WORD it checks the word at *cursor, else it walks the text
// from *cursor and stops at the first finding (KODA_CHECK_ bits, 64 when
// there is nothing to report), leaving *cursor at the word and the word in
// wordBuffer. KODA_ERR_BAD_SESSION, or KODA_ERR_NO_MEMORY when the session's
// lexicon list cannot be made.
int16_t OrthCheckText(int16_t sessionId, const char* text, int32_t length, uint32_t options,
                      int32_t* cursor, char* wordBuffer, int32_t wordBufferSize, char* replacement,
                      int32_t replacementSize);
// The engine's word extraction on the same terms: the offset of the word at
// or after the cursor, copied into `word` (at most size - 1 characters), or
// -3.
int32_t OrthExtractWord(const char* text, int32_t length, int32_t cursor, uint32_t options,
                        char* word, int32_t size);
// The offset of the word after the one at the cursor, or -3.
int32_t OrthNextWord(const char* text, int32_t length, int32_t cursor, uint32_t options);

// A text lexicon's word listing: every entry as the word, a TAB, the action
// character, the other word and a NUL, an empty text at the end. Size: the
// bytes the listing needs (or a negative result); Words: the entries
// listed, or KODA_ERR_BUFFER_TOO_SMALL. Both answer KODA_ERR_BAD_SESSION,
// KODA_ERR_BAD_LEXICON or KODA_ERR_UNSUPPORTED (a compressed lexicon).
int32_t OrthGetWordsSize(int16_t sessionId, int16_t lexId);
int32_t OrthGetWords(int16_t sessionId, int16_t lexId, char* buffer, int32_t size);
// The segment table of a compressed lexicon held in memory: KODA_OK,
// KODA_ERR_BAD_SESSION, KODA_ERR_BAD_LEXICON, or KODA_ERR_UNSUPPORTED for any
// other kind (a text lexicon, or a file-based compressed one).
int16_t OrthGetSegmentTable(int16_t sessionId, int16_t lexId, OrthSegmentTable* table);

// A compressor run in the session: Init creates the file and reads the
// suffix file, File appends one word list, End writes the index; Abort
// abandons the run. Results and errLine as the compressor gives them.
int16_t OrthCompressInit(int16_t sessionId, const char* lexFileName, const char* suffixFileName,
                         uint16_t language, int32_t* errLine);
int16_t OrthCompressFile(int16_t sessionId, const char* wordFileName, int32_t* errLine);
int16_t OrthCompressEnd(int16_t sessionId);
void OrthCompressAbort(int16_t sessionId);

// Why the engine last failed on the calling thread, in the words its
// diagnostic log gives (without the time of day), kept whether or not the
// log is on: the last message other than the interface's summary lines
// ("KODA_...: returning -26"). A few messages tell of success (a file
// created), so a caller clears it before the call it asks about. The empty
// text before any and after OrthClearLastError. Copies at most size - 1
// bytes and a NUL (nothing with a null buffer or a size below 1); returns
// the text's length.
int32_t OrthLastError(char* buffer, int32_t size);
void OrthClearLastError(void);

// Hands every message the engine writes on the calling thread from now on
// (in OrthLastError's words, summaries too) to sink, with context; a null
// sink stops that. The sink must neither throw nor call the engine.
typedef void (*OrthMessageSink)(const char* message, void* context);
void OrthSetMessageSink(OrthMessageSink sink, void* context);

// Replacing a file in one step, as lexicon saves do: a temporary file beside
// the file that the target leads to, with that file's permissions, flushed
// to disk and then renamed over it. Begin gives null, with the host's reason
// in `reason`, when the temporary file cannot be made or the target is a
// folder. Write appends bytes; Close flushes the temporary file to disk and
// closes it (for one that is then written by name). Commit, given the same
// target, closes it when still open and renames it over the file that the
// target leads to (the host's reason on failure); Abandon removes it. Both
// free the replacement, and after either no temporary file is left unless
// the commit succeeded. 0, or -1 on failure.
//
// A target that is a symbolic link: with ORTH_LINKS_FOLLOW the file at the
// end of the chain is replaced (made when it is not there), with
// ORTH_LINKS_FOLLOW_TO_FILE only when the chain ends at a file, and
// otherwise the link itself, with ORTH_LINKS_NONE always the link itself
// (POSIX; Windows replaces the name given). A link in a folder that others
// may write, belonging neither to the user nor to the folder's owner, is
// never followed: Begin and Commit fail, the reason naming the link.
#define ORTH_LINKS_FOLLOW 0
#define ORTH_LINKS_FOLLOW_TO_FILE 1
#define ORTH_LINKS_NONE 2
struct OrthReplacement;
OrthReplacement* OrthBeginReplacement(const char* target, int16_t links, char* reason,
                                      int32_t reasonSize);
// The temporary file's name, and the name it takes once committed (the
// target, or the end of its chain of links).
const char* OrthReplacementName(const OrthReplacement* replacement);
const char* OrthReplacedName(const OrthReplacement* replacement);
int16_t OrthWriteReplacement(OrthReplacement* replacement, const char* bytes, size_t count);
int16_t OrthCloseReplacement(OrthReplacement* replacement);
int16_t OrthCommitReplacement(OrthReplacement* replacement, const char* target, char* reason,
                              int32_t reasonSize);
void OrthAbandonReplacement(OrthReplacement* replacement);
// Removes the temporary files that replacements of `target` left beside the
// file it leads to in processes that have ended (killed while writing), as
// a lexicon's open does: the number removed.
int32_t OrthRemoveDeadReplacements(const char* target);
// Creates a new empty file (readable only by its owner where the host has
// owners) or a new folder named `prefix` and a unique ending, and puts its
// name in `name` (`size` bytes): 0, or -1 with the host's reason.
int16_t OrthCreateUniqueFile(const char* prefix, char* name, int32_t size, char* reason,
                             int32_t reasonSize);
int16_t OrthCreateUniqueFolder(const char* prefix, char* name, int32_t size, char* reason,
                               int32_t reasonSize);

// Whether a lexicon word may hold the character (in the current set), and
// its lower-case form.
bool OrthIsWordCharacter(unsigned char c);
unsigned char OrthToLower(unsigned char c);
}

#endif
