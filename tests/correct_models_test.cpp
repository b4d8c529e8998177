// The OCR confusion models the build installs, one a language, read as the
// correction layer reads them: every learned line must survive the reader,
// whose lines of a wrong shape are skipped without a word.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "correct/channel_model.h"
#include "testutil.h"

namespace {

const std::string kModels = ORTH_MODELS;

// The lines of learned substitutions: neither the header, a comment nor a
// generic cost.
size_t LearnedLines(std::string_view text) {
    size_t lines = 0, pos = text.find('\n');
    while (pos != std::string_view::npos && pos + 1 < text.size()) {
        size_t end = text.find('\n', pos + 1);
        std::string_view line = text.substr(
            pos + 1, end == std::string_view::npos ? std::string_view::npos : end - pos - 1);
        if (!line.empty() && line[0] != '#' && line[0] != '@') ++lines;
        pos = end;
    }
    return lines;
}

struct Shipped {
    const char* file;
    char letter;  // a letter of the language that some learned line holds (Windows-1252)
};

const Shipped kShipped[] = {
    {"ocr.confusions", 'm'},
    {"ocr.de.confusions", '\xFC'},  // u with diaeresis
    {"ocr.fr.confusions", '\xE9'},  // e with acute
    {"ocr.es.confusions", '\xF3'},  // o with acute
};

TEST(ShippedConfusions, EveryLearnedLineParses) {
    for (const Shipped& shipped : kShipped) {
        SCOPED_TRACE(shipped.file);
        std::string text = orthtest::ReadFile(kModels + "/" + shipped.file);
        orthcorrect::OcrModel model;
        ASSERT_TRUE(model.Parse(text));
        EXPECT_EQ(model.confusions().size(), LearnedLines(text));
        bool letterSeen = false;
        for (const orthcorrect::Confusion& c : model.confusions()) {
            letterSeen |= (c.meant + c.read).find(shipped.letter) != std::string::npos;
        }
        EXPECT_TRUE(letterSeen);
        // The learned costs matter: m read for rn is cheaper than an unknown letter.
        EXPECT_LT(model.Cost("mode", "rnode"), model.Cost("xode", "rnode"));
    }
}

}  // namespace
