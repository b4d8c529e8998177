// How a command of orth declares itself: it puts its options and arguments
// on the CLI::App of its name, and the run it gives back carries the command
// out with what the parse wrote into them.
#ifndef ORTH_TOOLS_SUBCOMMAND_H
#define ORTH_TOOLS_SUBCOMMAND_H

#include <functional>

namespace CLI {
class App;
}

namespace orthtool {

// Returns the command's exit status.
using CommandRun = std::function<int()>;

struct Subcommand {
    const char* name;
    const char* description;  // its line in orth --help
    CommandRun (*add)(CLI::App& command);
};

}  // namespace orthtool

#endif
