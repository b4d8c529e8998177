#include "lsp_check.h"

#include "encoding.h"
#include "lsp_mode.h"

namespace orthtool {

std::vector<DocumentFinding> CheckDocument(Session& session, const Document& document,
                                           const std::string& mode) {
    // The editor sends UTF-8 whatever the session reads from files; the
    // engine text has one byte a character, so its offsets count characters.
    std::string text = ToEngineText(MaskForMode(document.text(), mode), Encoding::kUtf8);
    std::vector<DocumentFinding> findings;
    Document::Cursor cursor(document);
    session.Walk(text, 0, [&](const Finding& finding) {
        auto start = static_cast<size_t>(finding.offset);
        DocumentFinding found;
        found.range.start = cursor.At(start);
        found.range.end = cursor.At(start + finding.word.size());
        found.finding = finding;
        findings.push_back(std::move(found));
    });
    return findings;
}

}  // namespace orthtool
