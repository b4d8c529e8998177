// Mail: the body a person wrote, and the subject. Blanked: every header but
// Subject (the headers are the lines up to the first empty one, when the
// first line is a header or an mbox "From " line), quoted lines (> ...),
// and the signature (from a line "-- " to the end).
#include "markup_masks.h"

namespace orthtool {
namespace {

using markup::Blank;
using markup::IsBlankByte;
using markup::StartsWithNoCase;

// "Name:" at the start of the line: the length of the name, or 0.
size_t HeaderName(const std::string& line) {
    size_t end = 0;
    while (end < line.size() && line[end] > ' ' && line[end] < 0x7f && line[end] != ':') ++end;
    return end > 0 && end < line.size() && line[end] == ':' ? end : 0;
}

class MailMasker : public LineMasker {
  public:
    void Mask(std::string& line) override {
        if (lines_++ == 0) {
            inHeaders_ = HeaderName(line) > 0 || line.rfind("From ", 0) == 0;
        }
        if (inHeaders_) return MaskHeader(line);
        if (inSignature_ || line == "-- " || line == "--") {
            inSignature_ = true;
            Blank(line, 0, line.size());
            return;
        }
        size_t at = 0;
        while (at < line.size() && IsBlankByte(line[at])) ++at;
        if (at < line.size() && line[at] == '>') Blank(line, 0, line.size());
    }

  private:
    void MaskHeader(std::string& line) {
        if (line.empty()) {
            inHeaders_ = false;
            return;
        }
        if (IsBlankByte(line[0])) {  // a folded header goes on
            if (!keepHeader_) Blank(line, 0, line.size());
            return;
        }
        size_t name = HeaderName(line);
        keepHeader_ = name == 7 && StartsWithNoCase(line, 0, "subject");
        Blank(line, 0, keepHeader_ ? name + 1 : line.size());
    }

    long lines_ = 0;
    bool inHeaders_ = false;
    bool keepHeader_ = false;  // the header being read is the subject
    bool inSignature_ = false;
};

}  // namespace

std::unique_ptr<LineMasker> MakeMailMasker() {
    return std::make_unique<MailMasker>();
}

}  // namespace orthtool
