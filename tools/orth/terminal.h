// What orth check does only when it writes to a terminal: colours (unless
// NO_COLOR is set and not empty, or TERM is "dumb"), a summary line, and a
// progress bar on standard error for long runs.
#ifndef ORTH_TOOLS_TERMINAL_H
#define ORTH_TOOLS_TERMINAL_H

#include <cstdint>
#include <cstdio>
#include <string>

namespace orthtool {

bool IsTerminal(std::FILE* stream);

// Whether colours may be written to the stream: it is a terminal, NO_COLOR
// is unset or empty and TERM is not "dumb".
bool ColoursWanted(std::FILE* stream);

// The escape sequences of a report line; all empty without colours.
struct Palette {
    std::string misspelled;  // the kind of a misspelling
    std::string otherKind;   // any other kind
    std::string word;
    std::string proposal;
    std::string reset;

    static Palette With(bool colours);
};

// "7 findings in 2 of 3 files", "1 finding in 1 file", "no findings in 1 file".
std::string SummaryLine(long findings, long filesWithFindings, long files);

// Runs of at least this many bytes of text get a progress bar.
inline constexpr uint64_t kProgressBytes = 1 << 20;

// A one-line bar on standard error, drawn while it is a terminal and the run
// is long; redrawn only when its percentage changes. It moves at each
// finding and at the end of each file.
class ProgressBar {
  public:
    ProgressBar(uint64_t totalBytes, long files);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // `doneBytes` of all the text are checked, and the walk is in file
    // number `file` (from 1).
    void Update(uint64_t doneBytes, long file);
    // Takes the bar off the line, before a report line is written to the
    // same terminal; the next Update draws it again.
    void Clear();

  private:
    bool active_;
    uint64_t total_;
    long files_;
    int shownPercent_ = -1;
    bool drawn_ = false;
};

}  // namespace orthtool

#endif
