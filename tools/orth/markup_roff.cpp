// roff (manual pages and other troff documents): the text lines and the
// text arguments of macros such as .SH, .B or .IP. Blanked: the control
// character and the name of every request or macro, the whole line of the
// requests whose arguments are not prose (.TH, .de, .nr, .so, .ft ...),
// comments (\" and .\"), and escapes (\fB, \(em, \*[name], \s-1, \h'1i' ...).
#include <cstring>

#include "markup_masks.h"

namespace orthtool {
namespace {

using markup::Blank;
using markup::IsBlankByte;

// Requests and macros whose arguments are names, numbers or files.
constexpr const char* kNonTextRequests[] = {
    "TH", "de", "ds", "as", "nr", "rr", "rm", "rn", "am", "als", "so", "mso", "ft",  "fp", "ps",
    "vs", "sp", "in", "ti", "ll", "lt", "po", "ta", "tr", "cc",  "c2", "ec",  "eo",  "if", "ie",
    "el", "ne", "bp", "br", "fi", "nf", "ad", "na", "hy", "nh",  "hc", "ev",  "ig",  "pl", "ls",
    "PD", "RS", "RE", "UR", "UE", "MT", "ME", "TS", "TE", "EQ",  "EN", "IX",  "pso", "do", "nop",
};

// Escapes whose argument is one character, (xx or [name]: \f \F \* \n \g
// \k \m \M \Y \V \$ \s (with its sign).
constexpr const char kNamedArgumentEscapes[] = "fF*ngkmMYV$s";
// Escapes whose argument is delimited: \h'1i' \w'text' \v'...' ...
constexpr const char kDelimitedEscapes[] = "hvwobLlxDNXZABCRSu";

bool IsRequestNameByte(char c) {
    return c > ' ' && c != '\\' && c < 0x7f;
}

class RoffMasker : public LineMasker {
  public:
    void Mask(std::string& line) override {
        size_t i = 0;
        if (!line.empty() && (line[0] == '.' || line[0] == '\'')) {
            size_t name = 1;
            while (name < line.size() && IsBlankByte(line[name])) ++name;
            size_t end = name;
            while (end < line.size() && IsRequestNameByte(line[end])) ++end;
            std::string request = line.substr(name, end - name);
            for (const char* skipped : kNonTextRequests) {
                if (request == skipped) end = line.size();
            }
            Blank(line, 0, end);
            i = end;
        }
        while (i < line.size()) i = line[i] == '\\' ? Escape(line, i) : i + 1;
    }

  private:
    size_t Escape(std::string& line, size_t at) {
        size_t i = at + 1;
        if (i >= line.size()) {
            Blank(line, at, i);
            return i;
        }
        char kind = line[i++];
        if (kind == '"' || kind == '#') {
            Blank(line, at, line.size());
            return line.size();
        }
        if (kind == '(') {
            i += 2;
        } else if (kind == '[') {
            i = Through(line, i, ']');
        } else if (std::strchr(kNamedArgumentEscapes, kind) != nullptr) {
            if (kind == 's' && i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
            if (i < line.size() && line[i] == '(') {
                i += 3;
            } else if (i < line.size() && line[i] == '[') {
                i = Through(line, i + 1, ']');
            } else if (kind == 's') {
                while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
            } else {
                ++i;
            }
        } else if (std::strchr(kDelimitedEscapes, kind) != nullptr && i < line.size()) {
            i = Through(line, i + 1, line[i]);
        }
        Blank(line, at, i);
        return i < line.size() ? i : line.size();
    }

    // Just past the next `end` from `from`, or the end of the line.
    static size_t Through(const std::string& line, size_t from, char end) {
        size_t found = from < line.size() ? line.find(end, from) : std::string::npos;
        return found == std::string::npos ? line.size() : found + 1;
    }
};

}  // namespace

std::unique_ptr<LineMasker> MakeRoffMasker() {
    return std::make_unique<RoffMasker>();
}

}  // namespace orthtool
