// orth compress: makes a compressed lexicon from word lists.
//
// The compressor takes one sorted word list a segment key, so the lists are
// merged into one first: read, converted to Windows-1252, checked, sorted
// and freed of repeated words, then written to a temporary list that the
// compressor reads. Without a suffix file the suffix tables are derived
// from the merged words.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_set>
#include <vector>

#include "command_options.h"
#include "commands.h"
#include "compounds.h"
#include "exit_cleanup.h"
#include "file_rewrite.h"
#include "host.h"
#include "language_defaults.h"
#include "orth_chars.h"
#include "orth_internal.h"
#include "output.h"
#include "proposals.h"
#include "session.h"
#include "suffixes.h"
#include "text_stream.h"
#include "verify.h"

namespace orthtool {
namespace {

// Where a word of the merged list came from.
struct Origin {
    size_t file;
    long line;
};

struct Word {
    std::string bytes;  // Windows-1252
    Origin origin;
};

// A temporary folder for the merged list and the suffix file, removed with
// its contents when the object goes, or on a signal that ends the command.
// Its name carries the process id, so that the folders of killed runs are
// removed by the next one.
class ScratchFolder {
  public:
    ScratchFolder() {
        HostRemoveDeadScratchFolders(kStem);
        EndingSignalsHeld held;  // until the folder is listed
        std::string made = HostCreateUniqueFolder(kStem + std::to_string(HostProcessId()) + "-");
        if (made.empty()) {
            std::error_code ignored;
            throw ToolError{"cannot make a temporary folder in " +
                            std::filesystem::temp_directory_path(ignored).string()};
        }
        path_ = made;
        listed_.push_back(ListTemporary(made, true));
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        for (int slot : listed_) ForgetTemporary(slot);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    // The name of a file in the folder, removed with it.
    std::string File(const char* name) {
        std::string file = (path_ / name).string();
        listed_.push_back(ListTemporary(file, false));
        return file;
    }

  private:
    static inline const std::string kStem = "orth-compress-";
    std::filesystem::path path_;
    std::vector<int> listed_;  // slots in exit_cleanup.h's list
};

// The compressed lexicon is written to a new file in the target's folder and
// put in the target's place only once the run has succeeded and the file
// reads back whole, so that a failed run (a full disk, a size limit) leaves
// the old lexicon as it was. A symbolic link is written through: the file it
// leads to is replaced. A target that exists but is no regular file (a
// device, a pipe) is written in place.
class PendingOutput {
  public:
    explicit PendingOutput(const std::string& target) : target_(target) {
        namespace fs = std::filesystem;
        std::error_code error;
        if (fs::is_directory(target, error)) throw ToolError{target + ": is a folder"};
        fs::path file = target;
        if (fs::is_symlink(file, error)) {
            fs::path resolved = fs::canonical(file, error);
            if (!error) file = resolved;
        }
        fs::file_status status = fs::status(file, error);
        if (fs::exists(status) && !fs::is_regular_file(status)) {
            temporary_ = target;
            return;
        }
        // The new lexicon gets the old one's permissions, or those of a new file.
        // A link that leads to no file is replaced itself.
        OrthRemoveDeadReplacements(file.string().c_str());
        replacement_.emplace(file.string(), FileReplacement::Links::kFollowToFile);
        if (!replacement_->started() || !replacement_->Close()) {
            throw ToolError{target + ": cannot write the lexicon: " + replacement_->reason()};
        }
        temporary_ = replacement_->temporaryName();
    }
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;

    // The file that the compressor writes.
    const std::string& path() const { return temporary_; }

    void Commit() {
        if (!replacement_) return;  // written in place
        if (!replacement_->Commit()) {
            throw ToolError{target_ + ": cannot replace: " + replacement_->reason()};
        }
    }

  private:
    std::string target_;
    std::string temporary_;
    std::optional<FileReplacement> replacement_;  // none when written in place
};

// The written lexicon must open and decode whole before it replaces anything.
void ReadBack(const std::string& written, const std::string& target) {
    Verdict verdict;
    try {
        verdict = VerifyLexicon(written);
    } catch (const ToolError&) {
        throw ToolError{target + ": cannot compress: the lexicon written does not read back"};
    }
    if (!verdict.problems.empty()) {
        throw ToolError{target + ": cannot compress: the lexicon written does not read back: " +
                        verdict.problems.front()};
    }
}

// Calls onLine for each line of a file, read a block at a time: lines end
// at LF, a CR before it is dropped, and a last line without an end counts
// too. A read that fails before the end is an error, never a shorter list.
// Returns the size of the file.
uintmax_t ForEachLine(const std::string& path,
                      const std::function<void(const std::string&)>& onLine) {
    std::error_code ignored;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr || std::filesystem::is_directory(path, ignored)) {
        if (file != nullptr) std::fclose(file);
        throw ToolError{path + ": cannot read"};
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, &std::fclose);
    std::string line;
    std::vector<char> block(kBlockBytes);
    size_t got;
    uintmax_t size = 0;
    auto take = [&] {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        onLine(line);
        line.clear();
    };
    while ((got = std::fread(block.data(), 1, block.size(), file)) > 0) {
        size += got;
        for (size_t at = 0; at < got;) {
            const char* end =
                static_cast<const char*>(std::memchr(block.data() + at, '\n', got - at));
            size_t stop = end == nullptr ? got : static_cast<size_t>(end - block.data());
            line.append(block.data() + at, stop - at);
            at = stop;
            if (end != nullptr) {
                take();
                ++at;
            }
        }
    }
    if (std::ferror(file) != 0) throw ToolError{path + ": cannot read: " + std::strerror(errno)};
    if (!line.empty()) take();
    return size;
}

std::string Where(const std::string& file, long line) {
    return file + ":" + std::to_string(line);
}

// A word's characters must be letters, digits, punctuation or blanks, as
// the compressor takes them.
bool IsStorableWord(const std::string& word) {
    for (char c : word) {
        if (!OrthIsWordCharacter(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Why a line's word cannot be stored, or nothing when it can.
std::optional<std::string> WhyNotStorable(const std::optional<std::string>& word) {
    if (!word) return "holds a character that Windows-1252 cannot hold";
    if (word->size() > KODA_MAX_WORD) return "word longer than 80 characters";
    if (!IsStorableWord(*word)) return "invalid character in word";
    return std::nullopt;
}

// The words a run passed over, the first few of them by place and reason.
struct SkippedWords {
    static constexpr size_t kNamed = 3;
    long count = 0;
    std::vector<std::string> named;

    void Add(const std::string& where) {
        ++count;
        if (named.size() < kNamed) named.push_back(where);
    }
    void Report() const {
        if (count == 0) return;
        std::string list;
        for (const std::string& one : named) list += (list.empty() ? "" : "; ") + one;
        if (static_cast<size_t>(count) > named.size()) list += "; ...";
        ReportWarning("passed over " + std::to_string(count) + (count == 1 ? " word" : " words") +
                      " that a lexicon cannot hold (" + list + "); --strict refuses them");
    }
};

std::vector<Word> ReadWordLists(const std::vector<std::string>& files, Encoding encoding,
                                bool strict, bool plainForms, uintmax_t* inputBytes) {
    std::vector<Word> words;
    SkippedWords skipped;
    *inputBytes = 0;
    for (size_t f = 0; f < files.size(); ++f) {
        long lineNumber = 0;
        *inputBytes += ForEachLine(files[f], [&](const std::string& line) {
            ++lineNumber;
            // The compressor passes over empty lines and comments.
            if (line.empty() || line[0] == '#') return;
            std::optional<std::string> word = WordToEngine(line, encoding);
            if (std::optional<std::string> why = WhyNotStorable(word)) {
                std::string where = Where(files[f], lineNumber) + ": " + *why;
                if (strict) throw ToolError{where};
                skipped.Add(where);
                return;
            }
            if (plainForms) {
                if (std::optional<std::string> plain = PlainForm(*word)) {
                    words.push_back({std::move(*plain), {f, lineNumber}});
                }
            }
            words.push_back({std::move(*word), {f, lineNumber}});
        });
    }
    skipped.Report();
    std::stable_sort(words.begin(), words.end(),
                     [](const Word& a, const Word& b) { return a.bytes < b.bytes; });
    words.erase(std::unique(words.begin(), words.end(),
                            [](const Word& a, const Word& b) { return a.bytes == b.bytes; }),
                words.end());
    return words;
}

// Writes the file whole, or fails with the system's reason.
void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) throw ToolError{path + ": cannot write: " + std::strerror(errno)};
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    int reason = errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        reason = errno;
    }
    if (!written) throw ToolError{path + ": cannot write: " + std::strerror(reason)};
}

// The suffix lines of a given suffix file, converted line by line. A
// comment line stays a comment line, so that the numbering does not change,
// but only its '#' is kept: its text may hold any character, and the
// compressor reads a line longer than its buffer as several lines. A suffix
// line is cut to the characters the compressor keeps, for the same reason.
std::string ConvertSuffixFile(const std::string& path, Encoding encoding) {
    std::string converted;
    long number = 0;
    ForEachLine(path, [&](const std::string& text) {
        ++number;
        if (!text.empty() && text[0] == '#') {
            converted += "#\r\n";
            return;
        }
        std::optional<std::string> line = WordToEngine(text, encoding);
        if (!line) {
            throw ToolError{Where(path, number) +
                            ": holds a character that Windows-1252 cannot hold"};
        }
        converted += line->substr(0, kLongestSuffix) + "\r\n";
    });
    return converted;
}

std::string SuffixFileText(const SuffixTables& tables, size_t words, Encoding encoding,
                           const char* lineEnd) {
    std::string text = "# Suffixes derived by orth compress from " + std::to_string(words) +
                       " words." + lineEnd +
                       "# The first 30 suffix lines are the simple suffixes, the next 255 the "
                       "extended ones." +
                       lineEnd;
    text += std::string("# simple") + lineEnd;
    for (const std::string& s : tables.simple) text += FromEngine(s, encoding) + lineEnd;
    text += std::string("# extended") + lineEnd;
    for (const std::string& s : tables.extended) text += FromEngine(s, encoding) + lineEnd;
    return text;
}

// The compound rules of a language's defaults file, read before anything is
// compressed: a file without them is an error.
CompoundRules CompoundRulesOf(const std::string& defaultsFile) {
    std::string error;
    // The defaults file stands for a lexicon of its own name: the rules are read from it.
    std::optional<LanguageDefaults> language = ReadLanguageDefaults(defaultsFile, &error);
    if (!language) throw ToolError{error};
    if (!language->compounds.Forms()) {
        throw ToolError{defaultsFile + ": no compound rules (compound-min)"};
    }
    CompoundRules rules = language->compounds;
    rules.parts.reset();
    return rules;
}

// Lists the parts of the compounds among the words beside the lexicon,
// under the compound rules of a language's defaults file: a word counts as
// it is listed, or capitalised at the start of a sentence. The count of
// parts listed.
size_t WriteCompoundParts(const std::vector<Word>& words, const CompoundRules& rules,
                          const std::string& lexicon) {
    std::unordered_set<std::string> listed;
    for (const Word& w : words) listed.insert(w.bytes);
    WordAccepted accepted = [&](const std::string& part) {
        if (listed.count(part) > 0) return true;
        std::string small = part;
        small[0] = static_cast<char>(orthchars::PairLower(static_cast<unsigned char>(small[0])));
        return small != part && listed.count(small) > 0;
    };
    // How many words each part begins or ends, each word counted once.
    std::map<std::string, int> starts;
    std::map<std::string, int> ends;
    for (const Word& w : words) {
        std::set<std::string> wordStarts;
        std::set<std::string> wordEnds;
        for (CompoundSplit& split : CompoundSplitsOf(w.bytes, rules, accepted)) {
            wordStarts.insert(std::move(split.start));
            wordEnds.insert(std::move(split.end));
        }
        for (const std::string& start : wordStarts) ++starts[start];
        for (const std::string& end : wordEnds) ++ends[end];
    }
    std::string text;
    size_t listedParts = 0;
    for (const auto& [start, count] : starts) {
        if (count < rules.startUses) continue;
        text += FromEngine(start, Encoding::kUtf8) + "-\n";
        ++listedParts;
    }
    for (const auto& [end, count] : ends) {
        if (rules.endUses == 0 || count < rules.endUses) continue;
        text += "-" + FromEngine(end, Encoding::kUtf8) + "\n";
        ++listedParts;
    }
    WriteFileBytes(CompoundPartsFileOf(lexicon), text);
    return listedParts;
}

size_t SegmentCount(const std::vector<Word>& words) {
    size_t count = 0;
    std::string previous;
    for (const Word& w : words) {
        std::string key = w.bytes.substr(0, 3);
        if (count == 0 || key != previous) ++count;
        previous = std::move(key);
    }
    return count;
}

void Compress(const CompressSettings& settings) {
    std::optional<Encoding> encoding = ParseEncoding(settings.encoding);
    if (!encoding) throw ToolError{"unknown encoding '" + settings.encoding + "'"};
    std::optional<uint16_t> language = ParseLanguage(settings.language);
    if (!language) throw ToolError{"bad language id '" + settings.language + "'"};

    std::optional<CompoundRules> compoundRules;
    if (!settings.compoundRules.empty()) compoundRules = CompoundRulesOf(settings.compoundRules);

    uintmax_t inputBytes = 0;
    std::vector<Word> words = ReadWordLists(settings.wordLists, *encoding, settings.strict,
                                            settings.plainForms, &inputBytes);
    if (words.empty()) throw ToolError{"the word lists hold no word"};

    ScratchFolder scratch;
    std::string suffixFile = scratch.File("suffixes.txt");
    std::string derivedNote;
    if (!settings.suffixFile.empty()) {
        WriteFileBytes(suffixFile, ConvertSuffixFile(settings.suffixFile, *encoding));
    } else {
        std::vector<std::string> sorted;
        sorted.reserve(words.size());
        for (const Word& w : words) sorted.push_back(w.bytes);
        SuffixTables tables = DeriveSuffixes(sorted);
        WriteFileBytes(suffixFile, SuffixFileText(tables, words.size(), Encoding::kCp1252, "\r\n"));
        if (!settings.writeSuffixFile.empty()) {
            WriteFileBytes(settings.writeSuffixFile,
                           SuffixFileText(tables, words.size(), *encoding, "\n"));
        }
        derivedNote = ", " + std::to_string(tables.simple.size()) + " simple and " +
                      std::to_string(tables.extended.size()) + " extended suffixes derived";
    }

    std::string merged;
    for (const Word& w : words) merged += w.bytes + "\r\n";
    std::string mergedFile = scratch.File("words.txt");
    WriteFileBytes(mergedFile, merged);

    PendingOutput output(settings.output);
    EngineSession session;
    int32_t errLine = 0;
    int16_t result = OrthCompressInit(session.id(), output.path().c_str(), suffixFile.c_str(),
                                      *language, &errLine);
    if (result < 0) {
        OrthCompressAbort(session.id());
        throw ToolError{settings.output + ": cannot write the lexicon: " + ResultText(result)};
    }
    result = OrthCompressFile(session.id(), mergedFile.c_str(), &errLine);
    if (result == KODA_OK) result = OrthCompressEnd(session.id());
    if (result < 0) {
        OrthCompressAbort(session.id());
        std::string where;
        if (result == KODA_ERR_BAD_WORD && errLine >= 1 &&
            static_cast<size_t>(errLine) <= words.size()) {
            const Origin& origin = words[static_cast<size_t>(errLine) - 1].origin;
            where = Where(settings.wordLists[origin.file], origin.line) + ": ";
        }
        throw ToolError{where + settings.output + ": cannot compress: " + ResultText(result)};
    }

    ReadBack(output.path(), settings.output);
    uintmax_t outputBytes = std::filesystem::file_size(output.path());
    output.Commit();
    if (compoundRules) {
        size_t parts = WriteCompoundParts(words, *compoundRules, settings.output);
        derivedNote += ", " + std::to_string(parts) + " parts of compounds listed";
    }
    double share = inputBytes == 0
                       ? 0.0
                       : 100.0 * static_cast<double>(outputBytes) / static_cast<double>(inputBytes);
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.1f%%", share);
    WriteOut(settings.output + ": " + std::to_string(words.size()) + " words in " +
             std::to_string(SegmentCount(words)) + " segments, " + std::to_string(outputBytes) +
             " bytes (" + percent + " of " + std::to_string(inputBytes) + " bytes of word lists)" +
             derivedNote + "\n");
    FlushOut();
}

}  // namespace

int RunCompress(const CompressSettings& settings) {
    try {
        Compress(settings);
        return kExitClean;
    } catch (const ToolError& error) {
        ReportError(error.what());
        return kExitError;
    }
}

CommandRun AddCompressCommand(CLI::App& command) {
    auto settings = std::make_shared<CompressSettings>();
    command.add_option("-o,--output", settings->output, "the compressed lexicon to write")
        ->required();
    CLI::Option* suffixes =
        command.add_option("--suffixes", settings->suffixFile,
                           "the suffix file (default: derive the suffixes from the words)");
    command
        .add_option("--write-suffixes", settings->writeSuffixFile,
                    "also write the derived suffixes to this file")
        ->excludes(suffixes);
    AddLanguageOption(command, settings->language);
    AddEncodingOption(command, settings->encoding, "the encoding of the word lists");
    command.add_flag("--strict", settings->strict,
                     "refuse word lists with a word no lexicon can hold");
    command.add_flag("--plain-forms", settings->plainForms,
                     "also store each word with accented letters in its plain form (cafe)");
    command
        .add_option("--compound-rules", settings->compoundRules,
                    "a language defaults file: also list the parts of the compounds among the "
                    "words, under its compound rules, beside the lexicon (NAME.parts)")
        ->type_name("FILE");
    command.add_option("wordlists", settings->wordLists, "the word lists")->required();
    return [settings] { return RunCompress(*settings); };
}

}  // namespace orthtool
