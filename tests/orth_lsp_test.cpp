// orth lsp as an editor meets it: conversations written to its standard
// input, its messages read back. Its findings agree with orth check's at
// the protocol's positions; edits, code actions, commands and
// configuration work; and every malformed message is answered or passed
// over without ending the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "orth_cli_fixture.h"

namespace orthtest {
namespace {

using nlohmann::json;

// Runs the server on a script fixed in advance: small builders turn JSON into framed messages, the
// tests join them into one input string, and Talk runs the program on it and splits its output
// back into a Conversation. Since the whole input is written before any answer is looked at,
// replies are matched to requests by id, never by timing. Initialize comes first and kEnd last,
// except where a test is about breaking that order. Findings are read from the diagnostics last
// published for a document.
const std::string kUri = "file:///doc.md";

// The length is in bytes, not characters, and covers the body alone. The body [1,2] goes out as
// "Content-Length: 5", an empty line, then those five bytes.
std::string Frame(const std::string& body) {
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Takes its message by value, so that the version member is added to a copy and the callers'
// literals can leave it out.
std::string Message(json message) {
    message["jsonrpc"] = "2.0";
    return Frame(message.dump());
}

// The id is what Reply looks for later, so it must be unique within a conversation. Ids 1 and 99
// are already taken by Initialize and kEnd.
std::string Request(int id, const std::string& method, const json& params = json::object()) {
    return Message({{"id", id}, {"method", method}, {"params", params}});
}

// Without an id the message is a notification, to which JSON-RPC gives no reply. Its effect must
// be read from diagnostics, messages or later answers.
std::string Notification(const std::string& method, const json& params = json::object()) {
    return Message({{"method", method}, {"params", params}});
}

// Sends "initialized" straight after the request without waiting for the answer. Null options
// leave the member out altogether, and a refusal of the options is found under id 1.
std::string Initialize(const json& options = nullptr) {
    json params = {{"capabilities", json::object()}};
    if (!options.is_null()) params["initializationOptions"] = options;
    return Request(1, "initialize", params) + Notification("initialized");
}

// Opens at version 1, so changes to the same document count from 2.
std::string Open(const std::string& text, const std::string& uri = kUri) {
    return Notification(
        "textDocument/didOpen",
        {{"textDocument",
          {{"uri", uri}, {"languageId", "markdown"}, {"version", 1}, {"text", text}}}});
}

// Both numbers count from zero, and the character is in UTF-16 units, as the protocol has it by
// default.
json PositionAt(int64_t line, int64_t character) {
    return {{"line", line}, {"character", character}};
}

// The end is exclusive and on the same line: the word at characters 2 to 5 is RangeOf(line, 2, 6).
json RangeOf(int64_t line, int64_t from, int64_t to) {
    return {{"start", PositionAt(line, from)}, {"end", PositionAt(line, to)}};
}

// Here changes must be an array. An element with a "range" replaces that stretch, while one with
// only "text" replaces the whole document.
std::string Change(int version, const json& changes, const std::string& uri = kUri) {
    return Notification(
        "textDocument/didChange",
        {{"textDocument", {{"uri", uri}, {"version", version}}}, {"contentChanges", changes}});
}

// Asks at an empty range, as a caret does, and sends no diagnostics along, so the server has to
// know by itself which finding lies there. It concerns kUri only.
std::string CodeAction(int id, int64_t line, int64_t character) {
    return Request(id, "textDocument/codeAction",
                   {{"textDocument", {{"uri", kUri}}},
                    {"range", RangeOf(line, character, character)},
                    {"context", {{"diagnostics", json::array()}}}});
}

// Shutdown must come before exit for the status to be 0. The reply to 99 also shows that the
// server read its input to this point.
const std::string kEnd = Request(99, "shutdown") + Notification("exit");

// Talk fills this by position, so the order of the fields matters. The messages stay in the order
// in which the server wrote them.
struct Conversation {
    int status = -1;
    std::vector<json> messages;
    std::string err;

    // Gives the first message with this id, or null. The pointer leads into messages and is good
    // only while the Conversation lives. The contains test must come first, because reading a
    // missing key of a const json is undefined; a null id matches no number.
    const json* Reply(int id) const {
        for (const json& m : messages) {
            if (m.contains("id") && m["id"] == id) return &m;
        }
        return nullptr;
    }
    // Gives 0 both for a reply without an error and for no reply at all, so a test that needs an
    // answer must check Reply as well.
    int ErrorCode(int id) const {
        const json* reply = Reply(id);
        return reply != nullptr && reply->contains("error") ? (*reply)["error"]["code"].get<int>()
                                                            : 0;
    }
    // The diagnostics last published for the document.
    json Diagnostics(const std::string& uri = kUri) const {
        // Stays null if nothing was published for the document, which differs from the empty array
        // of a document without findings. Both count as empty.
        json last;
        for (const json& m : messages) {
            if (m.value("method", "") == "textDocument/publishDiagnostics" &&
                m["params"]["uri"] == uri) {
                // No break here: each publication replaces the one before it, so the last one is
                // wanted.
                last = m["params"]["diagnostics"];
            }
        }
        return last;
    }
    // The words of those diagnostics, in order.
    std::vector<std::string> Words(const std::string& uri = kUri) const {
        std::vector<std::string> words;
        for (const json& d : Diagnostics(uri)) {
            std::string message = d["message"];
            // Relies on the message putting a label and ": " before the word. In "A: wrod" the
            // mark is found at 1, and the word is taken from 3.
            words.push_back(message.substr(message.find(": ") + 2));
        }
        return words;
    }
    // Counts over the whole conversation, whatever the document. Replies have no method and so
    // compare as an empty name.
    size_t Count(const std::string& method) const {
        size_t count = 0;
        for (const json& m : messages) count += m.value("method", "") == method ? 1 : 0;
        return count;
    }
};

class OrthLsp : public OrthCli {
  protected:
    // Runs the server once over the whole input. The program's own arguments go in front of those
    // the test gives.
    Conversation Talk(const std::string& input, std::vector<std::string> args = {}) {
        args.insert(args.begin(), {"lsp", "--user", user_});
        Outcome outcome = RunOrth(args, input);
        Conversation conversation{outcome.status, {}, outcome.err};
        // A view into outcome, which must therefore outlive the loop. Parsing copies what it needs
        // into the conversation.
        std::string_view out = outcome.out;
        while (!out.empty()) {
            size_t blank = out.find("\r\n\r\n");
            EXPECT_EQ(out.substr(0, 16), "Content-Length: ");
            // Ends the loop after the failure is noted, since a header that cannot be read gives
            // no length to go on by.
            if (blank == std::string_view::npos || out.substr(0, 16) != "Content-Length: ") break;
            // The digits begin at 16, the length of "Content-Length: ". For a body [1,2] the blank
            // line is found at 17, so one digit is read, the body starts at 21, and 26 bytes are
            // removed.
            size_t length = std::stoul(std::string(out.substr(16, blank - 16)));
            conversation.messages.push_back(json::parse(out.substr(blank + 4, length)));
            out.remove_prefix(blank + 4 + length);
        }
        return conversation;
    }

    // One path for the whole test, so a second Talk reads what the first one saved. It is built
    // from dir_, which the base class has ready by then.
    const std::string user_ = dir_.File("user.lex");
};

// The UTF-16 units of the first `characters` characters of UTF-8 text.
int64_t Utf16Units(const std::string& text, long characters = LONG_MAX) {
    // Needs well-formed UTF-8 that starts at a character's first byte. The default limit takes in
    // the whole text.
    int64_t units = 0;
    for (size_t i = 0; i < text.size() && characters > 0; --characters) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The first byte tells how long the character is. Only four-byte characters lie beyond
        // U+FFFF and need a surrogate pair, so C3 A9 followed by F0 9F 98 80 comes to 1 + 2 = 3
        // units.
        size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        units += bytes == 4 ? 2 : 1;
        i += bytes;
    }
    return units;
}

// Keeps the CR of a CR LF line. Text that ends in a line feed gives a last, empty string, which is
// why callers skip empty lines before parsing JSON.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

TEST_F(OrthLsp, FindingsAreOrthChecksAtTheProtocolsPositions) {
    // Characters outside the Basic Multilingual Plane count two units, the
    // others one, before findings on the same line; CR LF lines too.
    const std::string text =
        "# Notes on the mornlng\n"
        "\n"
        "Caf\xC3\xA9 owners \xF0\x9F\x98\x80\xF0\x9F\x98\x80 read newspapcrs at noon.\r\n"
        "A list: the the first itme, and teh second.\n"
        "na\xC3\xAFve wrods \xE2\x80\x94 and paris.";
    std::string file = Text("doc.md", text);
    Outcome check =
        RunOrth({"check", "--json", "--user", user_, "--set", "report-doubled-word", file});
    // Status 1 is what the command gives here with findings to report; another status would leave
    // nothing sound to compare with.
    ASSERT_EQ(check.status, 1) << check.err;

    Conversation lsp = Talk(Initialize({{"set", {"report-doubled-word"}}}) + Open(text) + kEnd);
    ASSERT_EQ(lsp.status, 0) << lsp.err;
    json diagnostics = lsp.Diagnostics();
    std::vector<std::string> lines = Lines(text);
    std::vector<json> expected;
    for (const std::string& line : Lines(check.out)) {
        if (!line.empty()) expected.push_back(json::parse(line));
    }
    ASSERT_EQ(diagnostics.size(), expected.size()) << diagnostics.dump(1);
    // Keeps the comparison from passing on two empty or nearly empty lists.
    ASSERT_GE(expected.size(), 7u);
    for (size_t i = 0; i < expected.size(); ++i) {
        const json& finding = expected[i];
        const json& diagnostic = diagnostics[i];
        // The command counts lines and columns from one, the protocol from zero.
        long line = finding["line"].get<long>() - 1;
        long column = finding["column"].get<long>() - 1;
        std::string word = finding["word"];
        // The column counts characters and must become units. In the third line newspapcrs is at
        // character 20, after two emoji, so it starts at unit 22 and its ten letters end at 32.
        int64_t start = Utf16Units(lines[line], column);
        EXPECT_EQ(diagnostic["range"], RangeOf(line, start, start + Utf16Units(word))) << word;
        EXPECT_EQ(diagnostic["code"], finding["kinds"][0]) << word;
        EXPECT_NE(diagnostic["message"].get<std::string>().find(word), std::string::npos);
    }
}

TEST_F(OrthLsp, EditsByRangeEndWhereTheTextDoes) {
    // A thousand edits in one burst, each at the start of a line: inserting
    // a misspelt word, or taking the first five characters away; then a
    // full replacement of another document. Both end as fresh ones would.
    std::vector<std::string> model(20, "plain words here");
    std::string open;
    for (const std::string& line : model) open += line + "\n";
    std::string input = Initialize() + Open(open);
    for (int edit = 0; edit < 1000; ++edit) {
        // 7 and 20 share no factor, so twenty edits in a row reach twenty different lines: 0, 7,
        // 14, 1, 8 and so on. An even edit falls on an even line, so the misspelt word goes only
        // into even lines.
        int64_t line = (edit * 7) % 20;
        json change;
        if (edit % 3 == 2 && model[line].size() >= 5) {
            // The model is changed in step with the message. The text is plain ASCII, so its bytes
            // and the protocol's units agree.
            model[line].erase(0, 5);
            change = {{"range", RangeOf(line, 0, 5)}, {"text", ""}};
        } else {
            model[line].insert(0, edit % 2 == 0 ? "wrod " : "fine ");
            change = {{"range", RangeOf(line, 0, 0)}, {"text", edit % 2 == 0 ? "wrod " : "fine "}};
        }
        // Versions follow on from the 1 of Open: edit 0 is version 2, edit 999 version 1001.
        input += Change(edit + 2, json::array({change}));
    }
    std::string final;
    for (const std::string& line : model) final += line + "\n";
    input += Open("", "file:///full.md") +
             Change(2, json::array({{{"text", final}}}), "file:///full.md") +
             Open(final, "file:///fresh.md") + kEnd;
    Conversation lsp = Talk(input);
    ASSERT_EQ(lsp.status, 0) << lsp.err;
    json fresh = lsp.Diagnostics("file:///fresh.md");
    // Without findings in the fresh document the two comparisons below would hold even if nothing
    // had been checked.
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(lsp.Diagnostics(), fresh);
    EXPECT_EQ(lsp.Diagnostics("file:///full.md"), fresh);
    // The burst was checked once, not once an edit.
    EXPECT_LT(lsp.Count("textDocument/publishDiagnostics"), 20u);
}

TEST_F(OrthLsp, MalformedMessagesAreAnsweredAndTheServerGoesOn) {
    // With id and code both 0 no reply is looked for, and the case only asks that the server go on
    // unharmed.
    struct Case {
        const char* name;
        std::string bytes;
        int id;    // of the reply; 0: the reply with a null id that comes next
        int code;  // of its error
    };
    const Case cases[] = {
        {"not JSON", Frame("{\"jsonrpc\":"), 0, -32700},
        {"no Content-Length", "Content-Type: x\r\n\r\n", 0, -32700},
        {"an array", Frame("[1,2]"), 0, -32600},
        {"an id that is an object", Frame("{\"id\":{},\"method\":\"shutdown\"}"), 0, -32600},
        {"no method", Message({{"id", 10}}) + Message({{"id", 11}, {"params", {}}}), 0, 0},
        {"unknown method", Request(12, "textDocument/hover"), 12, -32601},
        {"unknown notification", Notification("workspace/didChangeWatchedFiles"), 0, 0},
        {"parameters of the wrong type",
         Request(13, "textDocument/codeAction",
                 {{"textDocument", {{"uri", kUri}}}, {"range", "x"}}),
         13, -32602},
        {"a change to a document not open", Change(3, json::array({{{"text", "x"}}}), "file:///x"),
         0, 0},
        {"a range backwards",
         Change(3,
                json::array({{{"range", {{"start", PositionAt(1, 0)}, {"end", PositionAt(0, 0)}}},
                              {"text", "x"}}})),
         0, 0},
        {"an unknown command", Request(14, "workspace/executeCommand", {{"command", "x"}}), 14,
         -32602},
        {"a word with a blank",
         Request(15, "workspace/executeCommand",
                 {{"command", "orth.addWord"}, {"arguments", {"two words"}}}),
         15, -32602},
        {"a second initialize", Request(16, "initialize", {{"capabilities", json::object()}}), 16,
         -32600},
    };
    for (const Case& c : cases) {
        // A new server for each case, with the bad bytes between a good document and a good
        // request. Character 3 lies inside "wrod", which covers 2 to 5.
        Conversation lsp =
            Talk(Initialize() + Open("A wrod.") + c.bytes + CodeAction(50, 0, 3) + kEnd);
        EXPECT_EQ(lsp.status, 0) << c.name << ": " << lsp.err;
        if (c.id != 0) {
            EXPECT_EQ(lsp.ErrorCode(c.id), c.code) << c.name;
        }
        if (c.id == 0 && c.code != 0) {
            const json* refusal = nullptr;
            for (const json& m : lsp.messages) {
                // When the id could not be read, the error comes back with a null id, so Reply
                // cannot find it and the messages are searched here.
                if (m.contains("id") && m["id"].is_null()) refusal = &m;
            }
            ASSERT_NE(refusal, nullptr) << c.name;
            EXPECT_EQ((*refusal)["error"]["code"], c.code) << c.name;
        }
        // It still answers what comes after.
        ASSERT_NE(lsp.Reply(50), nullptr) << c.name;
        EXPECT_FALSE((*lsp.Reply(50))["result"].empty()) << c.name;
        // Also shows that the refused changes, such as the backward range, left the open
        // document's text alone.
        EXPECT_EQ(lsp.Words(), std::vector<std::string>{"wrod"}) << c.name;
    }
}

TEST_F(OrthLsp, AWrongLengthSpoilsNoOtherMessage) {
    // Too short: its body is refused, and the rest of it passed over with
    // the next header.
    std::string body = json({{"jsonrpc", "2.0"}, {"id", 7}, {"method", "shutdown"}}).dump();
    Conversation shortened = Talk(Initialize() + "Content-Length: 5\r\n\r\n" + body +
                                  Request(8, "x/spoiled") + Request(9, "x/read") + kEnd);
    EXPECT_EQ(shortened.status, 0);
    EXPECT_EQ(shortened.ErrorCode(7), 0);
    // Unknown method, not the -32600 that requests get after a shutdown: the shutdown inside the
    // cut body was not obeyed.
    EXPECT_EQ(shortened.ErrorCode(8), -32601);
    EXPECT_EQ(shortened.ErrorCode(9), -32601);
    ASSERT_NE(shortened.Reply(99), nullptr);
    // Too long at the end of the input: the server waits for the rest, and
    // ends without dying when the editor goes.
    Conversation lengthened = Talk(
        Initialize() + "Content-Length: " + std::to_string(body.size() + 10) + "\r\n\r\n" + body);
    // No shutdown was read before the input ended, so the status is 1.
    EXPECT_EQ(lengthened.status, 1);
    EXPECT_NE(lengthened.err.find("in the middle of a message"), std::string::npos);
}

TEST_F(OrthLsp, TheLifecycleDecidesAnswersAndTheExitStatus) {
    struct Case {
        const char* name;
        std::string input;
        int status;
    };
    const Case cases[] = {
        {"shutdown then exit", Initialize() + kEnd, 0},
        {"exit without shutdown", Initialize() + Notification("exit"), 1},
        {"the input ends", Initialize(), 1},
        {"exit before initialize", Notification("exit"), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Talk(c.input).status, c.status) << c.name;

    // Has its own shutdown, since kEnd leaves no room for a request between shutdown and exit. The
    // early request is refused as not initialized, the late one as invalid, and neither spoils the
    // exit status.
    Conversation early = Talk(CodeAction(2, 0, 0) + Initialize() + Open("wrod") +
                              Request(98, "shutdown") + CodeAction(3, 0, 0) + Notification("exit"));
    EXPECT_EQ(early.ErrorCode(2), -32002);
    EXPECT_EQ(early.ErrorCode(3), -32600);
    EXPECT_EQ(early.status, 0);
}

TEST_F(OrthLsp, ATenMegabyteDocumentIsChecked) {
    std::string line = "The quick brown fox jumps over the lazy dog again and again.\n";
    std::string text;
    while (text.size() < (size_t{10} << 20)) text += line;
    // The text so far is whole lines of 61 bytes, so their number is also the zero-based index of
    // the line added next: 171898.
    size_t lastLine = text.size() / line.size();
    text += "Then a mornlng.";
    Conversation lsp =
        Talk(Initialize() + Open(text) + CodeAction(2, static_cast<int64_t>(lastLine), 8) + kEnd);
    ASSERT_EQ(lsp.status, 0) << lsp.err;
    json diagnostics = lsp.Diagnostics();
    ASSERT_EQ(diagnostics.size(), 1u);
    // "Then a " is seven characters long, so the word covers 7 to 14, and the caret at 8 is inside
    // it.
    EXPECT_EQ(diagnostics[0]["range"], RangeOf(static_cast<int64_t>(lastLine), 7, 14));
    ASSERT_NE(lsp.Reply(2), nullptr);
    EXPECT_EQ(lsp.Reply(2)->at("result")[0]["title"], "Change to \"morning\"");
}

TEST_F(OrthLsp, QuickFixesAreTheCommandsProposals) {
    std::string text = "Good mornlng, and teh rest.";
    std::string file = Text("doc.txt", text);
    Outcome check = RunOrth({"check", "--json", "--user", user_, file});
    std::vector<json> findings;
    for (const std::string& line : Lines(check.out)) {
        if (!line.empty()) findings.push_back(json::parse(line));
    }
    ASSERT_EQ(findings.size(), 2u);

    // The carets fall in mornlng (5 to 12), in teh (18 to 21) and in the correct word Good.
    Conversation lsp = Talk(Initialize() + Open(text) + CodeAction(2, 0, 7) + CodeAction(3, 0, 19) +
                            CodeAction(4, 0, 0) + kEnd);
    for (int id : {2, 3}) {
        // Ids 2 and 3 stand for findings 0 and 1, so the requests must be in the order of the
        // text.
        const json& finding = findings[static_cast<size_t>(id - 2)];
        std::vector<std::string> fixes;
        std::vector<std::string> commands;
        for (const json& action : lsp.Reply(id)->at("result")) {
            EXPECT_EQ(action["kind"], "quickfix");
            if (action.contains("edit")) {
                const json& edit = action["edit"]["changes"][kUri][0];
                EXPECT_EQ(edit["range"], lsp.Diagnostics()[static_cast<size_t>(id - 2)]["range"]);
                fixes.push_back(edit["newText"]);
            } else {
                commands.push_back(action["command"]["command"]);
                EXPECT_EQ(action["command"]["arguments"], json::array({finding["word"]}));
            }
        }
        std::vector<std::string> proposals;
        // The sure replacement, if there is one, comes first; suggestions follow in their own
        // order, without repeating it.
        if (!finding["replacement"].is_null()) proposals.push_back(finding["replacement"]);
        for (const json& s : finding["suggestions"]) {
            if (std::find(proposals.begin(), proposals.end(), s["word"]) == proposals.end()) {
                proposals.push_back(s["word"]);
            }
        }
        // At most five are offered. Taking the minimum keeps a shorter list from being padded with
        // empty strings: seven become five, three stay three.
        proposals.resize(std::min<size_t>(proposals.size(), 5));
        EXPECT_EQ(fixes, proposals) << finding["word"];
        EXPECT_EQ(commands, (std::vector<std::string>{"orth.addWord", "orth.ignoreWord"}));
    }
    EXPECT_TRUE(lsp.Reply(4)->at("result").empty());
}

TEST_F(OrthLsp, AddedWordsGoToThePersonalLexiconIgnoredOnesNowhere) {
    auto command = [](int id, const char* name, const char* word) {
        return Request(id, "workspace/executeCommand", {{"command", name}, {"arguments", {word}}});
    };
    Conversation lsp =
        Talk(Initialize() + Open("Orthx and Zyqq and cafxe.") +
             command(2, "orth.addWord", "Orthx") + command(3, "orth.ignoreWord", "Zyqq") +
             // The ignore list outlives a change of session.
             Notification("workspace/didChangeConfiguration",
                          {{"settings", {{"orth", {{"suggestions", 3}}}}}}) +
             kEnd);
    ASSERT_EQ(lsp.status, 0) << lsp.err;
    // Success is a null result. An error reply has no "result", and at() would then throw and fail
    // the test.
    EXPECT_EQ(lsp.Reply(2)->at("result"), nullptr);
    EXPECT_EQ(lsp.Reply(3)->at("result"), nullptr);
    EXPECT_EQ(lsp.Words(), std::vector<std::string>{"cafxe"});
    EXPECT_NE(ReadFile(user_).find("Orthx"), std::string::npos);
    EXPECT_EQ(ReadFile(user_).find("Zyqq"), std::string::npos);
    // The next run of the server knows the added word, not the ignored one.
    Conversation next = Talk(Initialize() + Open("Orthx and Zyqq.") + kEnd);
    // Both runs share user_, so only what was written to that file carries over.
    EXPECT_EQ(next.Words(), std::vector<std::string>{"Zyqq"});
}

TEST_F(OrthLsp, ConfigurationChoosesOptionsAndABadOneIsShown) {
    const std::string text = "It is the the end of wrods.";
    auto configure = [](const json& settings) {
        return Notification("workspace/didChangeConfiguration", {{"settings", settings}});
    };
    Conversation doubled = Talk(Initialize({{"set", {"report-doubled-word"}}}) + Open(text) + kEnd);
    EXPECT_EQ(doubled.Words(), (std::vector<std::string>{"the", "wrods"}));

    Conversation changed = Talk(Initialize({{"set", {"report-doubled-word"}}}) + Open(text) +
                                configure({{"orth", {{"set", json::array()}}}}) + kEnd);
    // The new settings replace the old ones instead of adding to them: an empty "set" turns the
    // doubled-word report off again.
    EXPECT_EQ(changed.Words(), std::vector<std::string>{"wrods"});

    // A dictionary that does not exist leaves the session as it was.
    Conversation bad = Talk(Initialize() + Open(text) + configure({{"dictionary", "xx_NONE"}}) +
                            configure({{"set", 5}}) + kEnd);
    EXPECT_EQ(bad.status, 0);
    EXPECT_EQ(bad.Words(), std::vector<std::string>{"wrods"});
    // Two bad settings are sent, and exactly one message of each kind comes of them, so neither is
    // passed over in silence nor told twice.
    EXPECT_EQ(bad.Count("window/showMessage"), 1u);
    EXPECT_EQ(bad.Count("window/logMessage"), 1u);

    // At the start there is no earlier session to fall back on, so the initialize request itself
    // fails, under id 1.
    Conversation refused = Talk(Initialize({{"dictionary", "xx_NONE"}}) + kEnd);
    EXPECT_EQ(refused.ErrorCode(1), -32803);
}

}  // namespace
}  // namespace orthtest
