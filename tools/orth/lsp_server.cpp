#include "lsp_server.h"

#include <algorithm>

#include "commands.h"
#include "encoding.h"
#include "lsp_mode.h"
#include "proposals.h"
#include "user_word.h"

#ifndef ORTH_VERSION
#define ORTH_VERSION "unknown"
#endif

namespace orthtool {
namespace {

using nlohmann::json;

// The protocol's error codes.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kServerNotInitialized = -32002;
constexpr int kRequestFailed = -32803;

// Message types of window/showMessage and window/logMessage.
constexpr int kErrorMessage = 1;
constexpr int kWarningMessage = 2;

constexpr int kSeverityInformation = 3;
constexpr int kIncrementalSync = 2;

// The most findings a code action offers fixes for: each asks for
// suggestions, and a range may take in a whole document.
constexpr size_t kMostFindingsFixed = 50;

constexpr const char* kAddWordCommand = "orth.addWord";
constexpr const char* kIgnoreWordCommand = "orth.ignoreWord";

// A request that fails with a code of the protocol.
struct RequestError {
    int code;
    std::string message;
};

std::string Utf8(const std::string& engineBytes) {
    return FromEngine(engineBytes, Encoding::kUtf8);
}

json PositionJson(const Position& position) {
    return {{"line", position.line}, {"character", position.character}};
}

json RangeJson(const Range& range) {
    return {{"start", PositionJson(range.start)}, {"end", PositionJson(range.end)}};
}

Position PositionFrom(const json& value) {
    return {value.at("line").get<int64_t>(), value.at("character").get<int64_t>()};
}

Range RangeFrom(const json& value) {
    return {PositionFrom(value.at("start")), PositionFrom(value.at("end"))};
}

json DiagnosticJson(const DocumentFinding& found) {
    const Finding& finding = found.finding;
    std::string message = std::string(PrimaryKind(finding.result)) + ": " + Utf8(finding.word);
    if (!finding.replacement.empty()) message += " -> " + Utf8(finding.replacement);
    return {{"range", RangeJson(found.range)},
            {"severity", kSeverityInformation},
            {"source", "orth"},
            {"code", PrimaryKind(finding.result)},
            {"message", message}};
}

bool Overlaps(const Range& a, const Range& b) {
    return !Before(a.end, b.start) && !Before(b.end, a.start);
}

std::vector<std::string> StringList(const json& value) {
    if (value.is_string()) return {value.get<std::string>()};
    return value.get<std::vector<std::string>>();
}

// The one word a command's arguments name, in engine bytes.
std::string CommandWord(const json& arguments) {
    if (!arguments.is_array() || arguments.empty() || !arguments[0].is_string()) {
        throw RequestError{kInvalidParams, "the command takes the word as its first argument"};
    }
    std::string given = arguments[0].get<std::string>();
    UserWord word = ReadUserWord(given, Encoding::kUtf8);
    if (!word.problem.empty()) {
        throw RequestError{kInvalidParams, "cannot take '" + given + "': " + word.problem};
    }
    return word.engine;
}

}  // namespace

void ApplyConfiguration(const json& configuration, ServerSettings& settings) {
    if (!configuration.is_object()) return;
    const json& given = configuration.contains("orth") ? configuration.at("orth") : configuration;
    if (!given.is_object()) return;
    SessionSettings& session = settings.session;
    if (given.contains("dictionary")) session.dictionaries = StringList(given.at("dictionary"));
    if (given.contains("lexicons")) session.lexicons = StringList(given.at("lexicons"));
    if (given.contains("user")) session.userLexicon = given.at("user").get<std::string>();
    if (given.contains("set")) session.setOptions = StringList(given.at("set"));
    if (given.contains("unset")) session.unsetOptions = StringList(given.at("unset"));
    if (given.contains("suggestions")) {
        session.suggestions = std::clamp(given.at("suggestions").get<int>(), 0, kMostSuggestions);
    }
    if (given.contains("mode")) settings.mode = given.at("mode").get<std::string>();
}

LanguageServer::LanguageServer(ServerSettings settings, Send send)
    : settings_(std::move(settings)), send_(std::move(send)) {}

LanguageServer::~LanguageServer() = default;

void LanguageServer::Refuse(const std::string& reason) {
    send_({{"jsonrpc", "2.0"},
           {"id", nullptr},
           {"error", {{"code", kParseError}, {"message", reason}}}});
}

void LanguageServer::Handle(const json& message) {
    if (!message.is_object()) {
        send_({{"jsonrpc", "2.0"},
               {"id", nullptr},
               {"error", {{"code", kInvalidRequest}, {"message", "a message is a JSON object"}}}});
        return;
    }
    auto method = message.find("method");
    auto id = message.find("id");
    bool hasId = id != message.end();
    if (hasId && !id->is_number_integer() && !id->is_string()) {
        send_({{"jsonrpc", "2.0"},
               {"id", nullptr},
               {"error", {{"code", kInvalidRequest}, {"message", "an id is a number or a text"}}}});
        return;
    }
    // The editor's answers: the server asks it nothing, so none is awaited.
    if (method == message.end() && hasId) return;
    if (method == message.end() || !method->is_string()) {
        json reply = {
            {"jsonrpc", "2.0"},
            {"id", hasId ? *id : json(nullptr)},
            {"error", {{"code", kInvalidRequest}, {"message", "a message without a method"}}}};
        send_(reply);
        return;
    }
    const std::string name = method->get<std::string>();
    json params = message.value("params", json::object());
    if (!hasId) {
        try {
            Notify(name, params);
        } catch (const json::exception& e) {
            Log(kWarningMessage, name + ": parameters not understood: " + e.what());
        } catch (const ToolError& e) {
            Log(kErrorMessage, name + ": " + e.what());
        }
        return;
    }
    // A request sees, and comes after, the diagnostics of every edit before it.
    PublishChanged();
    json reply = {{"jsonrpc", "2.0"}, {"id", *id}};
    try {
        reply["result"] = Request(name, params);
    } catch (const RequestError& e) {
        reply["error"] = {{"code", e.code}, {"message", e.message}};
    } catch (const json::exception& e) {
        reply["error"] = {{"code", kInvalidParams}, {"message", e.what()}};
    } catch (const ToolError& e) {
        reply["error"] = {{"code", kRequestFailed}, {"message", e.what()}};
    }
    send_(reply);
}

json LanguageServer::Request(const std::string& method, const json& params) {
    if (method == "initialize") {
        if (initialized_) throw RequestError{kInvalidRequest, "initialize came twice"};
        return Initialize(params);
    }
    if (!initialized_) throw RequestError{kServerNotInitialized, "initialize comes first"};
    if (shutDown_) throw RequestError{kInvalidRequest, "the server is shut down"};
    if (method == "shutdown") {
        shutDown_ = true;
        return nullptr;
    }
    if (method == "textDocument/codeAction") return CodeActions(params);
    if (method == "workspace/executeCommand") return ExecuteCommand(params);
    throw RequestError{kMethodNotFound, "no method " + method};
}

void LanguageServer::Notify(const std::string& method, const json& params) {
    if (method == "exit") {
        exited_ = true;
        return;
    }
    // Before initialize, and after shutdown, notifications are dropped.
    if (!initialized_ || shutDown_) return;
    if (method == "textDocument/didOpen") return Open(params);
    if (method == "textDocument/didChange") return Change(params);
    if (method == "textDocument/didClose") return Close(params);
    if (method == "workspace/didChangeConfiguration")
        return Configure(params.value("settings", json()));
    // initialized, didSave, $/cancelRequest, $/setTrace ...: nothing to do.
}

json LanguageServer::Initialize(const json& params) {
    ServerSettings settings = settings_;
    if (params.contains("initializationOptions")) {
        ApplyConfiguration(params.at("initializationOptions"), settings);
    }
    if (!OpenSession(settings)) {
        throw RequestError{kRequestFailed, "no session could be opened for the settings"};
    }
    initialized_ = true;
    json capabilities = {
        {"textDocumentSync", {{"openClose", true}, {"change", kIncrementalSync}}},
        {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
        {"executeCommandProvider", {{"commands", {kAddWordCommand, kIgnoreWordCommand}}}},
        {"positionEncoding", "utf-16"},
    };
    return {{"capabilities", capabilities},
            {"serverInfo", {{"name", "orth"}, {"version", ORTH_VERSION}}}};
}

bool LanguageServer::OpenSession(const ServerSettings& settings) {
    SessionSettings chosen = settings.session;
    UsePersonalLexicon(chosen);
    std::unique_ptr<Session> session;
    try {
        session = std::make_unique<Session>(chosen);
    } catch (const ToolError& error) {
        ShowMessage(kErrorMessage, std::string("orth: ") + error.what());
        return false;
    }
    for (const std::string& word : ignored_) session->AcceptForRun(word);
    session_ = std::move(session);
    settings_ = settings;
    return true;
}

void LanguageServer::Configure(const json& settings) {
    ServerSettings next = settings_;
    ApplyConfiguration(settings, next);
    if (OpenSession(next)) ChangeAll();
}

void LanguageServer::Open(const json& params) {
    const json& item = params.at("textDocument");
    OpenDocument open;
    open.document.ReplaceAll(item.at("text").get<std::string>());
    open.languageId = item.value("languageId", "");
    open.version = item.value("version", int64_t{0});
    documents_[item.at("uri").get<std::string>()] = std::move(open);
}

void LanguageServer::Change(const json& params) {
    const json& item = params.at("textDocument");
    std::string uri = item.at("uri").get<std::string>();
    auto found = documents_.find(uri);
    if (found == documents_.end()) {
        Log(kWarningMessage, "didChange: " + uri + " is not open");
        return;
    }
    OpenDocument& open = found->second;
    for (const json& change : params.at("contentChanges")) {
        std::string text = change.at("text").get<std::string>();
        if (!change.contains("range")) {
            open.document.ReplaceAll(std::move(text));
        } else if (!open.document.Replace(RangeFrom(change.at("range")), text)) {
            Log(kWarningMessage, "didChange: " + uri + ": a range that ends before it starts");
        }
    }
    if (item.contains("version") && item.at("version").is_number_integer()) {
        open.version = item.at("version").get<int64_t>();
    }
    open.changed = true;
}

void LanguageServer::Close(const json& params) {
    std::string uri = params.at("textDocument").at("uri").get<std::string>();
    if (documents_.erase(uri) == 0) return;
    send_({{"jsonrpc", "2.0"},
           {"method", "textDocument/publishDiagnostics"},
           {"params", {{"uri", uri}, {"diagnostics", json::array()}}}});
}

void LanguageServer::ChangeAll() {
    for (auto& [uri, open] : documents_) open.changed = true;
}

void LanguageServer::CheckNow(const std::string& uri, OpenDocument& open) {
    open.changed = false;
    try {
        open.findings =
            CheckDocument(*session_, open.document, DocumentMode(settings_.mode, open.languageId));
    } catch (const ToolError& error) {
        open.findings.clear();
        Log(kErrorMessage, uri + ": " + error.what());
    }
    json diagnostics = json::array();
    for (const DocumentFinding& found : open.findings) diagnostics.push_back(DiagnosticJson(found));
    send_({{"jsonrpc", "2.0"},
           {"method", "textDocument/publishDiagnostics"},
           {"params", {{"uri", uri}, {"version", open.version}, {"diagnostics", diagnostics}}}});
}

void LanguageServer::PublishChanged() {
    if (!session_ || shutDown_) return;
    for (auto& [uri, open] : documents_) {
        if (open.changed) CheckNow(uri, open);
    }
}

json LanguageServer::CodeActions(const json& params) {
    std::string uri = params.at("textDocument").at("uri").get<std::string>();
    Range range = RangeFrom(params.at("range"));
    auto found = documents_.find(uri);
    if (found == documents_.end()) return json::array();
    OpenDocument& open = found->second;
    // The fixes are for the text as it is now.
    if (open.changed) CheckNow(uri, open);

    json actions = json::array();
    size_t fixed = 0;
    for (const DocumentFinding& item : open.findings) {
        if (!Overlaps(item.range, range)) continue;
        if (++fixed > kMostFindingsFixed) break;
        json diagnostic = DiagnosticJson(item);
        bool first = true;
        for (const Suggestion& proposal : session_->Proposals(item.finding, kMostSuggestions)) {
            std::string word = Utf8(proposal.word);
            json edit = {{"range", RangeJson(item.range)}, {"newText", word}};
            actions.push_back({{"title", "Change to \"" + word + "\""},
                               {"kind", "quickfix"},
                               {"diagnostics", {diagnostic}},
                               {"isPreferred", first},
                               {"edit", {{"changes", {{uri, {edit}}}}}}});
            first = false;
        }
        if ((item.finding.result & kSpellingFindings) == 0) continue;
        std::string word = Utf8(item.finding.word);
        struct WordCommand {
            const char* title;
            const char* command;
        };
        for (const WordCommand& each :
             {WordCommand{"Add \"%\" to the personal lexicon", kAddWordCommand},
              WordCommand{"Ignore \"%\" in this session", kIgnoreWordCommand}}) {
            std::string title = each.title;
            title.replace(title.find('%'), 1, word);
            json command = {{"title", title}, {"command", each.command}, {"arguments", {word}}};
            actions.push_back({{"title", title},
                               {"kind", "quickfix"},
                               {"diagnostics", {diagnostic}},
                               {"command", command}});
        }
    }
    return actions;
}

json LanguageServer::ExecuteCommand(const json& params) {
    std::string command = params.at("command").get<std::string>();
    json arguments = params.value("arguments", json::array());
    if (command == kAddWordCommand) {
        session_->AddToUserLexicon(CommandWord(arguments), KODA_ACTION_IGNORE,
                                   DefaultUserLexiconPath());
    } else if (command == kIgnoreWordCommand) {
        std::string word = CommandWord(arguments);
        if (!session_->AcceptForRun(word)) {
            throw RequestError{kRequestFailed, "cannot ignore '" + Utf8(word) + "'"};
        }
        if (std::find(ignored_.begin(), ignored_.end(), word) == ignored_.end()) {
            ignored_.push_back(word);
        }
    } else {
        throw RequestError{kInvalidParams, "no command " + command};
    }
    ChangeAll();
    return nullptr;
}

void LanguageServer::Log(int type, const std::string& text) {
    send_({{"jsonrpc", "2.0"},
           {"method", "window/logMessage"},
           {"params", {{"type", type}, {"message", text}}}});
}

void LanguageServer::ShowMessage(int type, const std::string& text) {
    send_({{"jsonrpc", "2.0"},
           {"method", "window/showMessage"},
           {"params", {{"type", type}, {"message", text}}}});
}

}  // namespace orthtool
