// Helpers for the text lexicon tests: a suggestion set with its own storage
// and a readable listing of a lexicon's entries.
#ifndef ORTH_TESTS_LEXICON_FIXTURE_H
#define ORTH_TESTS_LEXICON_FIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/suggset.h"

namespace lextest {

using Scored = std::vector<std::pair<std::string, int>>;

// A SuggestionSet over storage of its own.
class TestSet {
  public:
    explicit TestSet(int32_t capacity = 8) : storage_(capacity > 0 ? capacity : 1) {
        set_.entries = storage_.data();
        set_.count = 0;
        set_.capacity = capacity;
    }
    TestSet(const TestSet&) = delete;
    TestSet& operator=(const TestSet&) = delete;

    SuggestionSet* get() { return &set_; }
    void Add(const char* word, int16_t score) { SuggestionSetAdd(&set_, word, score); }
    Scored Entries() const {
        Scored entries;
        for (int32_t i = 0; i < set_.count; ++i) {
            entries.emplace_back(set_.entries[i].word, set_.entries[i].score);
        }
        return entries;
    }

  private:
    std::vector<SuggestionEntry> storage_;
    SuggestionSet set_;
};

// The entries as the lexicon lists them, one "word TAB action otherWord"
// text each. Fails the test when the listing does not add up.
// `sizeOf` and `list` take the record: the dispatched operations on a
// LexiconRecord or a kind's own methods on its record.
template <typename Record, typename SizeOf, typename List>
std::vector<std::string> ListEntries(Record* lex, SizeOf sizeOf, List list) {
    std::vector<std::string> entries;
    int32_t size = sizeOf(lex);
    EXPECT_GE(size, 1);
    if (size < 1) return entries;
    std::vector<char> buffer(static_cast<size_t>(size), 'x');
    int32_t count = list(lex, buffer.data(), size);
    EXPECT_GE(count, 0);
    size_t pos = 0;
    for (int32_t i = 0; i < count && pos < buffer.size(); ++i) {
        std::string entry(buffer.data() + pos, strnlen(buffer.data() + pos, buffer.size() - pos));
        pos += entry.size() + 1;
        entries.push_back(entry);
    }
    // One more NUL ends the list, and it is the buffer's last byte.
    EXPECT_EQ(pos + 1, buffer.size());
    if (pos < buffer.size()) {
        EXPECT_EQ(buffer[pos], '\0');
    }
    return entries;
}

}  // namespace lextest

#endif
