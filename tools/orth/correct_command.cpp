// orth correct: writes texts with the correction layer's corrections
// applied, and otherwise byte for byte as they were; or lists the changes as
// a unified diff or as JSON objects; or corrects the files in place.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>

#include "command_options.h"
#include "commands.h"
#include "file_rewrite.h"
#include "layer.h"
#include "markup_walk.h"
#include "session.h"
#include "text_stream.h"
#include "unified_diff.h"

namespace orthtool {
namespace {

// The correction layer learns from the words of the text it corrects: it
// is handed a text this many blocks (a MiB) at a time.
constexpr size_t kChunkBlocks = 16;

struct Change {
    uint32_t offset;  // in bytes of the input
    uint32_t length;
    std::string old;  // as in the input
    std::string replacement;
    double confidence;
    uint16_t source;
};

// The corrections of a text in this encoding, as byte ranges of the text.
// Only the prose that the markup mode leaves is corrected.
// The changes of the next chunk of whole lines of a text, its markup blanked
// by `filter`, whose state goes on from the chunks before.
std::vector<Change> ChangesOf(const std::string& raw, Encoding encoding, Session& session,
                              double minConfidence, MarkupFilter& filter) {
    std::string text = ToEngineText(raw, encoding);
    filter.MaskLines(text);
    std::vector<uint32_t> offsets = CharacterOffsets(raw, encoding);
    std::vector<Change> changes;
    for (const OrthCorrection& c : session.CorrectionLayer().Corrections(text, minConfidence)) {
        std::string word =
            text.substr(static_cast<size_t>(c.offset), static_cast<size_t>(c.length));
        // A compound of listed words is no misspelling to correct.
        if (session.CheckWord(word, nullptr) == KODA_CHECK_MISSPELLED &&
            session.AcceptedAsCompound(word)) {
            continue;
        }
        uint32_t from = offsets[static_cast<size_t>(c.offset)];
        uint32_t to = offsets[static_cast<size_t>(c.offset + c.length)];
        changes.push_back({from, to - from, raw.substr(from, to - from),
                           FromEngine(c.replacement, encoding), c.confidence, c.source});
    }
    return changes;
}

// Copies the input between the changes and puts each replacement where its old bytes stood. For "a
// teh b" with a change at 2 of length 3, it copies "a ", adds "the", moves to 5 and ends with "
// b". A change that began before the last one ended would make the unsigned length wrap.
std::string Apply(const std::string& raw, const std::vector<Change>& changes) {
    std::string out;
    out.reserve(raw.size() + 64);
    size_t at = 0;
    for (const Change& c : changes) {
        out.append(raw, at, c.offset - at);
        out += c.replacement;
        at = c.offset + c.length;
    }
    out.append(raw, at, std::string::npos);
    return out;
}

// One JSON object a change, with its line and column (from 1; columns count
// characters) and its offset in bytes of the file, for a text read chunk by
// chunk.
class JsonChanges {
  public:
    JsonChanges(std::string label, TextLayout layout, bool byteOrderMark, Encoding encoding)
        : label_(std::move(label)),
          layout_(layout),
          encoding_(encoding),
          sourceOffset_(IsUtf16(layout) && byteOrderMark ? 2 : 0) {}

    std::string Of(std::string_view raw, const std::vector<Change>& changes) {
        std::string out;
        size_t at = 0;
        for (const Change& c : changes) {
            Advance(raw, at, c.offset);
            at = c.offset;
            long column = columnBase_ +
                          CharacterCount(raw.substr(lineStart_, c.offset - lineStart_), encoding_) +
                          1;
            nlohmann::json object = {
                {"file", label_},
                {"line", line_},
                {"column", column},
                {"offset", sourceOffset_},
                {"old", FromEngine(ToEngineText(c.old, encoding_), Encoding::kUtf8)},
                {"new", FromEngine(ToEngineText(c.replacement, encoding_), Encoding::kUtf8)},
                {"source", OrthCorrectSourceName(c.source)},
                {"confidence", std::round(c.confidence * 1000) / 1000},
            };
            out += object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        }
        Advance(raw, at, raw.size());
        // The next chunk goes on with the line this one ends in.
        columnBase_ += CharacterCount(raw.substr(lineStart_), encoding_);
        lineStart_ = 0;
        return out;
    }

  private:
    // Counts the line ends and source bytes of raw[from, to).
    void Advance(std::string_view raw, size_t from, size_t to) {
        sourceOffset_ += SourceBytesOf(layout_, raw.substr(from, to - from));
        for (size_t k = from; k < to; ++k) {
            if (raw[k] == '\n') ++line_, lineStart_ = k + 1, columnBase_ = 0;
        }
    }

    std::string label_;
    TextLayout layout_;
    Encoding encoding_;
    uint64_t sourceOffset_;
    long line_ = 1;
    size_t lineStart_ = 0;  // in the current chunk
    long columnBase_ = 0;   // characters of the line before the current chunk
};

// Success means that the stream took the bytes; buffered ones may still fail, which the flush at
// the end of RunCorrect catches.
bool Emit(const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

int WriteFailure() {
    ReportError("cannot write the output: " + std::string(std::strerror(errno)));
    return kExitError;
}

}  // namespace

int RunCorrect(CorrectSettings settings) {
    UsePersonalLexicon(settings.session);
    if (settings.files.empty()) settings.files.push_back("-");
    if (settings.inPlace) {
        for (const std::string& name : settings.files) {
            if (name == "-") {
                ReportError("--in-place needs files, not standard input");
                return kExitError;
            }
        }
    }
    std::unique_ptr<Session> session;
    try {
        session = std::make_unique<Session>(settings.session);
        session->CorrectionLayer();
    } catch (const ToolError& error) {
        ReportError(error.what());
        return kExitError;
    }
    double minConfidence = settings.minConfidence;

    bool changed = false, failed = false;
    for (const std::string& name : settings.files) {
        std::string label = name == "-" ? "<stdin>" : name;
        std::string error;
        std::unique_ptr<TextStream> stream = TextStream::Open(name, &error);
        if (!stream) {
            ReportError(error);
            failed = true;
            continue;
        }
        bool toOutput = !settings.json && !settings.diff && !settings.inPlace;
        if (stream->layout() == TextLayout::kBinary) {
            // Passed through as it is: a filter keeps what it cannot correct.
            ReportBinary(label);
            for (std::string piece; toOutput && stream->Next(&piece);) {
                if (!Emit(piece)) return WriteFailure();
            }
            if (toOutput && !stream->error().empty()) {
                ReportError(stream->error());
                failed = true;
            }
            continue;
        }
        Encoding encoding = TextEncoding(stream->layout(), session->encoding());
        JsonChanges json(label, stream->layout(), stream->byteOrderMark(), encoding);
        UnifiedDiff diff(label);
        MarkupFilter filter(ModeOf(settings.session, name));
        std::string corrected;  // the whole text, for --in-place
        bool fileChanged = false, firstChunk = true, writeFailed = false;
        auto correctChunk = [&](const std::string& raw) {
            std::vector<Change> changes = ChangesOf(raw, encoding, *session, minConfidence, filter);
            std::string chunk = Apply(raw, changes);
            fileChanged = fileChanged || !changes.empty();
            std::string report;
            if (settings.json) {
                report = json.Of(raw, changes);
            } else if (settings.diff) {
                report = diff.Add(raw, chunk);
            } else if (settings.inPlace) {
                corrected += chunk;
            } else {
                report =
                    TextForFile(stream->layout(), stream->byteOrderMark() && firstChunk, chunk);
            }
            firstChunk = false;
            writeFailed = !Emit(report);
            return !writeFailed;
        };
        bool read = ReadChunks(*stream, (session->options() & KODA_OPT_HTML) != 0,
                               kChunkBlocks * BlockBytes(), correctChunk);
        if (!writeFailed && settings.diff) writeFailed = !Emit(diff.Finish());
        // An empty UTF-16 text keeps its byte-order mark.
        if (!writeFailed && toOutput && firstChunk && stream->byteOrderMark()) {
            writeFailed = !Emit(TextForFile(stream->layout(), true, ""));
        }
        if (writeFailed) return WriteFailure();
        if (!read) {
            ReportError(stream->error());
            failed = true;
            continue;
        }
        changed = changed || fileChanged;
        if (settings.inPlace && fileChanged) {
            if (!stream->exact()) {
                ReportError(name + ": " + kNotWrittenBack);
                failed = true;
                continue;
            }
            try {
                if (IsUtf16(stream->layout())) {
                    corrected = TextForFile(stream->layout(), stream->byteOrderMark(), corrected);
                }
                std::string note = RewriteFile(name, corrected, true, settings.force);
                if (!note.empty()) ReportWarning(note);
            } catch (const ToolError& failure) {
                ReportError(failure.what());
                failed = true;
            }
        }
    }
    if (std::fflush(stdout) != 0) return WriteFailure();
    if (failed) return kExitError;
    return changed ? kExitFindings : kExitClean;
}

CommandRun AddCorrectCommand(CLI::App& command) {
    auto settings = std::make_shared<CorrectSettings>();
    command.add_option("files", settings->files, "the texts to correct ('-': standard input)");
    command
        .add_option("--min-confidence", settings->minConfidence,
                    "change a reported word only when its best correction is at least this "
                    "likely (0 to 1; auto-change entries always apply)")
        ->check(CLI::Range(0.0, 1.0))
        ->capture_default_str();
    CLI::Option* diff = command.add_flag("--diff", settings->diff, "print a unified diff");
    command.add_flag("--json", settings->json, "print one JSON object a change")->excludes(diff);
    command.add_flag("--in-place", settings->inPlace,
                     "correct the files themselves, keeping each original as FILE.bak");
    command.add_flag("--force", settings->force,
                     "with --in-place, correct read-only files too (their mode stays)");
    // The texts corrected are mostly read from print.
    settings->session.source = kReadSource;
    AddSessionOptions(command, settings->session);
    AddModeOption(command, settings->session);
    return [settings] { return RunCorrect(*settings); };
}

}  // namespace orthtool
