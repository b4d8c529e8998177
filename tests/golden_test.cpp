// The engine's answers for many words, recorded once and compared in full:
// check results and replacements, suggestion lists with their order and
// scores at several depths and options, the text walk's findings, the log
// lines, a text lexicon's file after an addition, and the file-based
// compressed lexicon's loaded segments under a memory budget. Any change in
// what a caller can observe shows here as the first lines that differ.
//
// To record the answers again after a deliberate change of behaviour:
//   ORTH_GOLDEN_WRITE=tests/data/golden.txt build/tests/golden_test
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/extract.h"
#include "orth.h"
#include "support/alloc.h"
#include "testutil.h"

namespace {

using orthtest::ReadFile;
using orthtest::TempDir;
using orthtest::WriteFile;

// Bytes outside printable ASCII written as \xNN, so that the record is text.
std::string Shown(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        // A backslash is escaped along with the unprintable bytes, so a literal one cannot be
        // taken for the start of an escape: it becomes \x5C. A line feed becomes \x0A, which keeps
        // each recorded answer on one line.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            char hex[8];
            // The loop variable is unsigned because a signed char of 0xE9 would be widened to a
            // negative int and print as FFFFFFE9. The result takes four characters and a NUL,
            // within the eight reserved.
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// Reduces a long text to one number, so that the record can name a walked text or a written file
// without holding it. The multiplication wraps modulo 2^64, as unsigned arithmetic does. Changing
// either constant changes the recorded walk and shuffled lines.
uint64_t Fnv1a(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Every 241st plain lower-case ASCII word of the bundled list.
std::vector<std::string> BaseWords(const std::vector<std::string>& all) {
    std::vector<std::string> out;
    for (size_t i = 0; i < all.size(); i += 241) {
        const std::string& w = all[i];
        // A word that fails the test is dropped and not replaced by a neighbour, so the picks stay
        // at indexes 0, 241, 482 and so on. Two letters at least are needed because Variants reads
        // the letter before the middle one.
        if (w.size() >= 2 && std::islower(static_cast<unsigned char>(w[0]))) out.push_back(w);
    }
    return out;
}

// The misspellings and case forms a reader's errors make of a word.
std::vector<std::string> Variants(const std::string& w, size_t n) {
    std::vector<std::string> v;
    // The edits happen at the middle letter. For "house", m is 2 and the first eight entries are
    // house, hose, huose, houuse, hoese, House, HOUSE and hoUse. Record picks entries by index, so
    // their order is part of what the recorded answers depend on.
    size_t m = w.size() / 2;
    v.push_back(w);
    v.push_back(w.substr(0, m) + w.substr(m + 1));  // deletion
    std::string swapped = w;
    std::swap(swapped[m - 1], swapped[m]);
    v.push_back(swapped);                              // transposition
    v.push_back(w.substr(0, m) + w[m] + w.substr(m));  // doubling
    std::string replaced = w;
    // The replacement differs from the letter it replaces in each branch: e becomes c, l becomes
    // the digit 1, and other letters become e.
    replaced[m] = replaced[m] == 'e' ? 'c' : (replaced[m] == 'l' ? '1' : 'e');
    v.push_back(replaced);  // substitution
    std::string capitalised = w;
    capitalised[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
    v.push_back(capitalised);
    std::string caps = w;
    for (char& c : caps) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    v.push_back(caps);
    std::string mixed = w;
    mixed[m] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[m])));
    v.push_back(mixed);
    // These extra forms depend on the word's number n, and n = 0 gets all four. They come after
    // the eight fixed entries, so indexes 0 to 7 exist for every n, which the long line built in
    // Record relies on.
    if (n % 3 == 0) v.push_back(w + "'s");
    if (n % 5 == 0) v.push_back(w + "3");
    if (n % 7 == 0) v.push_back(w.substr(0, m) + " " + w.substr(m));
    if (n % 11 == 0) v.push_back(w.substr(0, m) + "-" + w.substr(m));
    return v;
}

// Asks one session for answers and appends them as text lines to out, which Record copies into the
// whole. The session is only borrowed: Record opens and closes it.
class Recorder {
  public:
    explicit Recorder(int16_t session) : session_(session) {}
    std::ostringstream out;

    void Check(const std::string& word) {
        // Starts empty so that a call which writes no replacement leaves the "> replacement" part
        // out of the line.
        char replacement[81] = "";
        int16_t r = ORTH_CheckWord(session_, word.c_str(), replacement, sizeof replacement);
        out << "check " << Shown(word) << " = " << r;
        if (replacement[0] != '\0') out << " > " << Shown(replacement);
        out << '\n';
    }
    void Suggest(const std::string& word, int16_t depth) {
        // Room for five strings of up to 80 characters with their NULs, and one byte more. The
        // scores array holds the same five.
        char list[5 * 81 + 1];
        int16_t count = 0;
        uint16_t scores[5] = {};
        int16_t r = ORTH_Suggest(session_, word.c_str(), list, sizeof list, depth, &count, scores);
        out << "suggest " << depth << ' ' << Shown(word) << " = " << r;
        const char* s = list;
        // The suggestions lie one after another in list, each ended by a NUL, so s steps over a
        // string and its NUL to reach the next. With a negative result the loop does not run, and
        // the list, which has no initial value, is not read.
        for (int i = 0; r >= 0 && i < count; ++i, s += std::strlen(s) + 1) {
            out << ' ' << Shown(s) << ':' << scores[i];
        }
        out << '\n';
    }
    void Walk(const std::string& text, uint32_t options) {
        // The walk calls CheckText on the session's lexicon array directly and takes the options
        // from its caller, so what is recorded follows the options argument.
        LexiconRecord** lexicons = SessionLexicons(SessionLookup(session_));
        char word[81];
        char replacement[81];
        int32_t cursor = 0;
        out << "walk " << Fnv1a(text) << " options " << options << '\n';
        while (true) {
            // Cleared before each call, or a finding without a replacement would be recorded with
            // that of the finding before it.
            replacement[0] = '\0';
            int16_t r = CheckText(text.c_str(), lexicons, options, &cursor, word, sizeof word,
                                  replacement, sizeof replacement);
            if (r == KODA_CHECK_NO_ERROR) break;
            out << "  at " << cursor << ' ' << Shown(word) << " = " << r << " > "
                << Shown(replacement) << '\n';
            int32_t next = NextWord(text.c_str(), cursor, options);
            if (next < 0) break;
            // The cursor has to move forward on each turn. If NextWord gives a position at or
            // before the cursor, one byte is stepped over, since otherwise the same finding could
            // come back without end.
            cursor = next > cursor ? next : cursor + 1;
        }
    }

  private:
    int16_t session_;
};

// Gathers the options that are on into one mask by asking for each bit in turn, up to and
// including KODA_OPT_BACKUP_LEXICONS. Only an answer of 1 counts as on. An option with a higher
// bit would need the loop's limit raised.
uint32_t Options(int16_t session) {
    uint32_t options = 0;
    for (uint32_t bit = 1; bit <= KODA_OPT_BACKUP_LEXICONS; bit <<= 1) {
        if (ORTH_GetOption(session, bit) == 1) options |= bit;
    }
    return options;
}

// The option sets the answers are recorded under, on top of the defaults.
struct OptionSet {
    const char* name;
    uint32_t on;
    uint32_t off;
};
// The names go into the record's "==" lines, and the sets run in this order, so renaming, moving
// or adding one changes the record. The set with neither on nor off bits is the one Record runs in
// full.
constexpr OptionSet kOptionSets[] = {
    {"defaults", 0, 0},
    {"case-sensitive", KODA_OPT_CASE_SENSITIVE, 0},
    {"splitting", KODA_OPT_SPLIT_HYPHENATED | KODA_OPT_SPLIT_CONTRACTIONS | KODA_OPT_RUN_TOGETHER,
     0},
    {"suggest-all",
     KODA_OPT_SUGGEST_SPLIT_WORDS | KODA_OPT_SUGGEST_PHONETIC | KODA_OPT_SUGGEST_TYPOGRAPHICAL, 0},
    {"report-all",
     KODA_OPT_REPORT_CAPITALIZATION | KODA_OPT_REPORT_MIXED_CASE | KODA_OPT_REPORT_MIXED_DIGITS |
         KODA_OPT_REPORT_DOUBLED_WORD,
     KODA_OPT_IGNORE_ALL_CAPS | KODA_OPT_IGNORE_MIXED_CASE | KODA_OPT_IGNORE_MIXED_DIGITS},
};

// One session goes through all the sets, so the low 31 bits are cleared first to keep the previous
// set's options from carrying over. The off bits come last because they must also override the
// defaults just restored.
void Apply(int16_t session, const OptionSet& set, uint32_t defaults) {
    ORTH_SetOption(session, 0x7FFFFFFFu, 0);
    ORTH_SetOption(session, defaults, 1);
    if (set.on != 0) ORTH_SetOption(session, set.on, 1);
    if (set.off != 0) ORTH_SetOption(session, set.off, 0);
}

// Builds the lexicons in dir, then appends the answers section by section: both kinds under every
// option set, the small budget, the shuffled lexicon and finally the log. The text has to come out
// the same on every run, so the samples are chosen by arithmetic on indexes and the shuffle has a
// fixed seed.
std::string Record(const TempDir& dir) {
    std::vector<std::string> all;
    {
        std::ifstream in(ORTH_SOURCE_DIR "/data/en_US/words.txt");
        for (std::string line; std::getline(in, line);) {
            bool ascii = !line.empty();
            // A byte below 0x20 also rules a line out, so a line that still carries a carriage
            // return is not taken.
            for (unsigned char c : line) ascii = ascii && c >= 0x20 && c < 0x80;
            if (ascii) all.push_back(line);
        }
    }
    std::string list;
    for (const std::string& w : all) list += w + "\r\n";
    WriteFile(dir.File("words.txt"), list);

    // A compressed lexicon of the ASCII words, with the bundled suffixes.
    std::string clx = dir.File("en.clx");
    {
        // This session only compresses and is closed before the file is opened for lookups. Init,
        // the word file and End must come in this order, and each has to return zero or more.
        int16_t s = KODA_OpenSession();
        int32_t errLine = 0;
        EXPECT_GE(KODA_CompressLexInit(s, clx.c_str(), ORTH_SOURCE_DIR "/data/en_US/suffixes.txt",
                                       24941, &errLine),
                  0);
        EXPECT_GE(KODA_CompressLexFile(s, dir.File("words.txt").c_str(), &errLine), 0);
        EXPECT_GE(KODA_CompressLexEnd(s), 0);
        KODA_CloseSession(s);
    }

    // A text lexicon with every action, its lines out of order.
    std::string lex = dir.File("actions.lex");
    // The list holds upper and lower case forms of the actions a and c, and i and e without a
    // replacement. The literal is broken after \xe9 because a hex escape takes in every hex digit
    // that follows, and b is one.
    WriteFile(lex,
              "#LID 24941\r\nzebrra\tAzebra\r\nteh\tathe\r\ncolour\tAcolor\r\nrecieve\tcreceive\r\n"
              "Orth\ti\r\nain't\te\r\nwierd\tCweird\r\nabc\ti\r\nacommodate\taaccommodate\r\n"
              // clang-format off
              "kodak\ti\r\nb\xe9" "b\xe9\ti\r\nnaive\tAna\xefve\r\n");
    // clang-format on

    std::vector<std::string> base = BaseWords(all);
    orthtest::LogCapture log;
    std::ostringstream record;
    for (int kind : {5, 6}) {
        int16_t session = ORTH_OpenSession();
        // Read before the first Apply, while the session still has the options it opened with.
        // Apply returns to this mask for each set.
        uint32_t defaults = Options(session);
        ORTH_OpenLex(session, lex.c_str());
        KODA_OpenLex(session, clx.c_str(), kind == 5 ? -1 : 0);
        Recorder r(session);
        for (const OptionSet& set : kOptionSets) {
            Apply(session, set, defaults);
            r.out << "== kind " << kind << ' ' << set.name << '\n';
            size_t n = 0;
            for (const std::string& w : base) {
                std::vector<std::string> variants = Variants(w, n);
                bool full = set.on == 0 && set.off == 0;  // every word only under the defaults
                for (size_t v = 0; v < variants.size(); ++v) {
                    // Sets other than the defaults check only a quarter of the variants. Adding v
                    // to n shifts the choice from word to word, so the same kind of misspelling is
                    // not picked each time.
                    if (!full && (n + v) % 4 != 0) continue;
                    r.Check(variants[v]);
                    // Suggestions are asked for a third of the variants, and not for the correct
                    // word itself at v = 0. Outside the defaults both tests apply, so n + v must
                    // be a multiple of 12, as with n = 5 and v = 7.
                    if (v == 0 || (n + v) % 3 != 0) continue;
                    r.Suggest(variants[v], (n + v) % 9 == 1 ? 10 : 30);
                    // A few words are also tried at depth 0. Under the defaults, word 1 passes the
                    // test above with variants 2 and 5, so those two are asked again here.
                    if (n % 40 == 1) r.Suggest(variants[v], 0);
                    if (n % 150 == 2 && kind == 5) r.Suggest(variants[v], 100);
                }
                ++n;
            }
            // The words as they read, byte escapes split where they must be.
            // clang-format off
            for (const char* w : {"zebrra", "Zebrra", "ZEBRRA", "teh", "Teh", "colour", "COLOUR",
                                  "recieve", "orth", "ORTH", "ain't", "wierd", "Wierd", "b\xe9" "b\xe9",
                                  "B\xc9" "B\xc9", "naive", "Naive", "acommodate", "the the", "e.g.",
                                  "U.S.A.", "well-known", "dogs'", "it'", "O'Neil", "3.14", ""}) {
                // clang-format on
                r.Check(w);
                r.Suggest(w, 30);
            }
            std::string sample = ReadFile(ORTH_SOURCE_DIR "/data/sample.txt");
            r.Walk(sample, Options(session));
            std::string line;
            // The step of 37 shares no factor with 8, so i % 8 runs through all eight fixed
            // variants: 0, 5, 2, 7, 4, 1, 6, 3. The line grows until it has at least 6000 bytes.
            for (size_t i = 0; line.size() < 6000; i += 37) {
                line += Variants(base[i % base.size()], i)[i % 8] + (i % 13 == 0 ? ", " : " ");
                // Now and then ten bytes from shortly before the end are copied onto the end,
                // which puts repeated and cut-off words into the text.
                if (i % 17 == 0) line += line.substr(line.size() > 40 ? line.size() - 20 : 0, 10);
            }
            r.Walk(line, Options(session));
            r.Walk(
                "the the a a <b>word</b> &eacute;cole x&foo;y me@example.com http://x.org/a/b "
                "e.g. U.S.A. Ph.D. etc. Mr. end. rock- -known",
                Options(session) | KODA_OPT_HTML | KODA_OPT_IGNORE_DOMAIN_NAMES);
        }
        record << r.out.str();
        ORTH_CloseSession(session);
    }

    // The file-based kind under a small memory budget: which segments stay
    // loaded after a run of lookups.
    {
        int16_t session = ORTH_OpenSession();
        KODA_OpenLex(session, clx.c_str(), 6000);
        Recorder r(session);
        // Lookups run in a fixed order, since under a budget the order can decide which segments
        // are still loaded at the end.
        for (size_t i = 0; i < base.size(); i += 7) r.Check(base[i]);
        LexiconRecord** lexicons = SessionLexicons(SessionLookup(session));
        // This block opens just the one lexicon and expects it in the first slot. The record is
        // read before the session is closed.
        const FclexRecord& fc = lexicons[0]->u.fc;
        r.out << "budget left " << fc.budgetLeft << " loaded";
        for (int32_t i = 0; i < fc.numSegs; ++i) {
            if (fc.segIndex[i]->data != nullptr) r.out << ' ' << i;
        }
        r.out << '\n';
        record << r.out.str();
        ORTH_CloseSession(session);
    }

    // A text lexicon whose lines come in no order: its entries and its file
    // after an addition.
    {
        std::vector<std::string> shuffled(all.begin(),
                                          all.begin() + std::min<size_t>(all.size(), 3000));
        // The fixed seed gives the same order on each run with the same standard library, which
        // the file's recorded hash depends on.
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
        std::string text = "#LID 24941\r\n";
        for (size_t i = 0; i < shuffled.size(); ++i) {
            text += shuffled[i] + (i % 10 == 3 ? "\tAreplaced\r\n" : "\ti\r\n");
        }
        std::string path = dir.File("shuffled.lex");
        WriteFile(path, text);
        int16_t session = ORTH_OpenSession();
        int16_t id = ORTH_OpenLex(session, path.c_str());
        int16_t added = ORTH_AddToLex(session, id, "zzyzx", KODA_ACTION_IGNORE, nullptr);
        // Read while the session is still open, so the size and hash describe the file as the
        // addition left it, before closing could touch it.
        std::string written = ReadFile(path);
        record << "shuffled open " << id << " add " << added << " file " << written.size() << ' '
               << Fnv1a(written) << '\n';
        ORTH_CloseSession(session);
    }

    for (const std::string& line : log.Lines()) {
        // The line that opens the log carries the date.
        if (line.find("Logging started") == std::string::npos)
            record << "log " << Shown(line) << '\n';
    }
    return record.str();
}

// The line feeds are dropped, and one at the end of the text does not add an empty line. An empty
// text gives no lines at all, which the test uses to notice a missing record.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(Golden, EngineAnswersMatchTheRecord) {
    TempDir dir;
    std::string now = Record(dir);
    // The temporary folder's name appears in log lines: write it as DIR/,
    // whatever separator the host puts after it.
    const std::string shownDir = Shown((dir.path() / "").string());
    // The folder's name went through Shown because the log lines did: a backslash in it stands
    // there as \x5C and would not be found otherwise. Each search starts from the beginning and
    // the loop ends when no occurrence is left.
    for (size_t at; (at = now.find(shownDir)) != std::string::npos;) {
        now.replace(at, shownDir.size(), "DIR/");
    }
    // When the variable is set, the answers are written to the file it names and the skip leaves
    // the test, so nothing is compared in that run.
    if (const char* target = std::getenv("ORTH_GOLDEN_WRITE")) {
        WriteFile(target, now);
        GTEST_SKIP() << "recorded " << Lines(now).size() << " lines in " << target;
    }
    std::vector<std::string> expected = Lines(ReadFile(ORTH_SOURCE_DIR "/tests/data/golden.txt"));
    std::vector<std::string> actual = Lines(now);
    ASSERT_FALSE(expected.empty()) << "tests/data/golden.txt is missing";
    int shown = 0;
    // Lines are compared by position, so one inserted line can make all that follow differ.
    // Reporting stops after ten, and the shorter side is filled up with "(none)".
    for (size_t i = 0; i < std::max(expected.size(), actual.size()) && shown < 10; ++i) {
        std::string e = i < expected.size() ? expected[i] : "(none)";
        std::string a = i < actual.size() ? actual[i] : "(none)";
        if (e != a) {
            ADD_FAILURE() << "line " << i + 1 << "\n  recorded: " << e << "\n  now:      " << a;
            ++shown;
        }
    }
    EXPECT_EQ(expected.size(), actual.size());
}

}  // namespace
