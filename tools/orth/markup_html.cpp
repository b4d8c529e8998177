// HTML (and XML-like markup): the text between the tags, and of the tags
// only the values of the attributes that people read (alt and title).
// Comments, <script> and <style> are blanked to their end, over as many
// lines as they take; so is a tag that runs over several lines. Entity
// references are left in place: the engine reads them inside words
// (&eacute;cole) when the mode turns its HTML option on.
#include "markup_masks.h"

namespace orthtool {
namespace {

using markup::AsciiLower;
using markup::Blank;
using markup::IsAsciiDigit;
using markup::IsAsciiLetter;
using markup::StartsWithNoCase;

// The attributes whose values are prose.
constexpr const char* kTextAttributes[] = {"alt", "title"};
// The elements whose content is not prose, blanked to their end tag.
constexpr const char* kRawElements[] = {"script", "style"};

bool IsNameByte(char c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-' || c == '_' || c == ':' || c == '.';
}

class HtmlMasker : public LineMasker {
  public:
    void Mask(std::string& line) override {
        size_t i = 0;
        while (i < line.size()) {
            switch (state_) {
                case State::kText:
                    i = InText(line, i);
                    break;
                case State::kTag:
                    i = InTag(line, i);
                    break;
                case State::kComment:
                    i = ToEnd(line, i, "-->");
                    break;
                case State::kDeclaration:
                    i = ToEnd(line, i, ">");
                    break;
                case State::kRaw:
                    i = InRaw(line, i);
                    break;
            }
        }
        // A tag's unquoted value or name ends with its line.
        readingName_ = false;
        unquotedValue_ = false;
    }

  private:
    enum class State { kText, kTag, kComment, kDeclaration, kRaw };

    size_t InText(std::string& line, size_t i) {
        if (line[i] != '<' || i + 1 >= line.size()) return i + 1;
        if (line.compare(i, 4, "<!--") == 0) {
            state_ = State::kComment;
            Blank(line, i, i + 4);
            return i + 4;
        }
        char next = line[i + 1];
        if (next == '!' || next == '?') {
            state_ = State::kDeclaration;
            Blank(line, i, i + 2);
            return i + 2;
        }
        bool closing = next == '/';
        size_t nameAt = closing ? i + 2 : i + 1;
        if (nameAt >= line.size() || !IsAsciiLetter(line[nameAt])) return i + 1;
        size_t end = nameAt;
        tagName_.clear();
        while (end < line.size() && IsNameByte(line[end])) tagName_ += AsciiLower(line[end++]);
        closingTag_ = closing;
        StartTag();
        Blank(line, i, end);
        return end;
    }

    void StartTag() {
        state_ = State::kTag;
        attribute_.clear();
        readingName_ = false;
        keepValue_ = false;
        quote_ = 0;
        unquotedValue_ = false;
        afterEquals_ = false;
    }

    size_t InTag(std::string& line, size_t i) {
        char c = line[i];
        if (quote_ != 0) {
            if (c == quote_) {
                quote_ = 0;
                Blank(line, i, i + 1);
            } else if (!keepValue_) {
                Blank(line, i, i + 1);
            }
            return i + 1;
        }
        if (unquotedValue_) {
            if (c != ' ' && c != '\t' && c != '>') {
                if (!keepValue_) Blank(line, i, i + 1);
                return i + 1;
            }
            unquotedValue_ = false;
        }
        if (c == '>') {
            Blank(line, i, i + 1);
            state_ = State::kText;
            if (!closingTag_) {
                for (const char* raw : kRawElements) {
                    if (tagName_ == raw) {
                        state_ = State::kRaw;
                        rawEnd_ = std::string("</") + raw;
                    }
                }
            }
            return i + 1;
        }
        if (c == '=') {
            afterEquals_ = true;
            readingName_ = false;
            keepValue_ = false;
            for (const char* name : kTextAttributes) keepValue_ = keepValue_ || attribute_ == name;
        } else if (c == ' ' || c == '\t') {
            readingName_ = false;
        } else if (afterEquals_) {
            afterEquals_ = false;
            if (c == '"' || c == '\'') {
                quote_ = c;
            } else {
                unquotedValue_ = true;
                if (keepValue_) return i + 1;
            }
        } else {
            if (!readingName_) attribute_.clear();
            readingName_ = true;
            attribute_ += AsciiLower(c);
        }
        Blank(line, i, i + 1);
        return i + 1;
    }

    size_t ToEnd(std::string& line, size_t i, const char* end) {
        size_t found = line.find(end, i);
        if (found == std::string::npos) {
            Blank(line, i, line.size());
            return line.size();
        }
        size_t after = found + std::char_traits<char>::length(end);
        Blank(line, i, after);
        state_ = State::kText;
        return after;
    }

    size_t InRaw(std::string& line, size_t i) {
        for (size_t at = i; at < line.size(); ++at) {
            if (line[at] == '<' && StartsWithNoCase(line, at, rawEnd_)) {
                Blank(line, i, at);
                state_ = State::kText;
                return at;
            }
        }
        Blank(line, i, line.size());
        return line.size();
    }

    State state_ = State::kText;
    std::string tagName_;
    bool closingTag_ = false;
    std::string attribute_;  // the name of the attribute being read, in lower case
    bool readingName_ = false;
    bool afterEquals_ = false;
    bool keepValue_ = false;  // the value being read is prose
    char quote_ = 0;          // the quote of the value being read
    bool unquotedValue_ = false;
    std::string rawEnd_;  // "</script" ...
};

}  // namespace

std::unique_ptr<LineMasker> MakeHtmlMasker() {
    return std::make_unique<HtmlMasker>();
}

}  // namespace orthtool
