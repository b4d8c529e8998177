/*
 * Decides whether a stream gets colours, words the closing summary, and draws the progress bar on
 * standard error. The bar settles in its constructor whether it is active, and an inactive one
 * never draws. Update and Clear share the drawn state, so clearing forces the next Update to
 * redraw even at an unchanged percentage.
 */
#include "terminal.h"

#include <cstdlib>
#include <cstring>

#include "host.h"

namespace orthtool {
namespace {

constexpr int kBarWidth = 30;

std::string Plural(long count, const char* noun) {
    std::string text = std::to_string(count) + " " + noun;
    return count == 1 ? text : text + "s";
}

}  // namespace

bool IsTerminal(std::FILE* stream) {
    return HostIsTerminal(stream);
}

bool ColoursWanted(std::FILE* stream) {
    const char* noColour = std::getenv("NO_COLOR");
    if (noColour != nullptr && noColour[0] != '\0') return false;
    const char* term = std::getenv("TERM");
    if (term != nullptr && std::strcmp(term, "dumb") == 0) return false;
    return IsTerminal(stream);
}

Palette Palette::With(bool colours) {
    if (!colours) return {};
    // The values fill the Palette by position, so their order must follow the order of its fields.
    return {"\x1b[1;31m", "\x1b[1;33m", "\x1b[1m", "\x1b[32m", "\x1b[0m"};
}

std::string SummaryLine(long findings, long filesWithFindings, long files) {
    std::string found = findings == 0 ? "no findings" : Plural(findings, "finding");
    if (findings == 0 || filesWithFindings == files) return found + " in " + Plural(files, "file");
    return found + " in " + std::to_string(filesWithFindings) + " of " + Plural(files, "file");
}

ProgressBar::ProgressBar(uint64_t totalBytes, long files)
    : active_(totalBytes >= kProgressBytes && IsTerminal(stderr)),
      total_(totalBytes),
      files_(files) {}

ProgressBar::~ProgressBar() {
    Clear();
}

void ProgressBar::Update(uint64_t doneBytes, long file) {
    if (!active_) return;
    // Keeps the percentage at 100 or below; above it the count of spaces would go negative and
    // turn huge in the size_t cast. The division is sound because an active bar has a total of at
    // least kProgressBytes.
    if (doneBytes > total_) doneBytes = total_;
    int percent = static_cast<int>(doneBytes * 100 / total_);
    if (drawn_ && percent == shownPercent_) return;
    shownPercent_ = percent;
    // Rounds down: 50 percent fills 15 of 30 cells, 33 percent fills 9.
    int filled = percent * kBarWidth / 100;
    std::string bar = "\r[" + std::string(static_cast<size_t>(filled), '#') +
                      std::string(static_cast<size_t>(kBarWidth - filled), ' ') + "] " +
                      std::to_string(percent) + "%";
    if (files_ > 1) bar += "  file " + std::to_string(file) + " of " + std::to_string(files_);
    // Buffered report text goes out before the bar, so the two keep their order on a shared
    // terminal.
    std::fflush(stdout);
    std::fputs(bar.c_str(), stderr);
    std::fflush(stderr);
    drawn_ = true;
}

void ProgressBar::Clear() {
    if (!drawn_) return;
    std::fflush(stdout);
    std::fputs("\r\x1b[K", stderr);
    std::fflush(stderr);
    drawn_ = false;
}

}  // namespace orthtool
