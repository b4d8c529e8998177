// orth interactive: corrects files in place, finding by finding, as the
// external speller of editors and mail programs (nano, mutt ...).
//
// For each finding it shows where it is, the line with the word
// highlighted (marked below it off a terminal) and numbered proposals, and
// waits for a key:
//   1-5    replace the word with that proposal
//   r      type a word to put in its place
//   i, ' ' ignore this one             I  ignore the word from here on
//   a      add the word to the personal lexicon (and ignore it from here on)
//   q      quit: the changes made so far are kept
// A file is rewritten (atomically, the old text kept as FILE.bak unless
// --no-backup says the caller keeps its own copy) only when something
// changed. The exit status is 0 unless an error stopped it.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "command_options.h"
#include "commands.h"
#include "file_rewrite.h"
#include "host.h"
#include "keys.h"
#include "markup_walk.h"
#include "output.h"
#include "session.h"
#include "terminal.h"

namespace orthtool {
namespace {

constexpr int kChoices = 5;
// What the keys do, shown once at the start and again after an unknown key.
constexpr const char* kKeys =
    "Keys: 1-5 take that proposal, r type a word, i or space ignore, I ignore all,\n"
    "      a add to the lexicon, q quit (keeping the changes made)\n";
// Characters of context shown on each side of the word when the width of
// the screen is not known.
constexpr size_t kContext = 60;
// The context line's indent, and a column left free so that a full line
// does not wrap.
constexpr size_t kContextMargin = 4 + 1;

void Show(const std::string& text) {
    WriteOut(text);
    std::fflush(stdout);
}

// One change of the file: bytes [begin, end) become `bytes`.
struct Edit {
    size_t begin;
    size_t end;
    std::string bytes;
};

std::string ApplyEdits(const std::string& raw, const std::vector<Edit>& edits, size_t from,
                       size_t to) {
    std::string out;
    size_t at = from;
    for (const Edit& edit : edits) {
        if (edit.begin < from || edit.end > to) continue;
        out.append(raw, at, edit.begin - at);
        out += edit.bytes;
        at = edit.end;
    }
    out.append(raw, at, to - at);
    return out;
}

// Text of the file as the terminal shows it: UTF-8, one column a character.
std::string ForTerminal(std::string_view bytes, Encoding encoding) {
    std::string shown = FromEngine(ToEngineText(bytes, encoding), Encoding::kUtf8);
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') c = ' ';
    }
    return shown;
}

// At most `most` characters of a UTF-8 text, from its end or its start.
std::string Cut(const std::string& text, size_t most, bool keepEnd) {
    std::vector<size_t> starts = CharacterStarts(text, Encoding::kUtf8);
    size_t count = starts.size() - 1;
    if (count <= most) return text;
    if (keepEnd) return "\xE2\x80\xA6" + text.substr(starts[count - most]);
    return text.substr(0, starts[most]) + "\xE2\x80\xA6";
}

size_t Columns(const std::string& utf8) {
    return CharacterStarts(utf8, Encoding::kUtf8).size() - 1;
}

// The width of the screen: the terminal's, or else $COLUMNS; 0 when unknown.
size_t ScreenColumns() {
    int columns = HostTerminalColumns(stdout);
    if (columns <= 0) {
        const char* given = std::getenv("COLUMNS");
        columns = given != nullptr ? std::atoi(given) : 0;
    }
    return columns > 0 ? static_cast<size_t>(columns) : 0;
}

// At most `columns` columns of a text, an ellipsis included.
std::string Fit(const std::string& text, size_t columns, bool keepEnd) {
    if (Columns(text) <= columns) return text;
    return columns == 0 ? "" : Cut(text, columns - 1, keepEnd);
}

// Cuts the context either side of the word so that the line fits the
// screen; what one side does not need, the other may take.
void FitContext(std::string& before, std::string& after, size_t wordColumns, size_t screen) {
    if (screen == 0) {
        before = Cut(before, kContext, true);
        after = Cut(after, kContext, false);
        return;
    }
    size_t room = screen > kContextMargin + wordColumns ? screen - kContextMargin - wordColumns : 0;
    size_t beforeColumns = Columns(before);
    size_t afterColumns = Columns(after);
    if (beforeColumns + afterColumns <= room) return;
    size_t half = room / 2;
    size_t forBefore = afterColumns < room - half ? room - afterColumns : half;
    forBefore = std::min(forBefore, beforeColumns);
    before = Fit(before, forBefore, true);
    after = Fit(after, room - forBefore, false);
}

enum class Answer { kNext, kIgnoreAll, kQuit };

class Corrector {
  public:
    // `raw` is text in `encoding` (UTF-16 comes converted to UTF-8).
    Corrector(Session& session, const std::string& name, std::string raw, Encoding encoding,
              Mode mode, KeyReader& keys)
        : session_(session),
          mode_(mode),
          name_(name),
          raw_(std::move(raw)),
          encoding_(encoding),
          text_(ToEngineText(raw_, encoding_)),
          starts_(CharacterStarts(raw_, encoding_)),
          keys_(keys),
          highlight_(ColoursWanted(stdout)) {}

    // Goes through the findings; false when the user asked to quit.
    bool Run(std::set<std::string>& ignored) {
        std::vector<Finding> findings;
        MarkedWalk walk(session_, mode_);
        session_.BeginDocument();
        std::string prose = text_;
        walk.Walk(prose, kChoices, [&](const Finding& f) { findings.push_back(f); });
        for (const Finding& finding : findings) {
            if (ignored.count(finding.word) != 0) continue;
            Answer answer = Ask(finding);
            if (answer == Answer::kQuit) return false;
            if (answer == Answer::kIgnoreAll) ignored.insert(finding.word);
        }
        return true;
    }

    const std::vector<Edit>& edits() const { return edits_; }
    std::string Result() const { return ApplyEdits(raw_, edits_, 0, raw_.size()); }

  private:
    size_t ByteAt(int32_t offset) const { return starts_[static_cast<size_t>(offset)]; }

    // The line (from 1) of a byte offset. Findings come in text order, so
    // the count goes on from where the last one stopped.
    long LineNumber(size_t offset) {
        if (offset < countedTo_) {
            countedTo_ = 0;
            linesBefore_ = 0;
        }
        for (; countedTo_ < offset; ++countedTo_) linesBefore_ += raw_[countedTo_] == '\n' ? 1 : 0;
        return linesBefore_ + 1;
    }

    void ShowFinding(const Finding& finding, size_t begin, size_t end) {
        size_t newline = begin == 0 ? std::string::npos : raw_.rfind('\n', begin - 1);
        size_t lineStart = newline == std::string::npos ? 0 : newline + 1;
        size_t lineEnd = raw_.find('\n', end);
        if (lineEnd == std::string::npos) lineEnd = raw_.size();

        long line = LineNumber(lineStart);
        long column =
            static_cast<long>(finding.offset) -
            static_cast<long>(std::lower_bound(starts_.begin(), starts_.end(), lineStart) -
                              starts_.begin()) +
            1;
        std::string word = ForTerminal(raw_.substr(begin, end - begin), encoding_);
        std::string before = ForTerminal(ApplyEdits(raw_, edits_, lineStart, begin), encoding_);
        std::string after = ForTerminal(raw_.substr(end, lineEnd - end), encoding_);
        FitContext(before, after, Columns(word), screenColumns_);

        std::string out = "\n" + name_ + ":" + std::to_string(line) + ":" + std::to_string(column) +
                          ": " + PrimaryKind(finding.result) + ": " + word + "\n    ";
        if (highlight_) {
            out += before + "\x1b[7m" + word + "\x1b[0m" + after + "\n";
        } else {
            out += before + word + after + "\n    " + std::string(Columns(before), ' ') +
                   std::string(Columns(word), '^') + "\n";
        }
        for (size_t i = 0; i < finding.proposals.size(); ++i) {
            out += (i == 0 ? "  " : "   ") + std::to_string(i + 1) + ") " +
                   FromEngine(finding.proposals[i].word, Encoding::kUtf8);
        }
        if (!finding.proposals.empty()) out += "\n";
        Show(out);
    }

    std::string Prompt(const Finding& finding) const {
        size_t count = finding.proposals.size();
        std::string choices = count == 0   ? ""
                              : count == 1 ? "1 "
                                           : "1-" + std::to_string(count) + " ";
        return "[" + choices + "r i I a q] ";
    }
    Answer Ask(const Finding& finding) {
        size_t begin = ByteAt(finding.offset);
        size_t end = ByteAt(finding.offset + static_cast<int32_t>(finding.word.size()));
        ShowFinding(finding, begin, end);
        while (true) {
            Show(Prompt(finding));
            std::optional<char> key = keys_.Key();
            if (!key) {
                Show("\n");
                return Answer::kQuit;
            }
            char k = *key;
            if (k >= '1' && k < '1' + static_cast<int>(finding.proposals.size())) {
                const Suggestion& chosen = finding.proposals[static_cast<size_t>(k - '1')];
                Show(std::string(1, k) + " -> " + FromEngine(chosen.word, Encoding::kUtf8) + "\n");
                Replace(begin, end, FromEngine(chosen.word, encoding_));
                return Answer::kNext;
            }
            switch (k) {
                case 'r':
                    if (TypeReplacement(begin, end)) return Answer::kNext;
                    continue;
                case 'i':
                case ' ':
                    Show("i (ignored)\n");
                    return Answer::kNext;
                case 'I':
                    Show("I (ignored from here on)\n");
                    return Answer::kIgnoreAll;
                case 'a':
                    AddToLexicon(finding.word);
                    return Answer::kIgnoreAll;
                case 'q':
                    Show("q\n");
                    return Answer::kQuit;
                default:
                    Show((static_cast<unsigned char>(k) >= 0x20 && k != '\x7f' ? std::string(1, k)
                                                                               : "") +
                         "?\n" + kKeys);
            }
        }
    }

    // Reads a replacement; false when none was given (an empty line).
    bool TypeReplacement(size_t begin, size_t end) {
        while (true) {
            Show("r\nReplacement (empty to go back): ");
            std::optional<std::string> typed = keys_.Line();
            if (!keys_.terminal()) Show((typed ? *typed : "") + "\n");
            if (!typed || typed->empty()) return false;
            std::optional<std::string> engine = WordToEngine(*typed, Encoding::kUtf8);
            bool control = false;
            for (char c : *typed) control = control || static_cast<unsigned char>(c) < 0x20;
            if (control || (encoding_ == Encoding::kCp1252 && !engine)) {
                Show("cannot be written in this file's encoding; again\n");
                continue;
            }
            Replace(begin, end,
                    encoding_ == Encoding::kUtf8 ? *typed : FromEngine(*engine, encoding_));
            return true;
        }
    }

    // A replacement that leaves the word as it was is no change.
    void Replace(size_t begin, size_t end, std::string bytes) {
        if (raw_.compare(begin, end - begin, bytes) == 0) {
            Show("(the same word: nothing changed)\n");
            return;
        }
        edits_.push_back({begin, end, std::move(bytes)});
    }

    void AddToLexicon(const std::string& word) {
        try {
            session_.AddToUserLexicon(word, KODA_ACTION_IGNORE, DefaultUserLexiconPath());
            Show("a (added to the lexicon)\n");
        } catch (const ToolError& error) {
            Show(std::string("a: cannot add the word: ") + error.what() +
                 "; ignored from here on\n");
        }
    }

    Session& session_;
    Mode mode_;
    std::string name_;
    std::string raw_;
    Encoding encoding_;
    std::string text_;
    std::vector<size_t> starts_;
    KeyReader& keys_;
    bool highlight_;
    size_t screenColumns_ = ScreenColumns();
    std::vector<Edit> edits_;
    size_t countedTo_ = 0;
    long linesBefore_ = 0;
};

// The text of a file, or nothing with the reason in *error.
std::optional<InputText> ReadWhole(const std::string& name, std::string* error) {
    errno = 0;
    std::ifstream in(name, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), {});
    if (!in.is_open() || in.bad()) {
        *error = name + ": cannot read: " + std::strerror(errno != 0 ? errno : EIO);
        return std::nullopt;
    }
    return DecodeInput(std::move(text));
}

// Refuses a file that cannot even be opened, before any key help is shown.
void CheckReadable(const std::string& name) {
    errno = 0;
    std::ifstream in(name, std::ios::binary);
    if (!in.is_open()) {
        throw ToolError{name + ": cannot read: " + std::strerror(errno != 0 ? errno : EIO)};
    }
}

std::string Changes(size_t count) {
    return std::to_string(count) + (count == 1 ? " change" : " changes");
}

}  // namespace

int RunInteractive(SessionSettings settings, const std::vector<std::string>& files, bool backup,
                   bool force) {
    UsePersonalLexicon(settings);
    std::unique_ptr<Session> session;
    try {
        for (const std::string& name : files) {
            if (name == "-") throw ToolError{"orth interactive corrects files: '-' is refused"};
            std::error_code error;
            if (std::filesystem::is_directory(name, error)) {
                throw ToolError{name + ": is a folder, not a text"};
            }
            CheckReadable(name);
            CheckRewritable(name, force);  // before any work that could not be saved
        }
        session = std::make_unique<Session>(settings);
    } catch (const ToolError& error) {
        ReportError(error.what());
        return kExitError;
    }
    KeyReader keys;
    std::set<std::string> ignored;
    Show(kKeys);
    for (const std::string& name : files) {
        std::string error;
        std::optional<InputText> input = ReadWhole(name, &error);
        if (!input) {
            ReportError(error);
            return kExitError;
        }
        if (input->layout == TextLayout::kBinary) {
            ReportBinary(name);
            continue;
        }
        // Refused before any question: no change to it could be saved.
        if (!input->exact) {
            ReportError(name + ": " + kNotWrittenBack);
            return kExitError;
        }
        Corrector corrector(*session, name, input->text, input->EncodingOf(session->encoding()),
                            ModeOf(settings, name), keys);
        bool goOn = corrector.Run(ignored);
        if (corrector.edits().empty()) {
            Show(name + ": nothing changed\n");
        } else {
            try {
                std::string note =
                    RewriteFile(name, input->ForFile(corrector.Result()), backup, force);
                if (!note.empty()) ReportWarning(note);
            } catch (const ToolError& error) {
                ReportError(error.what());
                return kExitError;
            }
            std::string kept = backup ? "; the old text is in " + BackupPath(name) : "";
            Show(name + ": " + Changes(corrector.edits().size()) + " saved" + kept + "\n");
        }
        if (!goOn) break;
    }
    return kExitClean;
}

CommandRun AddInteractiveCommand(CLI::App& command) {
    struct Arguments {
        SessionSettings settings;
        std::vector<std::string> files;
        bool noBackup = false;
        bool force = false;
    };
    auto arguments = std::make_shared<Arguments>();
    AddSessionOptions(command, arguments->settings);
    AddModeOption(command, arguments->settings);
    command.add_option("files", arguments->files, "the files to correct")->required();
    command.add_flag("-x,--no-backup", arguments->noBackup,
                     "keep no FILE.bak (for an editor's temporary copy; mail programs pass -x)");
    command.add_flag("--force", arguments->force, "correct read-only files too (their mode stays)");
    return [arguments] {
        return RunInteractive(arguments->settings, arguments->files, !arguments->noBackup,
                              arguments->force);
    };
}

}  // namespace orthtool
