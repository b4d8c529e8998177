// orth add, orth create and orth words: making and reading lexicons.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/api.h"
#include "engine/clex.h"
#include "engine/mclex.h"
#include "support/alloc.h"
#include "tools/orth/commands.h"
#include "tools/orth/session.h"

namespace orthtool {
namespace {

void PrintLine(const std::string& engineBytes, Encoding encoding) {
    std::string out = FromEngine(engineBytes, encoding);
    out.push_back('\n');
    std::fwrite(out.data(), 1, out.size(), stdout);
}

// The entries of a text lexicon in the form of its file lines: the word
// alone for an accepted word without replacement, else word, TAB, action and
// replacement.
void PrintTextEntries(LexiconRecord* lexicon, Encoding encoding) {
    int32_t size = LexGetWordsSize(lexicon);
    if (size <= 0) return;
    std::string entries(static_cast<size_t>(size), '\0');
    if (LexGetWords(lexicon, entries.data(), size) < 0) {
        throw ToolError{"cannot list the entries: " + ResultText(KODA_ERR_BUFFER_TOO_SMALL)};
    }
    for (size_t pos = 0; pos < entries.size() && entries[pos] != '\0';) {
        std::string entry(entries.c_str() + pos);
        pos += entry.size() + 1;
        size_t tab = entry.find('\t');
        bool plain = tab != std::string::npos && tab + 2 == entry.size() &&
                     entry[tab + 1] == KODA_ACTION_IGNORE;
        PrintLine(plain ? entry.substr(0, tab) : entry, encoding);
    }
}

int16_t PrintDecodedWord(const char*, const char* word, void* context) {
    PrintLine(word, *static_cast<const Encoding*>(context));
    return 1;  // go on with the next word
}

// Every word of a compressed lexicon read into memory: the segments in key
// order, each decoded in its own ascending order. A short-word entry is its
// key.
void PrintCompressedWords(const MclexRecord& lexicon, Encoding encoding) {
    ClexSuffixes suffixes{lexicon.simpleSuffixes, lexicon.numSimpleSuffixes, lexicon.extSuffixes,
                          lexicon.numExtSuffixes};
    for (int32_t i = 0; i < lexicon.numSegs; ++i) {
        const SegmentEntry& segment = lexicon.segTbl[i];
        if (ClexIsShortWordKey(segment.key)) {
            char word[4];
            ClexKeyText(segment.key, word);
            PrintLine(word, encoding);
            continue;
        }
        if (segment.data == nullptr) continue;
        Encoding context = encoding;
        MclexScanSegment(segment.data, segment.size, segment.key, lexicon.charWidth, &suffixes, "",
                         PrintDecodedWord, &context);
    }
}

Encoding EncodingOf(const std::string& name) {
    std::optional<Encoding> encoding = ParseEncoding(name);
    if (!encoding) throw ToolError{"unknown encoding '" + name + "'"};
    return *encoding;
}

int16_t OpenExisting(int16_t session, const std::string& path, int32_t memoryLimit) {
    if (std::filesystem::is_directory(path)) throw ToolError{path + ": is a folder, not a lexicon"};
    int16_t lexId = KODA_OpenLex(session, path.c_str(), memoryLimit);
    if (lexId < 0) throw ToolError{path + ": cannot open lexicon: " + ResultText(lexId)};
    return lexId;
}

template <typename Body>
int Guarded(Body body) {
    try {
        return body();
    } catch (const ToolError& error) {
        ReportError(error.what());
        return kExitError;
    }
}

}  // namespace

int RunAdd(const AddSettings& settings) {
    return Guarded([&] {
        Encoding encoding = EncodingOf(settings.encoding);
        std::optional<std::string> word = WordToEngine(settings.word, encoding);
        std::optional<std::string> other = WordToEngine(settings.otherWord, encoding);
        if (!word || !other) {
            throw ToolError{"the word holds a character that Windows-1252 cannot hold"};
        }
        // The engine would cut a longer word to its first 80 characters.
        if (word->size() > KODA_MAX_WORD || other->size() > KODA_MAX_WORD) {
            throw ToolError{settings.lexicon + ": cannot add '" + settings.word +
                            "': longer than 80 characters"};
        }
        EngineSession session;
        int16_t lexId = OpenExisting(session.id(), settings.lexicon, 0);
        uint16_t action = static_cast<unsigned char>(settings.action[0]);
        int16_t result = KODA_AddToLex(session.id(), lexId, word->c_str(), action,
                                       other->empty() ? nullptr : other->c_str());
        if (result < 0) {
            throw ToolError{settings.lexicon + ": cannot add '" + settings.word +
                            "': " + ResultText(result)};
        }
        return kExitClean;
    });
}

int RunCreate(const std::string& lexicon, const std::string& language) {
    return Guarded([&] {
        std::optional<uint16_t> id = ParseLanguage(language);
        if (!id) throw ToolError{"bad language id '" + language + "'"};
        EngineSession session;
        int16_t lexId = KODA_CreateLex(session.id(), lexicon.c_str(), *id);
        if (lexId < 0) throw ToolError{lexicon + ": cannot create lexicon: " + ResultText(lexId)};
        return kExitClean;
    });
}

int RunWords(const std::string& lexicon, const std::string& encodingName) {
    return Guarded([&] {
        Encoding encoding = EncodingOf(encodingName);
        EngineSession session;
        // A compressed file opens wholly into memory, where its segments
        // can be walked one after another.
        int16_t lexId = OpenExisting(session.id(), lexicon, -1);
        LexiconRecord* record = SessionLexicon(session.id(), lexId);
        if (record->kind == LEX_KIND_MFCLEX) {
            PrintCompressedWords(record->u.mfc.mclex, encoding);
        } else {
            PrintTextEntries(record, encoding);
        }
        std::fflush(stdout);
        return kExitClean;
    });
}

}  // namespace orthtool
