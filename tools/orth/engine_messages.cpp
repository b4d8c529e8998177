/*
 * Captures the engine's log in a temporary file for as long as the object lives and reads the
 * cause of a failure back from it. An empty file_ means that no capture was set up; the readers
 * then return nothing and the destructor leaves the log setting alone.
 */
#include "engine_messages.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host.h"
#include "orth_internal.h"

namespace orthtool {
namespace {

// "HH:MM:SS " before every message.
constexpr size_t kTimePrefix = 9;

}  // namespace

EngineMessages::EngineMessages() {
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) return;
    std::string made = HostCreateUniqueFile(temp, "orth-messages-");
    if (made.empty()) return;  // the failure is then reported without the engine's words
    file_ = made;
    OrthSetLogFile(file_.c_str());
}

EngineMessages::~EngineMessages() {
    if (file_.empty()) return;
    OrthSetLogFile("");  // off, without a closing line
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
}

// Reads the file again from its start on each call, so the result includes what was logged since
// the last one.
std::vector<std::string> EngineMessages::Lines() const {
    std::vector<std::string> lines;
    if (file_.empty()) return lines;
    std::ifstream in(file_, std::ios::binary);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        // The first line only says that logging started.
        if (first) {
            first = false;
            continue;
        }
        // "12:34:56 bad width" becomes "bad width"; a line of nine characters or fewer is kept
        // whole.
        lines.push_back(line.size() > kTimePrefix ? line.substr(kTimePrefix) : line);
    }
    return lines;
}

std::string EngineMessages::Reason(const std::string& fileName) const {
    std::vector<std::string> lines = Lines();
    // Searches from the newest line back. With the file name "a.lex", the line "a.lex: unknown
    // width 3" yields "unknown width 3".
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (line->rfind("KODA_", 0) == 0) continue;
        std::string reason = *line;
        if (reason.rfind(fileName, 0) == 0) {
            reason.erase(0, fileName.size());
            while (!reason.empty() && (reason[0] == ':' || reason[0] == ' ')) reason.erase(0, 1);
        }
        return reason;
    }
    return "";
}

}  // namespace orthtool
