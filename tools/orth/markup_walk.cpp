/*
 * Masks a text in place and walks that same buffer; in code mode, findings go through a second
 * walk by identifier parts before they reach the caller.
 */
#include "markup_walk.h"

#include "orth.h"

namespace orthtool {

// A setting that names no mode is no error here: the file's name then decides.
Mode ModeOf(const SessionSettings& settings, const std::string& file) {
    if (std::optional<Mode> given = ModeFromName(settings.markup)) return *given;
    return ModeForFile(file);
}

void MarkedWalk::Walk(std::string& text, int proposals,
                      const std::function<void(const Finding&)>& onFinding,
                      const std::function<void(int32_t, const std::string&)>& onWord,
                      int32_t startAt) {
    if (startAt == 0) {
        filter_.MaskLines(text);
    } else {
        // Masking the earlier bytes again would run the filter's state over them twice, so only
        // the tail goes through it.
        std::string own = text.substr(static_cast<size_t>(startAt));
        filter_.MaskLines(own);
        text.replace(static_cast<size_t>(startAt), std::string::npos, own);
    }
    session_.SetMarkupOptions(mode() == Mode::kHtml ? KODA_OPT_HTML : 0);
    if (mode() != Mode::kCode) {
        session_.Walk(text, proposals, onFinding, onWord, startAt);
        // The option belongs to the session, which outlives this walk; code mode has already set
        // it to 0.
        session_.SetMarkupOptions(0);
        return;
    }
    // An identifier with a finding is checked again word by word
    // (parseVaule: parse, Vaule); only its words with findings are reported.
    auto byWords = [&](const Finding& finding) {
        std::vector<WordPart> parts = IdentifierParts(finding.word);
        if (parts.empty()) return onFinding(finding);
        for (const WordPart& part : parts) {
            session_.Walk(finding.word.substr(part.offset, part.length), proposals,
                          [&](const Finding& inPart) {
                              Finding shifted = inPart;
                              // Offsets in a part count from its start: for parseVaule at 10,
                              // Vaule is at 0 + 10 + 5 = 15.
                              shifted.offset += finding.offset + static_cast<int32_t>(part.offset);
                              onFinding(shifted);
                          });
        }
    };
    session_.Walk(text, proposals, byWords, onWord, startAt);
}

}  // namespace orthtool
