// The ten built-in character sets. Set 1 (Windows-1252) is written out as the
// code ranges it is defined by; sets 2 to 10 share set 1's lower half and
// describe their upper half (A0-FF) one 16-code row per line.
#include "engine/chartab.h"

#include <stddef.h>

#include <array>

namespace {

using Table = std::array<uint8_t, 256>;

struct CharSet {
    Table classes;
    Table bases;
};

// ---------------------------------------------------------------------------
// Set 1

// A run of codes sharing one class value; the letters listed in `vowels`
// carry KODA_CC_VOWEL on top of it.
struct ClassRange {
    uint8_t first;
    uint8_t last;
    uint8_t value;
    const char* vowels;
};

// clang-format off
constexpr ClassRange kSet1Classes[] = {
    {0x00, 0x08, 0x00, ""},       // control
    {0x09, 0x0A, 0x08, ""},       // tab, line feed
    {0x0B, 0x0C, 0x00, ""},       // vertical tab, form feed (no class)
    {0x0D, 0x0D, 0x08, ""},       // carriage return
    {0x0E, 0x1F, 0x00, ""},       // control
    {0x20, 0x20, 0x08, ""},       // blank
    {0x21, 0x2F, 0x04, ""},       // ! to /
    {0x30, 0x39, 0x02, ""},       // 0-9
    {0x3A, 0x40, 0x04, ""},       // : to @
    {0x41, 0x5A, 0x21, "AEIOU"},  // upper-case ASCII letters
    {0x5B, 0x60, 0x04, ""},       // [ to the grave accent
    {0x61, 0x7A, 0x11, "aeiou"},  // lower-case ASCII letters
    {0x7B, 0x7F, 0x04, ""},       // { to DEL (DEL counts as punctuation)
    {0x80, 0x89, 0x00, ""},
    {0x8A, 0x8A, 0x21, ""},       // Š
    {0x8B, 0x8B, 0x00, ""},
    {0x8C, 0x8C, 0x61, ""},       // Œ (vowel)
    {0x8D, 0x8D, 0x00, ""},
    {0x8E, 0x8E, 0x21, ""},       // Ž
    {0x8F, 0x91, 0x00, ""},       // the left single quotation mark 0x91 has no class
    {0x92, 0x99, 0x04, ""},       // right single quotation mark 0x92, quotes, dashes, ™
    {0x9A, 0x9A, 0x11, ""},       // š
    {0x9B, 0x9B, 0x04, ""},
    {0x9C, 0x9C, 0x51, ""},       // œ (vowel)
    {0x9D, 0x9D, 0x00, ""},
    {0x9E, 0x9E, 0x11, ""},       // ž
    {0x9F, 0x9F, 0x21, ""},       // Ÿ
    {0xA0, 0xA0, 0x00, ""},       // no-break space (no class)
    {0xA1, 0xBF, 0x04, ""},       // symbols
    {0xC0, 0xC6, 0x61, ""},       // À Á Â Ã Ä Å Æ
    {0xC7, 0xC7, 0x21, ""},       // Ç
    {0xC8, 0xCF, 0x61, ""},       // È É Ê Ë Ì Í Î Ï
    {0xD0, 0xD1, 0x21, ""},       // Ð Ñ
    {0xD2, 0xD6, 0x61, ""},       // Ò Ó Ô Õ Ö
    {0xD7, 0xD7, 0x04, ""},       // ×
    {0xD8, 0xDC, 0x61, ""},       // Ø Ù Ú Û Ü
    {0xDD, 0xDE, 0x21, ""},       // Ý Þ
    {0xDF, 0xDF, 0x11, ""},       // ß
    {0xE0, 0xE6, 0x51, ""},       // à á â ã ä å æ
    {0xE7, 0xE7, 0x11, ""},       // ç
    {0xE8, 0xEF, 0x51, ""},       // è é ê ë ì í î ï
    {0xF0, 0xF0, 0x51, ""},       // ð (marked vowel)
    {0xF1, 0xF1, 0x11, ""},       // ñ
    {0xF2, 0xF6, 0x51, ""},       // ò ó ô õ ö
    {0xF7, 0xF7, 0x04, ""},       // ÷
    {0xF8, 0xFC, 0x51, ""},       // ø ù ú û ü
    {0xFD, 0xFF, 0x11, ""},       // ý þ ÿ
};
// clang-format on

// A run of codes standing for one plain letter. kOwnLetter marks the ASCII
// letters, each of which stands for its own upper-case form.
struct BaseRange {
    uint8_t first;
    uint8_t last;
    uint8_t letter;
};
constexpr uint8_t kOwnLetter = 0xFF;

// Every code not covered here has no base letter, among them the letters
// Š Œ Ž š œ ž Ÿ Ð Þ ð þ.
// clang-format off
constexpr BaseRange kSet1Bases[] = {
    {0x41, 0x5A, kOwnLetter},
    {0x61, 0x7A, kOwnLetter},
    {0xC0, 0xC6, 'A'}, {0xE0, 0xE6, 'A'},
    {0xC7, 0xC7, 'C'}, {0xE7, 0xE7, 'C'},
    {0xC8, 0xCB, 'E'}, {0xE8, 0xEB, 'E'},
    {0xCC, 0xCF, 'I'}, {0xEC, 0xEF, 'I'},
    {0xD1, 0xD1, 'N'}, {0xF1, 0xF1, 'N'},
    {0xD2, 0xD6, 'O'}, {0xD8, 0xD8, 'O'}, {0xF2, 0xF6, 'O'}, {0xF8, 0xF8, 'O'},
    {0xD9, 0xDC, 'U'}, {0xF9, 0xFC, 'U'},
    {0xDD, 0xDD, 'Y'}, {0xFD, 0xFD, 'Y'}, {0xFF, 0xFF, 'Y'},
    {0xDF, 0xDF, 'S'},
};
// clang-format on

constexpr bool Contains(const char* text, int c) {
    for (const char* p = text; *p != '\0'; ++p) {
        if (static_cast<unsigned char>(*p) == c) return true;
    }
    return false;
}

// The class ranges must cover every code exactly once, in ascending order.
constexpr bool ClassRangesCoverAllCodes() {
    int next = 0;
    for (const ClassRange& range : kSet1Classes) {
        if (range.first != next || range.last < range.first) return false;
        next = range.last + 1;
    }
    return next == 256;
}
static_assert(ClassRangesCoverAllCodes());

constexpr Table BuildSet1Classes() {
    Table table{};
    for (const ClassRange& range : kSet1Classes) {
        for (int c = range.first; c <= range.last; ++c) {
            uint8_t value = range.value;
            if (Contains(range.vowels, c)) value |= KODA_CC_VOWEL;
            table[c] = value;
        }
    }
    return table;
}

constexpr Table BuildSet1Bases() {
    Table table{};
    for (const BaseRange& range : kSet1Bases) {
        for (int c = range.first; c <= range.last; ++c) {
            if (range.letter != kOwnLetter) {
                table[c] = range.letter;
            } else {
                table[c] = static_cast<uint8_t>(c >= 'a' ? c - 0x20 : c);
            }
        }
    }
    return table;
}

constexpr CharSet kSet1 = {BuildSet1Classes(), BuildSet1Bases()};

// ---------------------------------------------------------------------------
// Sets 2 to 10
//
// Each shares codes 00-7F with set 1 and has no letters (and no class) in
// 80-9F. Its upper half is six rows of 16 codes, A0 to F0. In a row's class
// string each character stands for one code:
//   ' ' no class (no-break space, unassigned)   '.' punctuation or symbol
//   'C' upper-case consonant                    'c' lower-case consonant
//   'V' upper-case vowel                        'v' lower-case vowel
// and in its base string the plain letter A-Z, or '.' for none.

struct LayoutRow {
    const char* classes;
    const char* bases;
};

struct UpperHalf {
    LayoutRow rows[6];
};

// clang-format off
constexpr UpperHalf kUpperHalves[KODA_CHARSET_COUNT - 1] = {
    // Set 2: Central European (ISO 8859-2).
    {{
        {" V.C.CC..CCCC.CC", ".A.L.LS..SSTZ.ZZ"},      //   Ą ˘ Ł ¤ Ľ Ś § ¨ Š Ş Ť Ź   Ž Ż
        {".v.c.cc..cccc.cc", ".A.L.LS..SSTZ.ZZ"},      // ° ą ˛ ł ´ ľ ś ˇ ¸ š ş ť ź ˝ ž ż
        {"CVVVVCCCCVVVVVVC", "RAAAALCCCEEEEIID"},      // Ŕ Á Â Ă Ä Ĺ Ć Ç Č É Ę Ë Ě Í Î Ď
        {"CCCVVVV.CVVVVCCC", "DNNOOOO.RUUUUYTS"},      // Đ Ń Ň Ó Ô Ő Ö × Ř Ů Ú Ű Ü Ý Ţ ß
        {"cvvvvccccvvvvvvc", "RAAAALCCCEEEEIID"},      // ŕ á â ă ä ĺ ć ç č é ę ë ě í î ď
        {"cccvvvv.cvvvvccc", "DNNOOOO.RUUUUYT."},      // đ ń ň ó ô ő ö ÷ ř ů ú ű ü ý ţ ˙
    }},
    // Set 3: South European (ISO 8859-3).
    {{
        {" C... C..VCCC. C", ".H....H..ISGJ..Z"},      //   Ħ ˘ £ ¤   Ĥ § ¨ İ Ş Ğ Ĵ     Ż
        {".c....c..vccc. c", ".H....H..ISGJ..Z"},      // ° ħ ² ³ ´ µ ĥ · ¸ ı ş ğ ĵ ½   ż
        {"VVV VCCCVVVVVVVV", "AAA.ACCCEEEEIIII"},      // À Á Â   Ä Ċ Ĉ Ç È É Ê Ë Ì Í Î Ï
        {" CVVVCV.CVVVVVCC", ".NOOOGO.GUUUUUSS"},      //   Ñ Ò Ó Ô Ġ Ö × Ĝ Ù Ú Û Ü Ŭ Ŝ ß
        {"vvv vcccvvvvvvvv", "AAA.ACCCEEEEIIII"},      // à á â   ä ċ ĉ ç è é ê ë ì í î ï
        {" cvvvcv.cvvvvvc.", ".NOOOGO.GUUUUUS."},      //   ñ ò ó ô ġ ö ÷ ĝ ù ú û ü ŭ ŝ ˙
    }},
    // Set 4: North European (ISO 8859-4).
    {{
        {" VCC.VC..CVCC.C.", ".AKR.IL..SEGT.Z."},      //   Ą ĸ Ŗ ¤ Ĩ Ļ § ¨ Š Ē Ģ Ŧ   Ž ¯
        {".v.c.vc..cvccccc", ".A.R.IL..SEGTNZN"},      // ° ą ˛ ŗ ´ ĩ ļ ˇ ¸ š ē ģ ŧ Ŋ ž ŋ
        {"VVVVVVVVCVVVVVVV", "AAAAAAAICEEEEIII"},      // Ā Á Â Ã Ä Å Æ Į Č É Ę Ë Ė Í Î Ī
        {"CCVCVVV.VVVVVVVC", "DNOKOOO.OUUUUUUS"},      // Đ Ņ Ō Ķ Ô Õ Ö × Ø Ų Ú Û Ü Ũ Ū ß
        {"vvvvvvvvcvvvvvvv", "AAAAAAAICEEEEIII"},      // ā á â ã ä å æ į č é ę ë ė í î ī
        {"ccvcvvv.vvvvvvv.", "DNOKOO..OUUUU..."},      // đ ņ ō ķ ô õ ö ÷ ø ų ú û ü ũ ū ˙
    }},
    // Set 5: the letter positions of set 1's C0-FF, without base letters.
    {{
        {" ...............", "................"},
        {"................", "................"},
        {"VVVVVVVCVVVVVVVV", "................"},
        {"CCVVVVV.VVVVVCCC", "................"},
        {"vvvvvvvcvvvvvvvv", "................"},
        {"vcvvvvv.vvvvvccc", "................"},
    }},
    // Set 6: Arabic (ISO 8859-6); every letter counts as upper case.
    {{
        {"    .       ..  ", "................"},      // ¤ ، and the soft hyphen
        {"           .   .", "................"},      // ؛ ؟
        {" CCCCCCCCCCCCCCC", "................"},      // hamza to khah
        {"CCCCCCCCCCC     ", "................"},      // dal to ghain
        {"CCCCCCCCCCC.....", "................"},      // tatweel to yeh, then vowel marks
        {".CC             ", "................"},      // kasra, shadda, sukun
    }},
    // Set 7: Greek (ISO 8859-7).
    {{
        {" ............. .", "................"},
        {"......V.VVV...VV", "................"},      // ° ± ² ³ ΄ ΅ Ά · Έ Ή Ί » Ό ½ Ύ Ώ
        {"VVCCCVCVCVCCCCCV", "................"},      // ΐ Α Β Γ Δ Ε Ζ Η Θ Ι Κ Λ Μ Ν Ξ Ο
        {"CC CCVCCCVVVvvvv", "................"},      // Π Ρ   Σ Τ Υ Φ Χ Ψ Ω Ϊ Ϋ ά έ ή ί
        {"vvcccvcvcvcccccv", "................"},      // ΰ α β γ δ ε ζ η θ ι κ λ μ ν ξ ο
        {"cccccvccccvvvvv ", "................"},      // π ρ ς σ τ υ φ χ ψ ω ϊ ϋ ό ύ ώ
    }},
    // Set 8: Hebrew (ISO 8859-8); every letter counts as upper case.
    {{
        {"  ..............", "................"},
        {"............... ", "................"},
        {"                ", "................"},
        {"               .", "................"},      // double low line
        {"CCCCCCCCCCCCCCCC", "................"},      // alef to ayin
        {"CCCCCCCCCCC  .. ", "................"},      // pe to tav, direction marks
    }},
    // Set 9: Turkish (ISO 8859-9).
    {{
        {" ...............", "................"},
        {"................", "................"},
        {"VVVVVVVCVVVVVVVV", "AAAAAAACEEEEIIII"},      // À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï
        {"CCVVVVV.VVVVVVCc", "GNOOOOO.OUUUUISS"},      // Ğ Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü İ Ş ß
        {"vvvvvvvcvvvvvvvv", "AAAAAAACEEEEIIII"},      // à á â ã ä å æ ç è é ê ë ì í î ï
        {"ccvvvvv.vvvvvvcc", "GNOOOOO.OUUUUISY"},      // ğ ñ ò ó ô õ ö ÷ ø ù ú û ü ı ş ÿ
    }},
    // Set 10: Nordic (ISO 8859-10).
    {{
        {" VVCVVC.CCCCC.VC", ".AEGIIK.LDSTZ.UN"},      //   Ą Ē Ģ Ī Ĩ Ķ § Ļ Đ Š Ŧ Ž   Ū Ŋ
        {".vvcvvc.ccccccvc", ".AEGIIK.LDSTZ.UN"},      // ° ą ē ģ ī ĩ ķ · ļ đ š ŧ ž ― ū ŋ
        {"VVVVVVVVCVVVVVVV", "AAAAAAAICEEEEIII"},      // Ā Á Â Ã Ä Å Æ Į Č É Ę Ë Ė Í Î Ï
        {"CCVVVVVVVVVVVCCC", "DNOOOOOUOUUUUYTS"},      // Ð Ņ Ō Ó Ô Õ Ö Ũ Ø Ų Ú Û Ü Ý Þ ß
        {"vvvvvvvvcvvvvvvv", "AAAAAAAICEEEEIII"},      // ā á â ã ä å æ į č é ę ë ė í î ï
        {"ccvvvvvvvvvvvccc", "DNOOOOOUOUUUUYTK"},      // ð ņ ō ó ô õ ö ũ ø ų ú û ü ý þ ĸ
    }},
};
// clang-format on

constexpr bool IsClassCode(char code) {
    return code == ' ' || code == '.' || code == 'C' || code == 'c' || code == 'V' || code == 'v';
}

constexpr bool IsBaseCode(char code) {
    return code == '.' || (code >= 'A' && code <= 'Z');
}

constexpr uint8_t ClassOf(char code) {
    switch (code) {
        case '.':
            return KODA_CC_PUNCT;
        case 'C':
            return KODA_CC_LETTER | KODA_CC_UPPER;
        case 'V':
            return KODA_CC_LETTER | KODA_CC_UPPER | KODA_CC_VOWEL;
        case 'c':
            return KODA_CC_LETTER | KODA_CC_LOWER;
        case 'v':
            return KODA_CC_LETTER | KODA_CC_LOWER | KODA_CC_VOWEL;
        default:
            return 0;
    }
}

constexpr size_t Length(const char* text) {
    size_t n = 0;
    while (text[n] != '\0') ++n;
    return n;
}

// Every row holds 16 known codes, and only letters have a base letter.
constexpr bool LayoutsAreWellFormed() {
    for (const UpperHalf& half : kUpperHalves) {
        for (const LayoutRow& row : half.rows) {
            if (Length(row.classes) != 16 || Length(row.bases) != 16) return false;
            for (int i = 0; i < 16; ++i) {
                if (!IsClassCode(row.classes[i]) || !IsBaseCode(row.bases[i])) return false;
                bool letter = (ClassOf(row.classes[i]) & KODA_CC_LETTER) != 0;
                if (!letter && row.bases[i] != '.') return false;
            }
        }
    }
    return true;
}
static_assert(LayoutsAreWellFormed());

constexpr CharSet BuildFromLayout(const UpperHalf& half) {
    CharSet set{};
    for (int c = 0; c < 0x80; ++c) {
        set.classes[c] = kSet1.classes[c];
        set.bases[c] = kSet1.bases[c];
    }
    for (int row = 0; row < 6; ++row) {
        for (int i = 0; i < 16; ++i) {
            int c = 0xA0 + row * 16 + i;
            char base = half.rows[row].bases[i];
            set.classes[c] = ClassOf(half.rows[row].classes[i]);
            set.bases[c] = base == '.' ? 0 : static_cast<uint8_t>(base);
        }
    }
    return set;
}

constexpr std::array<CharSet, KODA_CHARSET_COUNT> BuildAllSets() {
    std::array<CharSet, KODA_CHARSET_COUNT> sets{};
    sets[0] = kSet1;
    for (int n = 1; n < KODA_CHARSET_COUNT; ++n) sets[n] = BuildFromLayout(kUpperHalves[n - 1]);
    return sets;
}

constexpr std::array<CharSet, KODA_CHARSET_COUNT> kSets = BuildAllSets();

const CharSet* SetNumbered(int set) {
    if (set < 1 || set > KODA_CHARSET_COUNT) return nullptr;
    return &kSets[static_cast<size_t>(set - 1)];
}

}  // namespace

// Constant-initialised, so other modules may classify during their own static set-up.
constinit const uint8_t* g_charClass = kSets[0].classes.data();
constinit const uint8_t* g_baseLetter = kSets[0].bases.data();

const uint8_t* CharClassTable(int set) {
    const CharSet* found = SetNumbered(set);
    return found != nullptr ? found->classes.data() : nullptr;
}

const uint8_t* CharBaseLetterTable(int set) {
    const CharSet* found = SetNumbered(set);
    return found != nullptr ? found->bases.data() : nullptr;
}
