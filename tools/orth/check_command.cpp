// orth check: reports the findings of texts and of the text files of
// folders, as lines, as a word list, as JSON Lines (one JSON object a line)
// or as one JSON array.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>

#include "command_options.h"
#include "commands.h"
#include "markup_walk.h"
#include "output.h"
#include "session.h"
#include "terminal.h"
#include "text_files.h"
#include "text_stream.h"

namespace orthtool {
namespace {

// Proposals a finding gets by default in each output form.
constexpr int kTextProposals = 3;
constexpr int kJsonProposals = 5;

// Line and column (both from 1) of offsets of a text read chunk by chunk,
// asked for in text order; the engine text has one byte a character, so
// columns count characters.
class LinePosition {
  public:
    // Where an offset of the current chunk lies.
    std::pair<long, long> Of(int32_t offset) {
        auto at = static_cast<size_t>(offset);
        // Line ends are looked for with memchr: every chunk is scanned to its
        // end, even when no finding asks where it lies.
        while (scanned_ < at) {
            const void* end = std::memchr(chunk_.data() + scanned_, '\n', at - scanned_);
            if (end == nullptr) {
                scanned_ = at;
                break;
            }
            scanned_ = static_cast<size_t>(static_cast<const char*>(end) - chunk_.data()) + 1;
            ++line_;
            lineStart_ = static_cast<int64_t>(scanned_);
        }
        return {line_, static_cast<long>(static_cast<int64_t>(at) - lineStart_) + 1};
    }
    void Begin(std::string_view chunk) {
        chunk_ = chunk;
        scanned_ = 0;
    }
    // Counts the rest of the current chunk: the next one starts after it.
    void End() {
        Of(static_cast<int32_t>(chunk_.size()));
        lineStart_ -= static_cast<int64_t>(chunk_.size());
    }

  private:
    std::string_view chunk_;
    size_t scanned_ = 0;
    long line_ = 1;
    // Where the current line starts, relative to the chunk: before it for a
    // line that began in an earlier chunk.
    int64_t lineStart_ = 0;
};

// Columns as editors that count bytes want them (--byte-columns): the
// bytes of the line, in the text's own encoding, before the word.
class ColumnCount {
  public:
    ColumnCount(bool bytes, std::string_view source, Encoding encoding) {
        if (bytes) starts_ = CharacterStarts(source, encoding);
    }
    // `offset` counts characters from the chunk's start; a line that began in
    // an earlier chunk (one cut for its length) counts from there.
    std::pair<long, long> Of(std::pair<long, long> at, int32_t offset) const {
        if (starts_.empty()) return at;
        int64_t lineStart = std::max<int64_t>(0, int64_t{offset} - (at.second - 1));
        size_t byte =
            starts_[static_cast<size_t>(offset)] - starts_[static_cast<size_t>(lineStart)];
        int64_t before = int64_t{at.second} - 1 - (int64_t{offset} - lineStart);
        return {at.first, static_cast<long>(before + static_cast<int64_t>(byte)) + 1};
    }

  private:
    std::vector<size_t> starts_;  // empty: columns count characters
};

std::string Utf8(const std::string& engineBytes) {
    return FromEngine(engineBytes, Encoding::kUtf8);
}

std::string TextLine(const std::string& label, std::pair<long, long> at, const Finding& finding,
                     const Palette& palette) {
    // The result is a set of bits, of which a text line names a single kind; JsonLine lists all
    // that match.
    const char* kind = PrimaryKind(finding.result);
    const std::string& kindColour =
        (finding.result & KODA_CHECK_MISSPELLED) != 0 ? palette.misspelled : palette.otherKind;
    std::string line = label + ":" + std::to_string(at.first) + ":" + std::to_string(at.second) +
                       ": " + kindColour + kind + palette.reset + ": " + palette.word +
                       Utf8(finding.word) + palette.reset;
    for (size_t i = 0; i < finding.proposals.size(); ++i) {
        // The arrow comes before the first proposal and commas before the later ones, as in "teh
        // -> the, ten"; without proposals the line ends at the word.
        line += i == 0 ? " -> " : ", ";
        line += palette.proposal + Utf8(finding.proposals[i].word) + palette.reset;
    }
    return line;
}

std::string JsonLine(const std::string& label, std::pair<long, long> at, const Finding& finding) {
    nlohmann::json kinds = nlohmann::json::array();
    for (const KindName& kind : kFindingKinds) {
        if ((finding.result & kind.bit) != 0) kinds.push_back(kind.name);
    }
    // Made an array explicitly, since a default JSON value is null: a finding without proposals
    // then shows [] and not null.
    nlohmann::json suggestions = nlohmann::json::array();
    for (const Suggestion& s : finding.proposals) {
        suggestions.push_back({{"word", Utf8(s.word)}, {"score", s.score}});
    }
    // An empty replacement is written as null, not as an empty string.
    nlohmann::json object = {
        {"file", label},
        {"line", at.first},
        {"column", at.second},
        {"word", Utf8(finding.word)},
        {"result", finding.result},
        {"kinds", kinds},
        {"replacement", finding.replacement.empty() ? nlohmann::json(nullptr)
                                                    : nlohmann::json(Utf8(finding.replacement))},
        {"suggestions", suggestions},
    };
    // The indent of -1 keeps the object on one line, as JSON Lines needs. The replace handler puts
    // U+FFFD for bytes that are not UTF-8, which a file name may hold; the default handler would
    // throw.
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The texts of a run in order: standard input ("-"), the files named, and
// the text files of the folders named. A folder that cannot be read is
// reported and sets *failed.
std::vector<std::string> Inputs(const CheckSettings& settings, bool* failed) {
    std::vector<std::string> inputs;
    for (const std::string& name : settings.files) {
        // With an error code the test does not throw. A name that does not exist counts as no
        // folder and stays in the list, so that reading it later reports the reason.
        std::error_code error;
        if (name == "-" || !std::filesystem::is_directory(name, error)) {
            inputs.push_back(name);
            continue;
        }
        FolderWalk walk = TextFilesIn(name, settings.include, settings.exclude);
        for (const std::string& message : walk.errors) {
            ReportError(message);
            *failed = true;
        }
        // Files found by a walk that also met errors are still checked.
        inputs.insert(inputs.end(), walk.files.begin(), walk.files.end());
    }
    return inputs;
}

uint64_t FileBytes(const std::string& name) {
    std::error_code error;
    uintmax_t size = name == "-" ? 0 : std::filesystem::file_size(name, error);
    return error ? 0 : size;
}

uint64_t TotalBytes(const std::vector<std::string>& inputs) {
    uint64_t total = 0;
    for (const std::string& name : inputs) total += FileBytes(name);
    return total;
}

}  // namespace

int RunCheck(CheckSettings settings) {
    UsePersonalLexicon(settings.session);
    std::unique_ptr<Session> session;
    try {
        session = std::make_unique<Session>(settings.session);
    } catch (const ToolError& error) {
        ReportError(error.what());
        return kExitError;
    }
    bool json = settings.json || settings.jsonArray;
    int proposals =
        settings.list ? 0 : session->ProposalCount(json ? kJsonProposals : kTextProposals);
    if (settings.files.empty()) settings.files.push_back("-");

    bool findings = false;
    bool failed = false;
    std::vector<std::string> inputs = Inputs(settings, &failed);
    bool textForm = !settings.list && !json;
    Palette palette = Palette::With(textForm && ColoursWanted(stdout));
    long reported = 0;
    long filesWithFindings = 0;
    uint64_t doneBytes = 0;
    ProgressBar progress(TotalBytes(inputs), static_cast<long>(inputs.size()));
    if (settings.jsonArray) WriteOut("[");
    for (size_t index = 0; index < inputs.size(); ++index) {
        const std::string& name = inputs[index];
        long fileNumber = static_cast<long>(index + 1);
        std::string error;
        std::unique_ptr<TextStream> stream = TextStream::Open(name, &error);
        if (!stream) {
            progress.Clear();
            ReportError(error);
            failed = true;
            continue;
        }
        std::string label = name == "-" ? "<stdin>" : name;
        if (stream->layout() == TextLayout::kBinary) {
            progress.Clear();
            ReportBinary(label);
            doneBytes += FileBytes(name);
            continue;
        }
        Encoding encoding = TextEncoding(stream->layout(), session->encoding());
        bool html = (session->options() & KODA_OPT_HTML) != 0;
        LinePosition lines;
        DoubledWordContext before;
        MarkedWalk walk(*session, ModeOf(settings.session, name));
        session->BeginDocument();
        bool fileHasFindings = false;
        uint64_t fileBytes = 0;
        auto checkChunk = [&](const std::string& chunk) {
            std::string text = before.text() + ToEngineText(chunk, encoding);
            auto skipped = static_cast<int32_t>(before.text().size());
            std::string_view own = std::string_view(text).substr(before.text().size());
            lines.Begin(own);
            ColumnCount columns(settings.byteColumns, chunk, encoding);
            auto position = [&](int32_t offset) { return columns.Of(lines.Of(offset), offset); };
            auto onFinding = [&](const Finding& found) {
                Finding finding = found;
                finding.offset -= skipped;
                findings = true;
                std::string out;
                if (settings.list) {
                    if ((finding.result & kSpellingFindings) == 0) return;
                    out = Utf8(finding.word);
                } else if (json) {
                    out = JsonLine(label, position(finding.offset), finding);
                    if (settings.jsonArray) out.insert(0, reported == 0 ? "\n" : ",\n");
                } else {
                    out = TextLine(label, position(finding.offset), finding, palette);
                }
                if (!settings.jsonArray) out.push_back('\n');
                ++reported;
                fileHasFindings = true;
                progress.Clear();
                WriteOut(out);
                progress.Update(doneBytes + fileBytes + static_cast<uint64_t>(finding.offset),
                                fileNumber);
            };
            walk.Walk(text, proposals, onFinding, {}, skipped);
            lines.End();
            before.After(own);
            fileBytes += chunk.size();
            return true;
        };
        if (!ReadChunks(*stream, html, BlockBytes(), checkChunk)) {
            progress.Clear();
            ReportError(stream->error());
            failed = true;
        }
        if (fileHasFindings) ++filesWithFindings;
        doneBytes += stream->sourceSize();
        progress.Update(doneBytes, fileNumber);
    }
    progress.Clear();
    if (settings.jsonArray) WriteOut(reported == 0 ? "]\n" : "\n]\n");
    if (textForm && IsTerminal(stdout)) {
        WriteOut(SummaryLine(reported, filesWithFindings, static_cast<long>(inputs.size())) + "\n");
    }
    FlushOut();
    if (failed) return kExitError;
    return findings ? kExitFindings : kExitClean;
}

namespace {

// How orth check chooses its texts and writes its findings.
void AddOutputOptions(CLI::App& command, CheckSettings& check) {
    command
        .add_option("--include", check.include,
                    "in folders, check only the files that match this glob (repeatable)")
        ->allow_extra_args(false)
        ->type_name("GLOB");
    command
        .add_option("--exclude", check.exclude,
                    "in folders, pass over the files and folders that match (repeatable)")
        ->allow_extra_args(false)
        ->type_name("GLOB");
    CLI::Option* list = command.add_flag("--list", check.list, "print only the misspelled words");
    CLI::Option* json =
        command.add_flag("--json", check.json, "print JSON Lines: one JSON object a finding")
            ->excludes(list);
    command.add_flag("--json-array", check.jsonArray, "print one JSON array of every finding")
        ->excludes(list)
        ->excludes(json);
}

// --byte-columns, or --columns bytes|characters.
void AddColumnOptions(CLI::App& command, CheckSettings& check) {
    CLI::Option* bytes = command.add_flag(
        "--byte-columns", check.byteColumns,
        "columns count bytes of the line (as vim's quickfix list does), not characters");
    command
        .add_option_function<std::string>(
            "--columns", [&check](const std::string& unit) { check.byteColumns = unit == "bytes"; },
            "what columns count: characters (the default) or bytes")
        ->type_name("UNIT")
        ->check(CLI::IsMember({"characters", "bytes"}))
        ->excludes(bytes);
}

}  // namespace

CommandRun AddCheckCommand(CLI::App& command) {
    auto check = std::make_shared<CheckSettings>();
    AddSessionOptions(command, check->session);
    command.add_option("files", check->files,
                       "the texts to check, or folders of them ('-': standard input)");
    AddOutputOptions(command, *check);
    AddModeOption(command, check->session);
    AddColumnOptions(command, *check);
    return [check] { return RunCheck(*check); };
}

}  // namespace orthtool
