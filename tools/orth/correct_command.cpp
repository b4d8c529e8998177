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
#include "session.h"

namespace orthtool {
namespace {

// Lines of context around each change of a unified diff.
constexpr size_t kDiffContext = 3;

struct Change {
    uint32_t offset;  // in bytes of the input
    uint32_t length;
    std::string old;  // as in the input
    std::string replacement;
    double confidence;
    uint16_t source;
};

// The corrections of a text in this encoding, as byte ranges of the text.
std::vector<Change> ChangesOf(const std::string& raw, Encoding encoding, Session& session,
                              double minConfidence) {
    std::string text = ToEngineText(raw, encoding);
    std::vector<uint32_t> offsets = CharacterOffsets(raw, encoding);
    std::vector<Change> changes;
    for (const OrthCorrection& c : session.CorrectionLayer().Corrections(text, minConfidence)) {
        uint32_t from = offsets[static_cast<size_t>(c.offset)];
        uint32_t to = offsets[static_cast<size_t>(c.offset + c.length)];
        changes.push_back({from, to - from, raw.substr(from, to - from),
                           FromEngine(c.replacement, encoding), c.confidence, c.source});
    }
    return changes;
}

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

// The lines of a text, each with its line end.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

void AppendDiffLine(std::string& out, char mark, std::string_view line) {
    out.push_back(mark);
    out.append(line);
    if (line.empty() || line.back() != '\n') out += "\n\\ No newline at end of file\n";
}

// A unified diff of a text and its corrected form. Corrections never add or
// remove a line end, so line k of one is line k of the other.
std::string UnifiedDiff(const std::string& label, const std::string& before,
                        const std::string& after) {
    std::vector<std::string_view> a = Lines(before), b = Lines(after);
    std::vector<size_t> changed;
    for (size_t k = 0; k < a.size() && k < b.size(); ++k) {
        if (a[k] != b[k]) changed.push_back(k);
    }
    if (changed.empty()) return "";
    std::string out = "--- " + label + "\n+++ " + label + "\n";
    for (size_t first = 0; first < changed.size();) {
        size_t last = first;
        while (last + 1 < changed.size() && changed[last + 1] - changed[last] <= 2 * kDiffContext) {
            ++last;
        }
        size_t from = changed[first] >= kDiffContext ? changed[first] - kDiffContext : 0;
        size_t to = std::min(a.size(), changed[last] + kDiffContext + 1);
        out += "@@ -" + std::to_string(from + 1) + "," + std::to_string(to - from) + " +" +
               std::to_string(from + 1) + "," + std::to_string(to - from) + " @@\n";
        for (size_t k = from; k < to; ++k) {
            if (a[k] == b[k]) {
                AppendDiffLine(out, ' ', a[k]);
            } else {
                AppendDiffLine(out, '-', a[k]);
                AppendDiffLine(out, '+', b[k]);
            }
        }
        first = last + 1;
    }
    return out;
}

// One JSON object a change, with its line and column (from 1; columns count
// characters) and its offset in bytes of the file.
std::string JsonChanges(const std::string& label, const InputText& input,
                        const std::vector<Change>& changes, Encoding encoding) {
    const std::string& raw = input.text;
    std::string out;
    long line = 1;
    size_t lineStart = 0, at = 0, sourceOffset = input.SourceStart();
    for (const Change& c : changes) {
        sourceOffset += input.SourceBytes(at, c.offset);
        for (; at < c.offset; ++at) {
            if (raw[at] == '\n') ++line, lineStart = at + 1;
        }
        long column = CharacterCount(std::string_view(raw).substr(lineStart, c.offset - lineStart),
                                     encoding) +
                      1;
        nlohmann::json object = {
            {"file", label},
            {"line", line},
            {"column", column},
            {"offset", sourceOffset},
            {"old", FromEngine(ToEngineText(c.old, encoding), Encoding::kUtf8)},
            {"new", FromEngine(ToEngineText(c.replacement, encoding), Encoding::kUtf8)},
            {"source", OrthCorrectSourceName(c.source)},
            {"confidence", std::round(c.confidence * 1000) / 1000},
        };
        out += object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    }
    return out;
}

bool Emit(const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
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
        std::string error;
        std::optional<InputText> input = ReadInput(name, &error);
        std::string label = name == "-" ? "<stdin>" : name;
        if (input && input->text.size() >= static_cast<size_t>(INT32_MAX))
            error = label + ": larger than 2 GB";
        if (!input || !error.empty()) {
            ReportError(error);
            failed = true;
            continue;
        }
        if (input->layout == TextLayout::kBinary) {
            // Passed through as it is: a filter keeps what it cannot correct.
            ReportBinary(label);
            if (!settings.json && !settings.diff && !settings.inPlace && !Emit(input->text)) {
                ReportError("cannot write the output: " + std::string(std::strerror(errno)));
                return kExitError;
            }
            continue;
        }
        const std::string& raw = input->text;
        Encoding encoding = input->EncodingOf(session->encoding());
        std::vector<Change> changes = ChangesOf(raw, encoding, *session, minConfidence);
        std::string corrected = Apply(raw, changes);
        changed = changed || !changes.empty();
        std::string report;
        if (settings.json) {
            report = JsonChanges(label, *input, changes, encoding);
        } else if (settings.diff) {
            report = UnifiedDiff(label, raw, corrected);
        } else if (!settings.inPlace) {
            report = input->ForFile(corrected);
        }
        if (!Emit(report)) {
            ReportError("cannot write the output: " + std::string(std::strerror(errno)));
            return kExitError;
        }
        if (settings.inPlace && !changes.empty()) {
            if (!input->exact) {
                ReportError(name + ": " + kNotWrittenBack);
                failed = true;
                continue;
            }
            try {
                std::string note =
                    RewriteFile(name, input->ForFile(corrected), true, settings.force);
                if (!note.empty()) ReportWarning(note);
            } catch (const ToolError& failure) {
                ReportError(failure.what());
                failed = true;
            }
        }
    }
    if (std::fflush(stdout) != 0) {
        ReportError("cannot write the output: " + std::string(std::strerror(errno)));
        return kExitError;
    }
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
    AddSessionOptions(command, settings->session);
    return [settings] { return RunCorrect(*settings); };
}

}  // namespace orthtool
