// Engine-wide constants: result codes, option bits, check result bits and
// action characters. The public header include/orth.h repeats the ones a
// caller of the library needs.
#ifndef ORTH_ENGINE_KODA_H
#define ORTH_ENGINE_KODA_H

#include <stdint.h>

// Result codes. 0 or a non-negative id or value means success.
#define KODA_OK 0
#define KODA_ERR_FAILED (-1)
#define KODA_ERR_BAD_SESSION (-2)
#define KODA_ERR_BAD_ARGUMENT (-3)
#define KODA_ERR_OPEN_FAILED (-4)
#define KODA_ERR_BAD_ACTION (-6)
#define KODA_ERR_BAD_LEXICON (-7)
#define KODA_ERR_BUFFER_TOO_SMALL (-8)
#define KODA_ERR_NO_MEMORY (-12)
#define KODA_ERR_UNSUPPORTED (-13)
#define KODA_ERR_FILE_EXISTS (-14)
#define KODA_ERR_BAD_BLOCK (-16)
#define KODA_ERR_BAD_WORD (-19)
#define KODA_ERR_DUPLICATE (-20)
#define KODA_ERR_READ (-22)
#define KODA_ERR_WRITE (-23)
#define KODA_ERR_CREATE (-24)
#define KODA_ERR_BAD_FORMAT (-26)

// Option bits of a session's option word.
#define KODA_OPT_IGNORE_CAPPED_WORDS 0x00000001u
#define KODA_OPT_IGNORE_MIXED_CASE 0x00000002u
#define KODA_OPT_IGNORE_MIXED_DIGITS 0x00000004u
#define KODA_OPT_IGNORE_ALL_CAPS 0x00000008u
#define KODA_OPT_REPORT_CAPITALIZATION 0x00000010u
#define KODA_OPT_REPORT_MIXED_CASE 0x00000020u
#define KODA_OPT_REPORT_MIXED_DIGITS 0x00000040u
#define KODA_OPT_SPELL_CHECK 0x00000080u
#define KODA_OPT_REPORT_DOUBLED_WORD 0x00000100u
#define KODA_OPT_CASE_SENSITIVE 0x00000200u
#define KODA_OPT_SPLIT_HYPHENATED 0x00000400u
#define KODA_OPT_SPLIT_CONTRACTIONS 0x00000800u
#define KODA_OPT_RUN_TOGETHER 0x00001000u
#define KODA_OPT_SUGGEST_SPLIT_WORDS 0x00002000u
#define KODA_OPT_SUGGEST_PHONETIC 0x00004000u
#define KODA_OPT_SUGGEST_TYPOGRAPHICAL 0x00008000u
#define KODA_OPT_STRIP_POSSESSIVES 0x00010000u
#define KODA_OPT_IGNORE_NON_ALPHA 0x00020000u
#define KODA_OPT_IGNORE_DOMAIN_NAMES 0x00040000u
#define KODA_OPT_ACCENTED_CAPITALS 0x00080000u
#define KODA_OPT_SINGLE_WORD 0x00100000u
#define KODA_OPT_HTML 0x00200000u
#define KODA_OPT_BACKUP_LEXICONS 0x00400000u
// The option id that stands for the session's language id, not a mask.
#define KODA_OPT_LANGUAGE 0x80000002u

// The option word of every new session.
#define KODA_DEFAULT_OPTIONS 0x000B8690u
// The language id of every new session: the letters a, m.
#define KODA_DEFAULT_LANGUAGE 24941
// The language id of a lexicon that names no language: the letters x, x.
#define KODA_NO_LANGUAGE 0x7878

// Check result bits.
#define KODA_CHECK_OK 0
#define KODA_CHECK_MISSPELLED 1
#define KODA_CHECK_AUTO_CHANGE 2
#define KODA_CHECK_CONDITIONAL_CHANGE 4
#define KODA_CHECK_CAPITALIZATION 8
#define KODA_CHECK_MIXED_CASE 16
#define KODA_CHECK_MIXED_DIGITS 32
#define KODA_CHECK_NO_ERROR 64
#define KODA_CHECK_DOUBLED_WORD 128

// Action characters of text lexicon entries.
#define KODA_ACTION_IGNORE 'i'
#define KODA_ACTION_EXCLUDE 'e'
#define KODA_ACTION_AUTO_CHANGE 'a'
#define KODA_ACTION_AUTO_CHANGE_MATCH_CASE 'A'
#define KODA_ACTION_CONDITIONAL_CHANGE 'c'
#define KODA_ACTION_CONDITIONAL_CHANGE_MATCH_CASE 'C'

// Every word buffer holds at most 80 characters and a NUL.
#define KODA_MAX_WORD 80
#define KODA_WORD_BUFFER 81
// File name buffers hold at most 515 characters and a NUL.
#define KODA_MAX_FILE_NAME 515
#define KODA_FILE_NAME_BUFFER 516

#endif
