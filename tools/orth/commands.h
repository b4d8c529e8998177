// The commands of the orth program. Each returns the exit status: 0 nothing
// found, 1 findings, 2 a usage or file error (reported on standard error).
#ifndef ORTH_TOOLS_COMMANDS_H
#define ORTH_TOOLS_COMMANDS_H

#include <optional>
#include <string>
#include <vector>

#include "input_text.h"
#include "options.h"
#include "orth_correct.h"
#include "subcommand.h"

namespace orthtool {

inline constexpr int kExitClean = 0;
inline constexpr int kExitFindings = 1;
inline constexpr int kExitError = 2;

// Writes "orth: MESSAGE" to standard error.
void ReportError(const std::string& message);
// Writes "orth: warning: MESSAGE" to standard error.
void ReportWarning(const std::string& message);

// The personal lexicon that the pipe adds words to, and that every checking
// command reads when it exists: $XDG_CONFIG_HOME/orth/user.lex, or
// ~/.config/orth/user.lex.
std::string DefaultUserLexiconPath();

// The warning for binary data: the file is passed over.
void ReportBinary(const std::string& label);

struct CheckSettings {
    SessionSettings session;
    std::vector<std::string> files;    // none, or "-": standard input; folders are walked
    std::vector<std::string> include;  // globs of the files of folders to check
    std::vector<std::string> exclude;  // globs of the files and folders to pass over
    bool list = false;
    bool json = false;         // JSON Lines: one object a line
    bool jsonArray = false;    // one JSON array of every finding
    bool byteColumns = false;  // columns count bytes of the line, not characters
};
int RunCheck(CheckSettings settings);

int RunSuggest(SessionSettings settings, const std::vector<std::string>& words);

// The share of the chance that a reported word is wrong and the candidate
// right, above which orth correct changes it (the benchmark chose it).
inline constexpr double kDefaultMinConfidence = ORTH_CORRECT_DEFAULT_MIN_CONFIDENCE;

struct CorrectSettings {
    SessionSettings session;
    std::vector<std::string> files;  // none, or "-": standard input
    double minConfidence = kDefaultMinConfidence;
    bool diff = false;
    bool json = false;
    bool inPlace = false;  // the original stays as FILE.bak
    bool force = false;    // rewrite read-only files too
};
int RunCorrect(CorrectSettings settings);

// The banner line that the pipe starts with and -v prints.
std::string PipeBanner();
// `byteOffsets`: the offsets of the answers count bytes of the line as sent
// instead of characters.
int RunPipe(SessionSettings settings, bool byteOffsets = false);

// Corrects the files in place, finding by finding, with the user's keys;
// a changed file's old text is kept as FILE.bak when `backup` is set, and
// read-only files are corrected only with `force`.
int RunInteractive(SessionSettings settings, const std::vector<std::string>& files, bool backup,
                   bool force);

// The language id of a new lexicon when none is given.
inline constexpr const char* kDefaultLanguage = "am";

struct CompressSettings {
    std::string output;
    std::string suffixFile;       // empty: derive the suffixes from the words
    std::string writeSuffixFile;  // empty: keep the derived suffixes to itself
    std::string language = kDefaultLanguage;
    std::string encoding = "utf-8";
    std::vector<std::string> wordLists;
    bool strict = false;      // a word that cannot be stored fails the run instead of being skipped
    bool plainForms = false;  // each word with accented letters also without them (cafe)
    // A language defaults file whose compound rules list the starts of the
    // words' compounds beside the lexicon; empty: none listed.
    std::string compoundRules;
};
int RunCompress(const CompressSettings& settings);

struct AddSettings {
    std::string lexicon;
    std::string word;
    std::string action = "i";
    std::string otherWord;
    std::string encoding = "utf-8";
};
int RunAdd(const AddSettings& settings);
int RunCreate(const std::string& lexicon, const std::string& language);
int RunWords(const std::string& lexicon, const std::string& encoding);
// Checks every segment of a lexicon: 0 when sound, 1 when damaged.
int RunVerify(const std::string& lexicon);

}  // namespace orthtool

#endif
