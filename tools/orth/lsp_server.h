// orth lsp: the language server. It keeps the documents the editor opens,
// checks each with the session that orth check would use and publishes the
// findings as diagnostics, offers a finding's proposals as quick fixes, and
// adds words to the personal lexicon or to the session's ignore list on the
// editor's command.
//
// Every message in is a JSON value already read from its frame; every
// message out goes to `send`, so the server is driven and watched without a
// process. Documents that changed are checked by PublishChanged, which the
// reading loop calls once it has handled all the input that has come, and
// which every request calls first: a burst of edits is checked once, after
// its last.
#ifndef ORTH_TOOLS_LSP_SERVER_H
#define ORTH_TOOLS_LSP_SERVER_H

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lsp_check.h"
#include "lsp_document.h"
#include "options.h"
#include "session.h"

namespace orthtool {

// What the editor's configuration sets: the session's lexicons and options
// and the markup mode.
struct ServerSettings {
    SessionSettings session;
    std::string mode;  // empty or "auto": from the document's language id
};

// Applies a configuration object to the settings: "dictionary" (a name or a
// list of names), "lexicons", "user", "set", "unset", "suggestions",
// "mode", each replacing what it names; the keys may also sit under
// "orth". Throws nlohmann::json::exception for a value of the wrong type.
void ApplyConfiguration(const nlohmann::json& configuration, ServerSettings& settings);

class LanguageServer {
  public:
    using Send = std::function<void(const nlohmann::json& message)>;

    // `settings`: those of the command line, which the configuration
    // overrides.
    LanguageServer(ServerSettings settings, Send send);
    ~LanguageServer();

    void Handle(const nlohmann::json& message);
    // A frame or a body that could not be read as a message.
    void Refuse(const std::string& reason);
    void PublishChanged();

    bool Exited() const { return exited_; }
    // 0 after shutdown then exit, 1 for an exit without shutdown.
    int ExitStatus() const { return shutDown_ ? 0 : 1; }

  private:
    struct OpenDocument {
        Document document;
        std::string languageId;
        int64_t version = 0;
        bool changed = true;
        std::vector<DocumentFinding> findings;
    };

    nlohmann::json Request(const std::string& method, const nlohmann::json& params);
    void Notify(const std::string& method, const nlohmann::json& params);
    nlohmann::json Initialize(const nlohmann::json& params);
    nlohmann::json CodeActions(const nlohmann::json& params);
    nlohmann::json ExecuteCommand(const nlohmann::json& params);
    void Open(const nlohmann::json& params);
    void Change(const nlohmann::json& params);
    void Close(const nlohmann::json& params);
    void Configure(const nlohmann::json& settings);

    // Opens a session for the settings, with the words ignored so far; false,
    // with the reason shown to the user, when it cannot be opened.
    bool OpenSession(const ServerSettings& settings);
    void CheckNow(const std::string& uri, OpenDocument& open);
    void ChangeAll();
    void Log(int type, const std::string& text);
    void ShowMessage(int type, const std::string& text);

    ServerSettings settings_;
    Send send_;
    std::unique_ptr<Session> session_;
    std::vector<std::string> ignored_;  // engine bytes, for every session of the run
    std::map<std::string, OpenDocument> documents_;
    bool initialized_ = false;
    bool shutDown_ = false;
    bool exited_ = false;
};

}  // namespace orthtool

#endif
