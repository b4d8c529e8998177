// The text walk of a session through a markup mode: the mode's filter blanks
// the markup first, the HTML mode has the engine read entity references
// inside words, and the code mode checks each word of an identifier.
#ifndef ORTH_TOOLS_MARKUP_WALK_H
#define ORTH_TOOLS_MARKUP_WALK_H

#include <functional>
#include <string>

#include "markup.h"
#include "options.h"
#include "session.h"

namespace orthtool {

// The mode a command reads a file in: the one given with --mode, or else
// the one its name suggests.
Mode ModeOf(const SessionSettings& settings, const std::string& file);

class MarkedWalk {
  public:
    MarkedWalk(Session& session, Mode mode) : session_(session), filter_(mode) {}

    Mode mode() const { return filter_.mode(); }

    // Blanks the markup of the next lines of a text (all of it, or a chunk
    // of whole lines at a time: the filter's state goes on from the lines
    // before) and walks them as Session::Walk does. The text's first
    // `startAt` bytes are what came before, already blanked: they are neither
    // blanked again nor walked.
    void Walk(std::string& text, int proposals,
              const std::function<void(const Finding&)>& onFinding,
              const std::function<void(int32_t offset, const std::string& word)>& onWord = {},
              int32_t startAt = 0);

  private:
    Session& session_;
    MarkupFilter filter_;
};

}  // namespace orthtool

#endif
