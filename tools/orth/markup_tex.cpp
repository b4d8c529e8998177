// TeX and LaTeX: the prose of a document without its commands, their
// non-text arguments, math, verbatim text and comments.
//
// A command's name is blanked and its arguments are left to be read as text
// (\emph{word}, \section{Title}, \footnote{...}), except for the commands
// whose arguments are names, keys, lengths or code: those are blanked with
// their arguments (\ref{}, \cite{}, \label{}, \usepackage[]{}, ...). Math
// ($...$, $$...$$, \(...\), \[...\] and the math environments) and verbatim
// environments are blanked to their end, over as many lines as they take.
#include <cstring>

#include "markup_masks.h"

namespace orthtool {
namespace {

using markup::Blank;
using markup::IsAsciiLetter;

struct SkippedCommand {
    const char* name;
    int arguments;  // brace arguments blanked with the command; [options] too
};

constexpr SkippedCommand kSkippedCommands[] = {
    {"ref", 1},
    {"eqref", 1},
    {"pageref", 1},
    {"autoref", 1},
    {"nameref", 1},
    {"cref", 1},
    {"Cref", 1},
    {"label", 1},
    {"cite", 1},
    {"citep", 1},
    {"citet", 1},
    {"citealp", 1},
    {"citeauthor", 1},
    {"citeyear", 1},
    {"nocite", 1},
    {"parencite", 1},
    {"textcite", 1},
    {"autocite", 1},
    {"bibitem", 1},
    {"documentclass", 1},
    {"usepackage", 1},
    {"RequirePackage", 1},
    {"input", 1},
    {"include", 1},
    {"includeonly", 1},
    {"includegraphics", 1},
    {"graphicspath", 1},
    {"bibliography", 1},
    {"bibliographystyle", 1},
    {"addbibresource", 1},
    {"url", 1},
    {"href", 1},
    {"hyperref", 0},
    {"newcommand", 2},
    {"renewcommand", 2},
    {"providecommand", 2},
    {"newenvironment", 3},
    {"renewenvironment", 3},
    {"DeclareMathOperator", 2},
    {"newtheorem", 1},
    {"newcounter", 1},
    {"setcounter", 2},
    {"addtocounter", 2},
    {"setlength", 2},
    {"addtolength", 2},
    {"vspace", 1},
    {"hspace", 1},
    {"color", 1},
    {"textcolor", 1},
    {"pagecolor", 1},
    {"definecolor", 3},
    {"pagestyle", 1},
    {"thispagestyle", 1},
    {"pagenumbering", 1},
    {"fontsize", 2},
    {"linespread", 1},
    {"geometry", 1},
    {"hypersetup", 1},
    {"lstset", 1},
    {"lstinputlisting", 1},
};

// Environments whose body is math, blanked to their \end.
constexpr const char* kMathEnvironments[] = {
    "equation", "equation*", "align",  "align*",      "alignat",  "alignat*",
    "flalign",  "flalign*",  "gather", "gather*",     "multline", "multline*",
    "eqnarray", "eqnarray*", "math",   "displaymath",
};

// Environments whose body is not prose, blanked to their \end.
constexpr const char* kVerbatimEnvironments[] = {
    "verbatim", "verbatim*", "Verbatim", "lstlisting", "minted", "comment", "tikzpicture",
};

struct EnvironmentArguments {
    const char* name;
    int arguments;  // brace arguments after \begin{name}: column specifications, widths
};

constexpr EnvironmentArguments kEnvironmentArguments[] = {
    {"tabular", 1},  {"tabular*", 2},  {"tabularx", 2},   {"array", 1},
    {"minipage", 1}, {"multicols", 1}, {"wrapfigure", 2},
};

template <typename Table>
bool InNames(const Table& table, const std::string& name) {
    for (const char* entry : table) {
        if (name == entry) return true;
    }
    return false;
}

class TexMasker : public LineMasker {
  public:
    void Mask(std::string& line) override {
        size_t i = 0;
        while (i < line.size()) {
            if (!close_.empty()) {
                i = MaskToClose(line, i);
            } else if (depth_ > 0) {
                i = MaskArgument(line, i);
            } else if (arguments_ > 0 || options_) {
                i = StartArgument(line, i);
            } else {
                i = MaskText(line, i);
            }
        }
    }

  private:
    // Inside math or verbatim text: blanks up to and with `close_`.
    size_t MaskToClose(std::string& line, size_t i) {
        if (line.compare(i, close_.size(), close_) == 0) {
            Blank(line, i, i + close_.size());
            i += close_.size();
            close_.clear();
            return i;
        }
        // An escaped character (\$ in math) does not close it.
        size_t width = verbatim_ || line[i] != '\\' || i + 1 >= line.size() ? 1 : 2;
        if (width == 2 && close_[0] == '\\') width = 1;
        Blank(line, i, i + width);
        return i + width;
    }

    // Inside a blanked argument: its braces (or brackets) nest.
    size_t MaskArgument(std::string& line, size_t i) {
        char c = line[i];
        if (c == '\\' && i + 1 < line.size()) {
            Blank(line, i, i + 2);
            return i + 2;
        }
        if (c == open_) ++depth_;
        if (c == close_of_open()) --depth_;
        Blank(line, i, i + 1);
        if (depth_ == 0 && open_ == '{') --arguments_;
        return i + 1;
    }
    char close_of_open() const { return open_ == '{' ? '}' : ']'; }

    // After a blanked command: its next [option] or {argument}, if any.
    size_t StartArgument(std::string& line, size_t i) {
        char c = line[i];
        if (c == ' ' || c == '\t') return i + 1;
        if (c == '[' || c == '{') {
            if (c == '{' && arguments_ == 0) {
                options_ = false;
                return i;
            }
            open_ = c;
            depth_ = 1;
            Blank(line, i, i + 1);
            return i + 1;
        }
        if (c == '*') {  // \section*, \cite* ...
            Blank(line, i, i + 1);
            return i + 1;
        }
        arguments_ = 0;
        options_ = false;
        return i;
    }

    size_t MaskText(std::string& line, size_t i) {
        char c = line[i];
        if (c == '%') {
            Blank(line, i, line.size());
            return line.size();
        }
        if (c == '$') {
            bool display = i + 1 < line.size() && line[i + 1] == '$';
            close_ = display ? "$$" : "$";
            verbatim_ = false;
            Blank(line, i, i + close_.size());
            return i + close_.size();
        }
        if (c != '\\') return i + 1;
        if (i + 1 >= line.size()) {
            Blank(line, i, i + 1);
            return i + 1;
        }
        char next = line[i + 1];
        if (!IsAsciiLetter(next)) return MaskSymbol(line, i, next);
        size_t end = i + 1;
        while (end < line.size() && IsAsciiLetter(line[end])) ++end;
        std::string name = line.substr(i + 1, end - i - 1);
        Blank(line, i, end);
        if (name == "begin" || name == "end") return MaskEnvironment(line, end, name == "begin");
        if (name == "verb") return MaskVerb(line, end);
        for (const SkippedCommand& command : kSkippedCommands) {
            if (name == command.name) {
                arguments_ = command.arguments;
                options_ = true;
                break;
            }
        }
        return end;
    }

    // \( \[ open math; \\ may take [a length]; any other \X is one symbol.
    size_t MaskSymbol(std::string& line, size_t i, char next) {
        Blank(line, i, i + 2);
        if (next == '(' || next == '[') {
            close_ = next == '(' ? "\\)" : "\\]";
            verbatim_ = false;
        } else if (next == '\\') {
            options_ = true;
        }
        return i + 2;
    }

    // \begin{name} or \end{name}, the name on the same line.
    size_t MaskEnvironment(std::string& line, size_t at, bool begin) {
        size_t open = at;
        while (open < line.size() && (line[open] == ' ' || line[open] == '\t')) ++open;
        if (open >= line.size() || line[open] != '{') return at;
        size_t close = line.find('}', open);
        if (close == std::string::npos) return at;
        std::string name = line.substr(open + 1, close - open - 1);
        Blank(line, open, close + 1);
        if (!begin) return close + 1;
        bool math = InNames(kMathEnvironments, name);
        if (math || InNames(kVerbatimEnvironments, name)) {
            close_ = "\\end{" + name + "}";
            verbatim_ = !math;
            return close + 1;
        }
        options_ = true;
        for (const EnvironmentArguments& environment : kEnvironmentArguments) {
            if (name == environment.name) arguments_ = environment.arguments;
        }
        return close + 1;
    }

    // \verb|text|: the delimiter is the next character.
    size_t MaskVerb(std::string& line, size_t at) {
        if (at < line.size() && line[at] == '*') ++at;
        if (at >= line.size()) return at;
        size_t close = line.find(line[at], at + 1);
        size_t end = close == std::string::npos ? line.size() : close + 1;
        Blank(line, at, end);
        return end;
    }

    std::string close_;      // what ends the math or verbatim text being blanked
    bool verbatim_ = false;  // verbatim text: a backslash escapes nothing
    int arguments_ = 0;      // brace arguments of the last command still to blank
    bool options_ = false;   // [options] after the last command are blanked
    char open_ = '{';        // the bracket of the argument being blanked
    int depth_ = 0;          // its nesting
};

}  // namespace

std::unique_ptr<LineMasker> MakeTexMasker() {
    return std::make_unique<TexMasker>();
}

}  // namespace orthtool
