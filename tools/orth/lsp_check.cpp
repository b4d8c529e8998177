#include "lsp_check.h"

#include "encoding.h"
#include "lsp_mode.h"

namespace orthtool {

namespace {

// The byte offsets of ascending character numbers of UTF-8 text, counted as
// the engine's text counts them (one for each UTF-8 sequence, one for each
// byte that is not part of one).
class CharacterWalk {
  public:
    explicit CharacterWalk(std::string_view text) : text_(text) {}
    size_t ByteOf(size_t index) {
        if (index < index_) index_ = 0, byte_ = 0;
        for (; index_ < index && byte_ < text_.size(); ++index_) {
            byte_ += DecodeUtf8(text_, byte_).second;
        }
        return byte_;
    }

  private:
    std::string_view text_;
    size_t index_ = 0;
    size_t byte_ = 0;
};

}  // namespace

std::vector<DocumentFinding> CheckDocument(Session& session, const Document& document,
                                           const std::string& mode) {
    // The masked text keeps every byte offset of the document's; the engine
    // text, one byte a character of it, counts characters. The editor sends
    // UTF-8 whatever the session reads from files.
    std::string masked = MaskForMode(document.text(), mode);
    std::string text = ToEngineText(masked, Encoding::kUtf8);
    std::vector<DocumentFinding> findings;
    CharacterWalk characters(masked);
    Document::Cursor cursor(document);
    session.Walk(text, 0, [&](const Finding& finding) {
        auto start = static_cast<size_t>(finding.offset);
        DocumentFinding found;
        found.range.start = cursor.At(characters.ByteOf(start));
        found.range.end = cursor.At(characters.ByteOf(start + finding.word.size()));
        found.finding = finding;
        findings.push_back(std::move(found));
    });
    return findings;
}

}  // namespace orthtool
