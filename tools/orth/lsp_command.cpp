// orth lsp: the language server over standard input and output. The loop
// reads what has come, hands each whole message to the server, and once
// the input read so far is handled lets the server check what changed.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>

#include "command_options.h"
#include "commands.h"
#include "host.h"
#include "lsp_server.h"
#include "lsp_transport.h"
#include "output.h"

namespace orthtool {
namespace {

constexpr size_t kReadBytes = 65536;

void SendMessage(const nlohmann::json& message) {
    // Words are UTF-8 already; a byte that is not would end the server.
    WriteOut(FrameMessage(message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
    FlushOut();
}

int RunLsp(const ServerSettings& settings) {
    LanguageServer server(settings, SendMessage);
    MessageReader reader;
    std::vector<char> buffer(kReadBytes);
    while (!server.Exited()) {
        long got = HostReadSomeInput(buffer.data(), buffer.size());
        if (got < 0) {
            ReportError(std::string("cannot read standard input: ") + std::strerror(errno));
            return kExitError;
        }
        if (got == 0) {
            if (reader.Partial()) ReportWarning("the input ended in the middle of a message");
            return 1;  // the editor went away without an exit
        }
        reader.Feed(std::string_view(buffer.data(), static_cast<size_t>(got)));
        while (std::optional<Frame> frame = reader.Next()) {
            if (!frame->error.empty()) {
                server.Refuse(frame->error);
                continue;
            }
            nlohmann::json message = nlohmann::json::parse(frame->body, nullptr, false);
            if (message.is_discarded()) {
                server.Refuse("a body that is not JSON");
            } else {
                server.Handle(message);
            }
            if (server.Exited()) break;
        }
        if (!server.Exited()) server.PublishChanged();
    }
    return server.ExitStatus();
}

}  // namespace

CommandRun AddLspCommand(CLI::App& command) {
    auto settings = std::make_shared<ServerSettings>();
    AddSessionOptions(command, settings->session);
    command
        .add_option("--mode", settings->mode,
                    "the markup mode of every document (default: from the editor's language "
                    "of each)")
        ->type_name("NAME");
    return [settings] { return RunLsp(*settings); };
}

}  // namespace orthtool
