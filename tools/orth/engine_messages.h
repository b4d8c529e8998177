// The engine's own account of a failure. The engine writes why an operation
// failed ("...: unknown width 3", "...: damaged segment ...") to its
// diagnostic log; while an EngineMessages object lives, that log goes to a
// private temporary file, so that the command can name what went wrong
// instead of a bare result code.
#ifndef ORTH_TOOLS_ENGINE_MESSAGES_H
#define ORTH_TOOLS_ENGINE_MESSAGES_H

#include <string>
#include <vector>

namespace orthtool {

class EngineMessages {
  public:
    EngineMessages();
    ~EngineMessages();
    EngineMessages(const EngineMessages&) = delete;
    EngineMessages& operator=(const EngineMessages&) = delete;

    // The messages written so far, without their time of day.
    std::vector<std::string> Lines() const;
    // Why the last operation failed: its last message other than the
    // engine interface's own summary lines ("KODA_...: returning -26"), with
    // the file name it begins with left out; the empty text when there is
    // none.
    std::string Reason(const std::string& fileName) const;

  private:
    std::string file_;
};

}  // namespace orthtool

#endif
