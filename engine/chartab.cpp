// The ten built-in character sets. Set 1 (Windows-1252) comes from the
// character rules of include/orth_chars.h; sets 2 to 10 share set 1's lower
// half and describe their upper half (A0-FF) one 16-code row per line. Only
// set 1 is in force: a call that points the current tables at another set's
// (CharClassTable(n), CharBaseLetterTable(n)), which no export offers, is
// what would put sets 2 to 10 to use.
#include "engine/chartab.h"

#include <stddef.h>

#include <array>

#include "orth_chars.h"

namespace {

using Table = orthchars::Table;

struct CharSet {
    Table classes;
    Table bases;
};

// Set 1: the classes and base letters of Windows-1252 as the engine has them.
constexpr CharSet kSet1 = {orthchars::kClasses, orthchars::kEngineBaseLetters};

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
