// How the command reports a failure: the error it throws and the words it
// gives an engine result code.
#ifndef ORTH_TOOLS_TOOL_ERROR_H
#define ORTH_TOOLS_TOOL_ERROR_H

#include <cstdint>
#include <stdexcept>
#include <string>

namespace orthtool {

// A failure the command reports (with the exit status for usage or file
// errors): the message names the file or the argument concerned.
struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A short text for an engine result code.
std::string ResultText(int32_t code);

}  // namespace orthtool

#endif
