// Fuzz target: the language server's message reader and its documents.
// Arbitrary bytes are fed to the reader in pieces whose sizes the input's
// first byte chooses; every frame must be a body of at most kMostBodyBytes
// or a refusal with a reason. Each body that is JSON with a range and a
// text is applied to a document as an edit, which must keep the line index
// as a fresh reading of the text would.
//
// Input: one byte of piece size, then the bytes of the stream.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "tools/orth/lsp_document.h"
#include "tools/orth/lsp_transport.h"

namespace {

using orthtool::Document;

std::optional<orthtool::Position> PositionIn(const nlohmann::json& value) {
    if (!value.is_object() || !value.contains("line") || !value.contains("character")) {
        return std::nullopt;
    }
    if (!value["line"].is_number_integer() || !value["character"].is_number_integer()) {
        return std::nullopt;
    }
    return orthtool::Position{value["line"].get<int64_t>(), value["character"].get<int64_t>()};
}

void Edit(Document& document, const nlohmann::json& message) {
    if (!message.is_object() || !message.contains("text") || !message["text"].is_string()) return;
    std::string text = message["text"].get<std::string>();
    if (!message.contains("range") || !message["range"].is_object()) {
        document.ReplaceAll(text);
        return;
    }
    const nlohmann::json& range = message["range"];
    std::optional<orthtool::Position> start = PositionIn(range.value("start", nlohmann::json()));
    std::optional<orthtool::Position> end = PositionIn(range.value("end", nlohmann::json()));
    if (!start || !end) return;
    document.Replace({*start, *end}, text);
    Document fresh(document.text());
    if (fresh.LineCount() != document.LineCount()) abort();
    for (int64_t line = 0; line <= static_cast<int64_t>(fresh.LineCount()); ++line) {
        for (int64_t character : {int64_t{0}, int64_t{1}, int64_t{2}, int64_t{1} << 40}) {
            if (document.OffsetAt({line, character}) != fresh.OffsetAt({line, character})) abort();
        }
    }
    // The cursor's positions come back to their offsets, forward and back.
    Document::Cursor cursor(document);
    size_t size = document.text().size();
    for (size_t offset : {size, size / 2, size / 3, size}) {
        orthtool::Position at = cursor.At(offset);
        if (at.line < 0 || static_cast<size_t>(at.line) >= document.LineCount()) abort();
        if (document.OffsetAt(at) > offset) abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    size_t piece = static_cast<size_t>(data[0] % 64) + 1;
    std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
    orthtool::MessageReader reader;
    Document document("line one\r\nline two\n\xF0\x9F\x98\x80 three\rfour");
    for (size_t at = 0; at < stream.size(); at += piece) {
        reader.Feed(stream.substr(at, piece));
        while (std::optional<orthtool::Frame> frame = reader.Next()) {
            if (frame->error.empty() == false) continue;
            if (frame->body.size() > orthtool::kMostBodyBytes) abort();
            nlohmann::json message = nlohmann::json::parse(frame->body, nullptr, false);
            if (!message.is_discarded()) Edit(document, message);
        }
    }
    return 0;
}
