// Builders of compressed lexicon files for the tests of the three
// compressed kinds (and the fuzz seeds): big-endian fields and sections
// assembled in a std::string, segments front-coded from word lists, a
// suggestion set with its own storage, and the table of files that every
// open must refuse. Plain C++: no test framework needed.
#ifndef ORTH_TESTS_FCLEX_FIXTURE_H
#define ORTH_TESTS_FCLEX_FIXTURE_H

#include <stdint.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/koda.h"
#include "engine/suggset.h"

namespace orthtest {

// Shifting takes the most significant byte first whatever the byte order of the host: 0x656E
// becomes 00 00 65 6E.
inline std::string Be32(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
    return bytes;
}

// The values are integers so that zero bytes and bytes above 0x7F can be listed. A string literal
// turned into a std::string would end at its first NUL, and Bytes({0, 'k', 0}) would come out
// empty instead of three bytes long.
inline std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) bytes += static_cast<char>(v);
    return bytes;
}

// The second byte is zero, so the magic has to come from Bytes and be handled by length, never as
// a C string.
inline const std::string kClexMagic = Bytes({0x57, 0x00, 0x05, 0x01});

// The type numbers that Section puts ahead of each body. They do not give the order in the file:
// ClexFileOf writes the data (5) before the index (4).
enum : uint32_t {
    kClexLanguage = 1,
    kClexWidth = 2,
    kClexSuffixes = 3,
    kClexIndex = 4,
    kClexData = 5,
};

// The length field counts the body alone, not the eight bytes of header. Section(kClexWidth,
// Be32(1)) is 12 bytes: type 2, length 4, value 1. A test that needs a length that disagrees with
// its body has to write the header by hand.
inline std::string Section(uint32_t type, const std::string& body) {
    return Be32(type) + Be32(static_cast<uint32_t>(body.size())) + body;
}

// Two tables, each behind its own length, and each suffix ended by a NUL that the length includes:
// s, ed and ing take 2 + 3 + 4 = 9 bytes. The position in the simple table fixes the code of a
// suffix, so the order must be the one given to EncodeSegment. Empty lists still give a body, two
// zero lengths.
inline std::string SuffixBody(const std::vector<std::string>& simple,
                              const std::vector<std::string>& ext) {
    std::string simpleTable, extTable;
    for (const auto& s : simple) simpleTable += s + '\0';
    for (const auto& s : ext) extTable += s + '\0';
    return Be32(static_cast<uint32_t>(simpleTable.size())) + simpleTable +
           Be32(static_cast<uint32_t>(extTable.size())) + extTable;
}

// One segment: its three-byte key and its encoded entries.
struct ClexSegment {
    // Exactly three bytes, padded with NUL for shorter words. IndexBody writes at most three and
    // does not pad, so a shorter key would shift every field after it.
    std::string key;
    std::string data;
};

// The segments back to back, in the order given.
inline std::string DataBody(const std::vector<ClexSegment>& segments) {
    std::string body;
    for (const auto& seg : segments) body += seg.data;
    return body;
}

// An index over DataBody(segments), in the order given.
inline std::string IndexBody(const std::vector<ClexSegment>& segments) {
    // A count, then 11 bytes for each segment: key (3), offset (4), size (4). Offsets are relative
    // to the start of the data body, so the first is 0, and a 3-byte segment puts the next one at
    // 3.
    std::string body = Be32(static_cast<uint32_t>(segments.size()));
    uint32_t offset = 0;
    for (const auto& seg : segments) {
        body += seg.key.substr(0, 3);
        body += Be32(offset);
        body += Be32(static_cast<uint32_t>(seg.data.size()));
        // The running sum is right only because DataBody joins the same segments in the same
        // order.
        offset += static_cast<uint32_t>(seg.data.size());
    }
    return body;
}

// Words of one or two bytes get a key of their own: ab becomes 61 62 00. wal and walk share the
// key wal, and wal is then the entry with an empty tail.
inline std::string KeyOf(const std::string& word) {
    std::string key = word.substr(0, 3);
    key.resize(3, '\0');
    return key;
}

// Front-codes ascending words that share one key, ending each word with
// the longest simple suffix that its new characters end in.
inline std::string EncodeSegment(const std::vector<std::string>& words,
                                 const std::vector<std::string>& simple = {}) {
    // An entry is the number of tail characters kept from the word before, the new characters, and
    // an end byte: 0 for no suffix or 2 plus the suffix's index. With s, ed, ing the words walk
    // and walked give 00 6B 00 and 01 03: walked keeps the k, and its whole rest, ed, is suffix 1.
    std::string out, previousTail;
    for (const auto& word : words) {
        std::string tail = word.size() > 3 ? word.substr(3) : "";
        size_t kept = 0;
        while (kept < previousTail.size() && kept < tail.size() &&
               previousTail[kept] == tail[kept]) {
            ++kept;
        }
        // The count has one byte, so two neighbouring words may share at most 255 characters after
        // the key.
        out += static_cast<char>(kept);
        std::string rest = tail.substr(kept);
        int code = -1;
        size_t best = 0;
        // Thirty suffixes at most, so the end bytes stay within 2 to 31, below the space and so
        // apart from printable characters.
        for (size_t i = 0; i < simple.size() && i < 30; ++i) {
            const std::string& s = simple[i];
            // The suffix must lie in the new characters alone: baker after baked keeps the e and
            // has only r left, so a suffix er would not be used. The strict comparison lets the
            // first of two equally long suffixes win and never picks an empty one.
            if (s.size() > best && s.size() <= rest.size() &&
                rest.compare(rest.size() - s.size(), s.size(), s) == 0) {
                code = static_cast<int>(i);
                best = s.size();
            }
        }
        if (code >= 0) {
            out += rest.substr(0, rest.size() - best);
            out += static_cast<char>(2 + code);
        } else {
            out += rest;
            out += '\0';
        }
        // The whole tail, not just its new part, because the next count is measured against the
        // full word.
        previousTail = tail;
    }
    return out;
}

// Groups words by key, ascending, and encodes each group.
inline std::vector<ClexSegment> SegmentsOf(std::vector<std::string> words,
                                           const std::vector<std::string>& simple = {}) {
    // Front coding needs ascending words. std::string compares bytes as unsigned, so caf\xe9 sorts
    // after cafe, and the map puts the keys in the same order. Duplicates are not dropped: a
    // repeated word becomes an entry that adds no characters.
    std::sort(words.begin(), words.end());
    std::map<std::string, std::vector<std::string>> groups;
    for (const auto& w : words) groups[KeyOf(w)].push_back(w);
    std::vector<ClexSegment> segments;
    for (const auto& [key, group] : groups) segments.push_back({key, EncodeSegment(group, simple)});
    return segments;
}

// The words may come in any order, since SegmentsOf sorts them. `ext` only fills the extended
// table; EncodeSegment never refers to it.
struct ClexLexicon {
    std::vector<std::string> words;
    std::vector<std::string> simple;
    std::vector<std::string> ext;
    uint32_t language = 0x656E;  // e, n
};

// A complete file in the writer's section order: 1, 2, 3, 5, 4.
inline std::string ClexFileOf(const std::vector<ClexSegment>& segments,
                              const std::vector<std::string>& simple = {},
                              const std::vector<std::string>& ext = {},
                              uint32_t language = 0x656E) {
    // The segments are taken as they are, neither sorted nor checked, so that a test can pass
    // damaged data or an index out of order. The suffix section is written even when both lists
    // are empty.
    return kClexMagic + Section(kClexLanguage, Be32(language)) + Section(kClexWidth, Be32(1)) +
           Section(kClexSuffixes, SuffixBody(simple, ext)) +
           Section(kClexData, DataBody(segments)) + Section(kClexIndex, IndexBody(segments));
}

// One list of simple suffixes serves both the encoder and the table; with two different lists the
// codes would stand for other suffixes.
inline std::string ClexFileOf(const ClexLexicon& lexicon) {
    return ClexFileOf(SegmentsOf(lexicon.words, lexicon.simple), lexicon.simple, lexicon.ext,
                      lexicon.language);
}

// A SuggestionSet with its own storage.
class TestSet {
  public:
    // The storage has at least one entry so that `entries` is a real pointer even for a set of
    // capacity 0, while `capacity` keeps the value asked for.
    explicit TestSet(int capacity) : storage_(capacity > 0 ? capacity : 1) {
        set_.entries = storage_.data();
        set_.count = 0;
        set_.capacity = capacity;
    }
    // `set_` points into `storage_`, so a copy would go on writing to the storage of the original.
    TestSet(const TestSet&) = delete;
    TestSet& operator=(const TestSet&) = delete;

    SuggestionSet* get() { return &set_; }
    std::vector<std::string> Words() const {
        std::vector<std::string> words;
        for (int i = 0; i < set_.count; ++i) words.push_back(set_.entries[i].word);
        return words;
    }
    // For comparing what the set holds without depending on the order in which it keeps its
    // entries.
    std::vector<std::string> SortedWords() const {
        std::vector<std::string> words = Words();
        std::sort(words.begin(), words.end());
        return words;
    }
    // The result is -1 for a word the set does not hold, so a check for a score above 0 also
    // proves that the word is there.
    int16_t ScoreOf(const std::string& word) const {
        for (int i = 0; i < set_.count; ++i) {
            if (word == set_.entries[i].word) return set_.entries[i].score;
        }
        return -1;
    }

  private:
    std::vector<SuggestionEntry> storage_;
    SuggestionSet set_;
};

// A file that every open of a compressed lexicon refuses, with the result
// and the message (in which %s stands for the file name).
struct ClexOpenFailure {
    const char* what;
    // A std::string with its length, because the contents include zero bytes.
    std::string bytes;
    int16_t result;
    const char* message;
};

// The cases combine valid sections with a part that is cut, missing, repeated or wrong. Result and
// message are listed separately because they do not go together: a cut suffix table gives
// KODA_ERR_READ with the read error text, a cut index KODA_ERR_BAD_FORMAT with the same text.
inline std::vector<ClexOpenFailure> ClexOpenFailures() {
    const std::string language = Section(kClexLanguage, Be32(0x656E));
    const std::string width = Section(kClexWidth, Be32(1));
    const std::string suffixes = Section(kClexSuffixes, SuffixBody({"s"}, {}));
    const std::vector<ClexSegment> segments = {{"wal", Bytes({0, 'k', 0})}};
    const std::string data = Section(kClexData, DataBody(segments));
    const std::string index = Section(kClexIndex, IndexBody(segments));
    const std::string head = kClexMagic + language + width;
    const char* invalid = "%s invalid compressed lexicon";
    const char* readError = "%s: read error";
    const char* unicode = "%s: Unicode lexicon not supported";
    // An index section that claims `count` entries in `length` bytes.
    auto indexClaiming = [](uint32_t count, uint32_t length) {
        // The body is cut to `length` at the end so that a length below 4 shortens the count
        // itself. indexClaiming(2, 15) has room for one entry of 11 bytes where two need 26 in
        // all; with 65536 entries the length does fit, which leaves the count as the reason for
        // the refusal.
        std::string body = Be32(count) + std::string(length > 4 ? length - 4 : 0, 'a');
        return Be32(kClexIndex) + Be32(length) + body.substr(0, length);
    };
    return {
        {"empty file", "", KODA_ERR_BAD_FORMAT, "%s: error reading magic number"},
        {"three bytes of magic", kClexMagic.substr(0, 3), KODA_ERR_BAD_FORMAT,
         "%s: error reading magic number"},
        {"wrong magic", Bytes({0x57, 0x00, 0x05, 0x02}) + language + data + index,
         KODA_ERR_BAD_FORMAT, "%s: magic number 0x57000502 != 0x57000501"},
        {"text file", "hello\r\nworld\r\n", KODA_ERR_BAD_FORMAT,
         "%s: magic number 0x68656c6c != 0x57000501"},
        {"cut inside a section length", kClexMagic + Be32(kClexLanguage) + Bytes({0, 0}),
         KODA_ERR_BAD_FORMAT, "%s: error reading section length"},
        {"cut inside the language value", kClexMagic + Be32(kClexLanguage) + Be32(4) + "en",
         KODA_ERR_BAD_FORMAT, invalid},
        {"cut inside the width value", kClexMagic + Be32(kClexWidth) + Be32(4) + Bytes({0}),
         KODA_ERR_BAD_FORMAT, invalid},
        {"width 2", kClexMagic + Section(kClexWidth, Be32(2)) + data + index, KODA_ERR_UNSUPPORTED,
         unicode},
        // No writer makes a width other than 1 and 2: the field is damaged.
        {"width 0", kClexMagic + Section(kClexWidth, Be32(0)) + data + index, KODA_ERR_BAD_FORMAT,
         "%s: unknown width 0"},
        {"width 4 after the index", kClexMagic + data + index + Section(kClexWidth, Be32(4)),
         KODA_ERR_BAD_FORMAT, "%s: unknown width 4"},
        {"cut inside the simple table length", head + Be32(kClexSuffixes) + Be32(8) + Bytes({0}),
         KODA_ERR_BAD_FORMAT, invalid},
        {"cut inside the simple table", head + Be32(kClexSuffixes) + Be32(18) + Be32(10) + "ab",
         KODA_ERR_READ, readError},
        {"cut inside the extended table length",
         head + Be32(kClexSuffixes) + Be32(8) + Be32(2) + Bytes({'s', 0}) + Bytes({0, 0}),
         KODA_ERR_BAD_FORMAT, invalid},
        {"cut inside the extended table",
         head + Be32(kClexSuffixes) + Be32(16) + Be32(0) + Be32(8) + Bytes({'e', 's', 0}),
         KODA_ERR_READ, readError},
        {"last simple suffix without NUL",
         head + Section(kClexSuffixes, Be32(3) + Bytes({'s', 0, 'e'}) + Be32(0)) + data + index,
         KODA_ERR_BAD_FORMAT, invalid},
        {"last extended suffix without NUL",
         head + Section(kClexSuffixes, Be32(0) + Be32(2) + "ly") + data + index,
         KODA_ERR_BAD_FORMAT, invalid},
        {"cut inside the index", head + suffixes + data + index.substr(0, index.size() - 3),
         KODA_ERR_BAD_FORMAT, readError},
        {"index shorter than its count", head + suffixes + data + indexClaiming(1, 3),
         KODA_ERR_BAD_FORMAT, invalid},
        {"count that does not fit the index", head + suffixes + data + indexClaiming(2, 15),
         KODA_ERR_BAD_FORMAT, invalid},
        {"count above 65535", head + suffixes + data + indexClaiming(65536, 4 + 11 * 65536),
         KODA_ERR_BAD_FORMAT, invalid},
        {"no index section", head + suffixes + data, KODA_ERR_BAD_FORMAT, invalid},
        {"no data section", head + suffixes + index, KODA_ERR_BAD_FORMAT, invalid},
        {"index of no segment", head + suffixes + data + Section(kClexIndex, Be32(0)),
         KODA_ERR_BAD_FORMAT, invalid},
        {"two index sections", head + suffixes + data + index + index, KODA_ERR_BAD_FORMAT,
         invalid},
        {"two suffix sections", head + suffixes + suffixes + data + index, KODA_ERR_BAD_FORMAT,
         invalid},
    };
}

// The message with the file name in place of %s.
inline std::string WithFileName(const std::string& message, const std::string& fileName) {
    std::string text = message;
    size_t at = text.find("%s");
    // A plain replacement instead of a printf call, so a % in the file name is copied as it is.
    // Only the first %s is replaced, and a message without one comes back unchanged.
    if (at != std::string::npos) text.replace(at, 2, fileName);
    return text;
}

}  // namespace orthtest

#endif
