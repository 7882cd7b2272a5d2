// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The language server as a client meets it: its lifecycle and the errors
// JSON-RPC and the protocol define, the document kept in step with the
// editor's, and every feature on the checker's own findings; in process, and
// as vesk-camprofiles-check --lsp run on a stream of bad input.
#include <gtest/gtest.h>
#include <json/json.h>

#include <string.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Framing.h"
#include "ProfileFormat.h"
#include "Server.h"
#include "support/Run.h"
#include "support/TempDir.h"

using vesk::lsp::Frame;
using vesk::lsp::framed;
using vesk::lsp::FrameReader;
using vesk::lsp::MemorySource;

namespace {

// Reads in binary mode, so that line ends and bytes outside ASCII arrive as the file holds them;
// the columns and offsets in the tests rest on that. A path that cannot be opened gives an empty
// string.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives the text as a JSON string with its quotes and escapes, ready to be pasted into a message.
std::string jsonString(const std::string& text) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, Json::Value(text));
}

// A text that does not parse fails the test but does not stop it: the function returns a value,
// which rules out the ASSERT macros.
Json::Value parsed(const std::string& text) {
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors))
            << errors << ": " << text;
    return value;
}

// Both method and params are pasted in as they stand. So params must already be JSON, and a method
// with characters that JSON escapes must come escaped, without its quotes.
std::string request(int id, const std::string& method, const std::string& params = "{}") {
    return "{\"jsonrpc\":\"2.0\",\"id\":" + std::to_string(id) + ",\"method\":\"" + method +
           "\",\"params\":" + params + "}";
}

// Without an id the message is a notification, to which JSON-RPC allows no response.
std::string notification(const std::string& method, const std::string& params = "{}") {
    return "{\"jsonrpc\":\"2.0\",\"method\":\"" + method + "\",\"params\":" + params + "}";
}

const char kUri[] = "file:///work/faults.xml";

// The client most tests play. It takes related information, which the diagnostics test reads, and
// hover text as plain text, in which the hover test looks for whole rows.
const char kCapabilities[] =
        "{\"textDocument\":{\"publishDiagnostics\":{\"relatedInformation\":true},\"hover\":{"
        "\"contentFormat\":[\"plaintext\"]}}}";

// extra: more members of the parameters.
std::string initialize(int id = 1, const std::string& capabilities = kCapabilities,
                       const std::string& extra = "") {
    // The extra text follows the capabilities directly, so it has to begin with a comma when it is
    // not empty.
    return request(
            id, "initialize",
            "{\"processId\":null,\"rootUri\":null,\"capabilities\":" + capabilities + extra + "}");
}

// Every document opened through this helper has the same URI, which at(), change() and the edits
// read back rely on.
std::string didOpen(const std::string& text, int version = 1) {
    return notification("textDocument/didOpen",
                        "{\"textDocument\":{\"uri\":\"" + std::string(kUri) +
                                "\",\"languageId\":\"xml\",\"version\":" + std::to_string(version) +
                                ",\"text\":" + jsonString(text) + "}}");
}

// Requests that need only the document, such as documentSymbol, use this too and pass a position
// that has no meaning for them.
std::string at(int line, int character) {
    return "{\"textDocument\":{\"uri\":\"" + std::string(kUri) +
           "\"},\"position\":{\"line\":" + std::to_string(line) +
           ",\"character\":" + std::to_string(character) + "}}";
}

// The changes are a JSON array. An entry with a range replaces that stretch, and one with only a
// text replaces the whole document.
std::string change(int version, const std::string& changes) {
    return notification("textDocument/didChange",
                        "{\"textDocument\":{\"uri\":\"" + std::string(kUri) + "\",\"version\":" +
                                std::to_string(version) + "},\"contentChanges\":" + changes + "}");
}

// The arguments run start line, start character, end line, end character. As everywhere in the
// protocol they count from 0, and the end is the first position after the range.
std::string range(int line, int from, int endLine, int to) {
    return "{\"start\":{\"line\":" + std::to_string(line) +
           ",\"character\":" + std::to_string(from) +
           "},\"end\":{\"line\":" + std::to_string(endLine) +
           ",\"character\":" + std::to_string(to) + "}}";
}

// Stands where a client's connection would. Each body is parsed as it is sent, so a server that
// writes broken JSON fails whichever test is running, and the messages stay in the order of
// sending.
class Collect : public vesk::lsp::MessageSink {
public:
    void send(const std::string& body) override { messages.push_back(parsed(body)); }
    std::vector<Json::Value> messages;
};

// What one run of the server leaves behind: every message it sent, in order, and the status it
// ended with.
struct Session {
    std::vector<Json::Value> messages;
    int status = -1;

    // The response to request id.
    Json::Value response(int id) const {
        // The server sends requests of its own, such as workspace/configuration, and these carry
        // an id too. A message with a method is therefore passed over, as it cannot be a response.
        for (const Json::Value& message : messages) {
            if (message.isMember("id") && message["id"] == id && !message.isMember("method")) {
                return message;
            }
        }
        // The null returned here can still be indexed: errorOf makes 0 of it, so the checks that
        // follow fail in their turn without a crash.
        ADD_FAILURE() << "no response to " << id;
        return Json::Value();
    }
    // Responses have no method. Theirs reads as null, which equals no string, so they drop out
    // without a test of their own.
    std::vector<Json::Value> sent(const std::string& method) const {
        std::vector<Json::Value> found;
        for (const Json::Value& message : messages) {
            if (message["method"] == method) found.push_back(message["params"]);
        }
        return found;
    }
    // The last diagnostics published.
    Json::Value diagnostics() const {
        // Null means that nothing was ever published. That differs from an empty array, which the
        // server publishes to clear a document.
        std::vector<Json::Value> published = sent("textDocument/publishDiagnostics");
        if (published.empty()) return Json::Value();
        return published.back()["diagnostics"];
    }
};

// The messages as an editor sends them, with a pause after each: the server
// finds nothing more waiting, as between keystrokes.
class Paced : public vesk::lsp::ByteSource {
public:
    explicit Paced(std::vector<std::string> chunks) : mChunks(std::move(chunks)) {}
    ssize_t read(char* buffer, size_t size) override {
        while (mChunk < mChunks.size() && mAt == mChunks[mChunk].size()) {
            mChunk++;
            mAt = 0;
        }
        if (mChunk == mChunks.size()) return 0;
        size_t n = std::min(size, mChunks[mChunk].size() - mAt);
        std::copy_n(mChunks[mChunk].data() + mAt, n, buffer);
        mAt += n;
        return static_cast<ssize_t>(n);
    }
    bool ready() override {
        return mChunk + 1 >= mChunks.size() ||
               (mChunk < mChunks.size() && mAt < mChunks[mChunk].size());
    }

private:
    std::vector<std::string> mChunks;
    size_t mChunk = 0;
    size_t mAt = 0;
};

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the messages, then the server's words
Session serve(const std::vector<std::string>& messages, const std::vector<std::string>& words = {},
              const std::string& after = "", bool paced = false) {
    std::string bytes;
    std::vector<std::string> chunks;
    for (const std::string& message : messages) {
        bytes += framed(message);
        chunks.push_back(framed(message));
    }
    bytes += after;
    chunks.push_back(after);
    MemorySource memory(bytes);
    Paced pacedSource(chunks);
    vesk::lsp::ByteSource& source =
            paced ? static_cast<vesk::lsp::ByteSource&>(pacedSource) : memory;
    FrameReader reader(&source);
    Collect sink;
    vesk::lsp::Server server(&sink, words);
    Session session;
    session.status = server.serve(&reader);
    session.messages = std::move(sink.messages);
    return session;
}

// Gives 0 for a message without an error, since jsoncpp reads a missing member as null and null as
// the number 0. It can therefore be asked of any message.
int errorOf(const Json::Value& response) {
    return response["error"]["code"].asInt();
}

TEST(LanguageServer, LifecycleAndTheErrorsTheProtocolDefines) {
    // The order of the messages is what is tested. Request 1 comes before initialize, 3 is a
    // second initialize, 11 follows shutdown and 12 follows exit; moving one of them changes the
    // error it should draw.
    Session session = serve({
            request(1, "textDocument/hover", at(0, 0)),  // before initialize
            notification("textDocument/didOpen", "{}"),  // dropped
            initialize(2), initialize(3), request(4, "no/such/method"),
            notification("no/such/notification"),
            "{\"jsonrpc\":\"2.0\",\"id\":5,\"method\":", "[1,2]",
            // Nested past the reader's depth, which must be refused, not
            // abort a server built without exceptions; brackets in a string
            // are no nesting.
            std::string(100, '[') + std::string(100, ']'),
            request(13, "no/such/method", "{\"x\":\"" + std::string(100, '[') + "\"}"),
            "{\"jsonrpc\":\"2.0\",\"id\":[6],\"method\":\"shutdown\"}",
            "{\"jsonrpc\":\"1.0\",\"id\":7,\"method\":\"shutdown\"}",
            request(8, "textDocument/hover", "7"),
            request(9, "textDocument/hover", at(0, 0)),  // no such document
            request(10, "shutdown"), request(11, "textDocument/hover", at(0, 0)),
            notification("exit"), request(12, "shutdown"),  // never read
    });
    // The shutdown before the exit makes the status 0.
    EXPECT_EQ(session.status, 0);
    // -32002 is the protocol's code for a server that is not initialized yet.
    EXPECT_EQ(errorOf(session.response(1)), -32002);
    EXPECT_TRUE(session.response(2)["result"]["capabilities"].isObject());
    EXPECT_EQ(errorOf(session.response(3)), -32600);
    EXPECT_EQ(errorOf(session.response(4)), -32601);
    // The hundred brackets of this request stand inside a string. The answer "method not found"
    // shows that the message was parsed and dispatched, and not refused for its depth.
    EXPECT_EQ(errorOf(session.response(13)), -32601);
    // The version is wrong but the id is usable, so the refusal carries the id, unlike that of the
    // message whose id is an array.
    EXPECT_EQ(errorOf(session.response(7)), -32600);
    // Parameters must be an object or an array. The number 7 makes the request itself invalid,
    // which is a different code from that of the unknown document below.
    EXPECT_EQ(errorOf(session.response(8)), -32600);
    EXPECT_EQ(errorOf(session.response(9)), -32602);
    EXPECT_TRUE(session.response(10)["result"].isNull());
    // After shutdown even a method that the server knows is an invalid request.
    EXPECT_EQ(errorOf(session.response(11)), -32600);
    // The broken JSON, the batch and the bad id are answered with no id.
    std::vector<int> anonymous;
    // An error that can be tied to no request has a null id, so response() cannot find it and
    // these are gathered in the order they were sent.
    for (const Json::Value& message : session.messages) {
        if (message.isMember("error") && message["id"].isNull()) {
            anonymous.push_back(errorOf(message));
        }
    }
    // In order: the JSON that breaks off, the array [1,2], the hundred nested arrays, which count
    // as unparsable, and the request whose id is [6].
    EXPECT_EQ(anonymous, (std::vector<int>{-32700, -32600, -32700, -32600}));
    // Request 12 stands after exit and must leave no trace, and the didOpen sent before initialize
    // must not have opened a document.
    for (const Json::Value& message : session.messages) {
        EXPECT_NE(message["id"], 12);
        EXPECT_TRUE(message["method"] != "textDocument/publishDiagnostics");
    }
}

TEST(LanguageServer, ExitWithoutShutdownOrAtTheEndOfInputIsOne) {
    // The status is 0 only when a shutdown came first, however the session ends: an exit without
    // one, and an end of input without one, both give 1.
    EXPECT_EQ(serve({initialize(), notification("exit")}).status, 1);
    EXPECT_EQ(serve({initialize()}).status, 1);
    // No exit follows here. The end of the input after a shutdown is enough for a clean status.
    EXPECT_EQ(serve({initialize(), request(2, "shutdown")}).status, 0);
    // A message cut short at the end is answered, and ends the session.
    Session cut = serve({initialize()}, {}, "Content-Length: 90\r\n\r\n{\"jsonrpc\"");
    EXPECT_EQ(cut.status, 1);
    // The header announces 90 bytes and only a few follow. The reader reports that as a fault,
    // which the server answers as a parse error before it sees the end.
    EXPECT_EQ(errorOf(cut.messages.back()), -32700);
}

TEST(LanguageServer, ACancelledRequestIsAnsweredAsCancelled) {
    // The cancellation of request 2 stands behind it in the stream. It can take effect only if the
    // server looks at the input that has already arrived before it answers. The id 99 belongs to
    // no request, and cancelling it must do no harm.
    Session session =
            serve({initialize(), didOpen("<a/>"), request(2, "textDocument/hover", at(0, 1)),
                   notification("$/cancelRequest", "{\"id\":2}"),
                   notification("$/cancelRequest", "{\"id\":99}"),
                   request(3, "textDocument/hover", at(0, 1))});
    // -32800 is the protocol's code for a cancelled request; a cancelled request still gets its
    // one response.
    EXPECT_EQ(errorOf(session.response(2)), -32800);
    // The same question asked after the cancellations is answered normally. Only the presence of a
    // result is checked, not what the hover says.
    EXPECT_TRUE(session.response(3).isMember("result"));
}

// One diagnostic on a single line, counted from 0, with endCharacter just past its last character.
// Severity 1 is an error and 2 a warning.
struct Expected {
    int line, character, endCharacter, severity;
    const char* code;
};

void expectDiagnostics(const Json::Value& diagnostics, const std::vector<Expected>& expected) {
    // The sizes must agree before expected is indexed below. A failure here leaves only this
    // function, and the calling test goes on.
    ASSERT_EQ(diagnostics.size(), expected.size()) << diagnostics.toStyledString();
    // The comparison goes by index, so the order in which the server publishes its findings is
    // checked as well.
    for (Json::ArrayIndex i = 0; i < diagnostics.size(); i++) {
        const Json::Value& found = diagnostics[i];
        const Expected& wanted = expected[i];
        EXPECT_EQ(found["range"]["start"]["line"], wanted.line) << i;
        EXPECT_EQ(found["range"]["start"]["character"], wanted.character) << i;
        EXPECT_EQ(found["range"]["end"]["line"], wanted.line) << i;
        EXPECT_EQ(found["range"]["end"]["character"], wanted.endCharacter) << i;
        EXPECT_EQ(found["severity"], wanted.severity) << i;
        EXPECT_EQ(found["code"], wanted.code) << i;
        EXPECT_EQ(found["source"], "vesk-camprofiles-check") << i;
    }
}

TEST(LanguageServer, DiagnosticsInUtf16AndUtf8FollowEveryChangeAndGoOnClose) {
    const std::string text = fileText(VESK_LSP_FAULTS_PATH);
    // Line 3 has an emoji and an accented letter before its fault: the
    // fault's 52nd character is UTF-16 unit 52 and byte 56 (from 0). The
    // size list's range is its attribute's name, as in the SARIF region:
    // the fix-it in its value is no part of the fault.
    const std::vector<Expected> utf16 = {{3, 52, 73, 1, "rejected-element"},
                                         {4, 38, 59, 2, "size-list"},
                                         {5, 110, 118, 1, "rejected-element"}};
    Session session = serve({initialize(), didOpen(text)});
    expectDiagnostics(session.diagnostics(), utf16);
    const Json::Value first = session.diagnostics()[0];
    EXPECT_EQ(first["relatedInformation"][0]["message"],
              "the second attribute must be 'supportedPreviewSizes', not 'supportedPreveiwSizes'");
    EXPECT_EQ(first["relatedInformation"][0]["location"]["uri"], kUri);
    // And in the message, for a client that says it shows related
    // information and shows none (Neovim 0.7).
    EXPECT_EQ(first["message"].asString().substr(first["message"].asString().find('\n')),
              "\n4:53: note: the second attribute must be 'supportedPreviewSizes', not "
              "'supportedPreveiwSizes'");

    Session bytes =
            serve({initialize(1, "{\"general\":{\"positionEncodings\":[\"utf-16\",\"utf-8\"]}}"),
                   didOpen(text)});
    EXPECT_EQ(bytes.response(1)["result"]["capabilities"]["positionEncoding"], "utf-8");
    // Neovim 0.7 asks in its own way, and reads the answer from the result.
    Session neovim = serve({initialize(1, "{\"offsetEncoding\":[\"utf-8\"]}"), didOpen(text)});
    EXPECT_EQ(neovim.response(1)["result"]["offsetEncoding"], "utf-8");
    for (const Session* utf8 : {&bytes, &neovim}) {
        expectDiagnostics(utf8->diagnostics(), {{3, 55, 76, 1, "rejected-element"},
                                                {4, 38, 59, 2, "size-list"},
                                                {5, 110, 118, 1, "rejected-element"}});
    }

    // Typing mends the misspelt attribute (UTF-16 units 65-66 of line 3:
    // "ei" to "ie"), in two edits; then the whole text is replaced, with
    // CR LF line ends; then the document is closed.
    Session typed = serve({initialize(), didOpen(text),
                           change(2, "[{\"range\":" + range(3, 65, 3, 67) +
                                             ",\"text\":\"\"},"
                                             "{\"range\":" +
                                             range(3, 65, 3, 65) + ",\"text\":\"ie\"}]"),
                           request(2, "textDocument/documentSymbol", at(0, 0))});
    expectDiagnostics(typed.diagnostics(), {utf16[1], utf16[2]});
    EXPECT_EQ(typed.response(2)["result"][1]["name"], "com.example.two [2/4]");
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    Session replaced = serve(
            {initialize(), didOpen("<a/>"), change(2, "[{\"text\":" + jsonString(crlf) + "}]")});
    expectDiagnostics(replaced.diagnostics(), utf16);
    Session closed =
            serve({initialize(), didOpen(text),
                   notification("textDocument/didClose",
                                "{\"textDocument\":{\"uri\":\"" + std::string(kUri) + "\"}}")});
    EXPECT_EQ(closed.diagnostics(), Json::Value(Json::arrayValue));
}

TEST(LanguageServer, LevelsComeFromTheCommandLineAndTheClientsWords) {
    const std::string text = fileText(VESK_LSP_FAULTS_PATH);
    auto severities = [](const Session& session) {
        std::vector<std::string> found;
        for (const Json::Value& diagnostic : session.diagnostics()) {
            found.push_back(diagnostic["code"].asString() + ":" +
                            std::to_string(diagnostic["severity"].asInt()));
        }
        return found;
    };
    const std::vector<std::string> strict = {"rejected-element:1", "size-list:1",
                                             "rejected-element:1"};
    const std::vector<std::string> quiet = {"rejected-element:1", "rejected-element:1"};
    EXPECT_EQ(severities(serve({initialize(), didOpen(text)}, {"--strict"})), strict);
    EXPECT_EQ(severities(serve({initialize(1, kCapabilities,
                                           ",\"initializationOptions\":[\"-Wno-size-list\"]"),
                                didOpen(text)})),
              quiet);
    // The client's words come after the command line's.
    EXPECT_EQ(
            severities(serve({initialize(1, kCapabilities,
                                         ",\"initializationOptions\":{\"arguments\":["
                                         "\"-Wno-error=size-list\"]}"),
                              didOpen(text)},
                             {"--strict"})),
            (std::vector<std::string>{"rejected-element:1", "size-list:2", "rejected-element:1"}));
    // As on the command line, -Wall -Werror fails on a warning.
    EXPECT_EQ(severities(serve({initialize(1, kCapabilities,
                                           ",\"initializationOptions\":[\"-Wall\",\"-Werror\"]"),
                                didOpen(text)})),
              strict);
    // Pulled when the client offers it, and pulled again on a change.
    Session pulled = serve({initialize(1, "{\"workspace\":{\"configuration\":true}}"),
                            notification("initialized"), didOpen(text),
                            "{\"jsonrpc\":\"2.0\",\"id\":\"vesk-1\",\"result\":[[\"--strict\"]]}"});
    ASSERT_FALSE(pulled.sent("workspace/configuration").empty());
    EXPECT_EQ(pulled.sent("workspace/configuration")[0]["items"][0]["section"],
              "vesk-camprofiles-check");
    EXPECT_EQ(severities(pulled), strict);
    // An editor that pauses between messages gets its first diagnostics
    // with the settings it was asked for, not a publish replaced later.
    Session paced = serve(
            {initialize(1, "{\"workspace\":{\"configuration\":true}}"), notification("initialized"),
             didOpen(text), "{\"jsonrpc\":\"2.0\",\"id\":\"vesk-1\",\"result\":[[\"--strict\"]]}"},
            {}, "", true);
    ASSERT_EQ(paced.sent("textDocument/publishDiagnostics").size(), 1u);
    EXPECT_EQ(severities(paced), strict);
    // null, as Neovim 0.7 answers for a section it has not got, is no
    // settings, as [] and {} are: the words given at initialize go.
    const std::vector<std::string> defaults = {"rejected-element:1", "size-list:2",
                                               "rejected-element:1"};
    for (const char* none : {"null", "[]", "{}"}) {
        SCOPED_TRACE(none);
        Session cleared = serve(
                {initialize(1, "{\"workspace\":{\"configuration\":true}}",
                            ",\"initializationOptions\":[\"-Wno-size-list\"]"),
                 notification("initialized"), didOpen(text),
                 "{\"jsonrpc\":\"2.0\",\"id\":\"vesk-1\",\"result\":[" + std::string(none) + "]}"});
        EXPECT_EQ(severities(cleared), defaults);
    }
    Session pushed = serve({initialize(), didOpen(text),
                            notification("workspace/didChangeConfiguration",
                                         "{\"settings\":{\"vesk-camprofiles-check\":[\"-Wno-size-"
                                         "list\",\"-Wbogus\\u0007\",7,\"--fix\"]}}")});
    EXPECT_EQ(severities(pushed), quiet);
    // Told once, every word that is left out in one message.
    ASSERT_EQ(pushed.sent("window/showMessage").size(), 1u);
    const std::string shown = pushed.sent("window/showMessage")[0]["message"].asString();
    for (const char* word : {"'-Wbogus\\x07'", "7", "'--fix'"}) {
        EXPECT_NE(shown.find(word), std::string::npos) << word << " in " << shown;
    }
}

// text with the edits of a workspace edit of uri made, in the UTF-16 units
// of its ASCII text (or in bytes, for a client that takes UTF-8).
std::string edited(std::string text, const Json::Value& edit, const std::string& uri = kUri) {
    const Json::Value& edits = edit["changes"][uri];
    std::vector<std::pair<size_t, Json::Value>> sorted;
    auto offsetOf = [&text](const Json::Value& position) {
        size_t at = 0;
        for (int line = 0; line < position["line"].asInt(); line++) at = text.find('\n', at) + 1;
        return at + position["character"].asUInt();
    };
    for (const Json::Value& one : edits) sorted.emplace_back(offsetOf(one["range"]["start"]), one);
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& one : sorted) {
        size_t end = offsetOf(one.second["range"]["end"]);
        text.replace(one.first, end - one.first, one.second["newText"].asString());
    }
    return text;
}

TEST(LanguageServer, CodeActionsEditExactlyWhatFixWrites) {
    const std::string mistakes = fileText(VESK_MISTAKES_PATH);
    Session session = serve({
            initialize(),
            didOpen(mistakes),
            request(2, "textDocument/codeAction",
                    "{\"textDocument\":{\"uri\":\"" + std::string(kUri) + "\"},\"range\":" +
                            range(13, 20, 13, 20) + ",\"context\":{\"diagnostics\":[]}}"),
            request(3, "textDocument/codeAction",
                    "{\"textDocument\":{\"uri\":\"" + std::string(kUri) +
                            "\"},\"range\":" + range(0, 0, 0, 0) +
                            ",\"context\":{\"diagnostics\":[],\"only\":["
                            "\"source.fixAll\"]}}"),
            // On the frame-rate range turned round, whose fix is unsafe.
            request(4, "textDocument/codeAction",
                    "{\"textDocument\":{\"uri\":\"" + std::string(kUri) +
                            "\"},\"range\":" + range(21, 24, 21, 24) +
                            ",\"context\":{\"diagnostics\":[],\"only\":[\"quickfix\"]}}"),
    });
    const Json::Value quickfixes = session.response(2)["result"];
    ASSERT_GE(quickfixes.size(), 1u);
    const Json::Value& fix = quickfixes[0];
    EXPECT_EQ(fix["kind"], "quickfix");
    EXPECT_EQ(fix["title"], "replace 'supportedPreveiwSizes' with 'supportedPreviewSizes'");
    EXPECT_TRUE(fix["isPreferred"].asBool());
    EXPECT_EQ(fix["diagnostics"][0]["code"], "rejected-element");
    // The one fix made, as --fix makes it in a file with that fault alone.
    vesk_test::TempDir dir;
    const std::string before =
            "<a>\n" + mistakes.substr(mistakes.find("    <Package name=\"com.example.docscan\""));
    std::string lone = before.substr(0, before.find("/>") + 2) + "\n</a>\n";
    const std::string fixedLone = edited(
            lone, parsed(std::string("{\"changes\":{\"") + kUri + "\":[{\"range\":" +
                         range(2, 13, 2, 34) + ",\"newText\":\"supportedPreviewSizes\"}]}}"));
    vesk_test::ProgramRun run = vesk_test::runProgram(VESK_CHECKER_PATH, {"-q", "--fix", "-"},
                                                      dir.write("lone.xml", lone));
    EXPECT_EQ(run.out, fixedLone);
    EXPECT_EQ(fix["edit"]["changes"][kUri][0]["range"]["start"]["line"], 13);
    EXPECT_EQ(fix["edit"]["changes"][kUri][0]["newText"], "supportedPreviewSizes");

    const Json::Value fixAll = session.response(3)["result"];
    ASSERT_EQ(fixAll.size(), 1u);
    EXPECT_EQ(fixAll[0]["kind"], "source.fixAll.vesk");
    // Safe fixes only, as --fix makes them: the frame-rate range turned
    // round stays.
    vesk_test::ProgramRun fixedByTheChecker = vesk_test::runProgram(
            VESK_CHECKER_PATH, {"-q", "--fix", "-"}, dir.write("mistakes.xml", mistakes));
    EXPECT_EQ(edited(mistakes, fixAll[0]["edit"]), fixedByTheChecker.out);
    EXPECT_NE(fixedByTheChecker.out, fileText(VESK_MISTAKES_FIXED_PATH));

    // An unsafe fix is offered, never as the one to take; nor is it in
    // fixAll, as above.
    const Json::Value unsafe = session.response(4)["result"];
    ASSERT_EQ(unsafe.size(), 1u) << unsafe.toStyledString();
    EXPECT_EQ(unsafe[0]["title"], "replace '30,5' with '5,30'");
    EXPECT_EQ(unsafe[0]["isPreferred"], false);
    EXPECT_EQ(edited(mistakes, unsafe[0]["edit"]).find("fpsRange=\"30,5\""), std::string::npos);

    // The levels count as they count for --fix: an ignored warning's fix
    // is not made.
    Session quiet =
            serve({initialize(1, kCapabilities, ",\"initializationOptions\":[\"-Wno-size-list\"]"),
                   didOpen(mistakes),
                   request(2, "textDocument/codeAction",
                           "{\"textDocument\":{\"uri\":\"" + std::string(kUri) +
                                   "\"},\"range\":" + range(0, 0, 0, 0) +
                                   ",\"context\":{\"diagnostics\":[],\"only\":["
                                   "\"source.fixAll.vesk\"]}}")});
    const Json::Value quietFixAll = quiet.response(2)["result"];
    ASSERT_EQ(quietFixAll.size(), 1u);
    vesk_test::ProgramRun fixedQuietly =
            vesk_test::runProgram(VESK_CHECKER_PATH, {"-q", "--fix", "-Wno-size-list", "-"},
                                  dir.write("quiet.xml", mistakes));
    EXPECT_EQ(edited(mistakes, quietFixAll[0]["edit"]), fixedQuietly.out);
    EXPECT_NE(fixedQuietly.out, fixedByTheChecker.out);
}

// Where a code action is asked for, and of which kinds: a note's place is
// a place of its diagnostic, and kinds match by whole dotted parts.
TEST(LanguageServer, CodeActionsAreOfferedAtTheNoteAndByWholeKinds) {
    // The curly quote closes nothing: the note stands at the opening one.
    const std::string text = "<a><Package name=\"com.a\xe2\x80\x9d/></a>\n";
    struct Case {
        int from, to;
        const char* only;  // JSON
        std::vector<std::string> titles;
    } const kCases[] = {
            {17, 17, "[\"quickfix\"]", {"replace '\xe2\x80\x9d' with '\"'"}},
            {17, 17, "[\"quick\"]", {}},
            {0, 0, "[\"source.fix\"]", {}},
            {0, 0, "[\"source\"]", {"make every safe fix in the file, as --fix does"}},
            {2, 2, "[\"quickfix\"]", {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + c.only);
        Session session = serve({initialize(), didOpen(text),
                                 request(2, "textDocument/codeAction",
                                         "{\"textDocument\":{\"uri\":\"" + std::string(kUri) +
                                                 "\"},\"range\":" + range(0, c.from, 0, c.to) +
                                                 ",\"context\":{\"diagnostics\":[],"
                                                 "\"only\":" +
                                                 c.only + "}}")});
        std::vector<std::string> titles;
        const Json::Value actions = session.response(2)["result"];
        for (const Json::Value& action : actions) {
            titles.push_back(action["title"].asString());
        }
        EXPECT_EQ(titles, c.titles) << actions;
    }
}

TEST(LanguageServer, HoverCompletionDefinitionReferencesAndSymbols) {
    const std::string text = fileText(VESK_LSP_FAULTS_PATH);
    std::string typing = text;
    // An unfinished start tag at the end of line 6, and an open value.
    typing.insert(typing.find("</CamProfiles>"),
                  "<Package name=\"x\" \n<EvictedPackage comingname=\"\n");
    // Requests 2 to 7 are answered on the text as opened, and 8 to 11 on the one with the
    // unfinished tags. The change between them must therefore keep its place.
    Session session = serve({
            initialize(), didOpen(text),
            request(2, "textDocument/hover", at(2, 120)),      // on fpsRange
            request(3, "textDocument/hover", at(2, 20)),       // on com.example.one
            request(4, "textDocument/hover", at(2, 6)),        // on Package
            request(5, "textDocument/definition", at(6, 60)),  // on stillname's value
            request(6, "textDocument/references",
                    "{\"textDocument\":{\"uri\":\"" + std::string(kUri) +
                            "\"},\"position\":{\"line\":4,\"character\":22},\"context\":{"
                            "\"includeDeclaration\":true}}"),
            request(7, "textDocument/documentSymbol", at(0, 0)),
            change(2, "[{\"text\":" + jsonString(typing) + "}]"),
            request(8, "textDocument/completion", at(7, 18)),    // after name="x"
            request(9, "textDocument/completion", at(8, 28)),    // in comingname
            request(10, "textDocument/completion", at(7, 3)),    // in <Pa
            request(11, "textDocument/completion", at(2, 128)),  // in fpsRange's value
    });
    const std::string fps = session.response(2)["result"]["contents"]["value"].asString();
    // Each row shows a value as written and the two numbers read from it. An empty value is listed
    // as well and reads as -1 and -1.
    for (const char* row : {"'10,10'  10  10", "'5,30'  5  30", "(empty: no range)  -1  -1"}) {
        EXPECT_NE(fps.find(row), std::string::npos) << row << " in " << fps;
    }
    const std::string name = session.response(3)["result"]["contents"]["value"].asString();
    EXPECT_NE(
            name.find("getPackageProfiles(\"com.example.one\")' answers Package [1/4], this one."),
            std::string::npos)
            << name;
    EXPECT_NE(name.find("Named by EvictedPackage [1/1] 'stillname'."), std::string::npos) << name;
    const std::string element = session.response(4)["result"]["contents"]["value"].asString();
    // The names have to appear in this order, because the format is read by position: the
    // diagnostics test has a message saying which attribute must be the second.
    EXPECT_NE(element.find("'name', 'supportedPreviewSizes', 'supportedVideoSizes', "
                           "'supportedPictureSizes', 'fpsRange'"),
              std::string::npos)
            << element;

    const Json::Value definition = session.response(5)["result"];
    // The jump leads from the stillname value to the name of the matching Package. The range
    // covers the value without its quotes, columns 19 to 34 for the 15 characters of
    // com.example.one.
    EXPECT_EQ(definition["range"], parsed(range(2, 19, 2, 34)));
    const Json::Value references = session.response(6)["result"];
    ASSERT_EQ(references.size(), 2u);
    EXPECT_EQ(references[0]["range"], parsed(range(4, 19, 4, 36)));
    EXPECT_EQ(references[1]["range"], parsed(range(6, 29, 6, 46)));
    std::vector<std::string> symbols;
    // Kept in a variable because response() returns by value: a loop straight over its member
    // would run on a destroyed object.
    const Json::Value symbolList = session.response(7)["result"];
    for (const Json::Value& symbol : symbolList) {
        symbols.push_back(symbol["name"].asString());
    }
    // The numbers count each kind of element apart, four of one and one of the other. A rejected
    // element keeps its place in the count, so the one after it is still 3 of 4.
    EXPECT_EQ(symbols, (std::vector<std::string>{
                               "com.example.one [1/4]", "com.example.two [2/4] (rejected)",
                               "com.example.three [3/4]", "com.example.four [4/4] (rejected)",
                               "com.example.three [1/1]"}));

    // The labels are compared in the order the server sends them, so the lists below check the
    // sorting as well as the contents.
    auto labels = [&session](int id) {
        std::vector<std::string> found;
        const Json::Value items = session.response(id)["result"]["items"];
        for (const Json::Value& item : items) {
            found.push_back(item["label"].asString());
        }
        return found;
    };
    // After the name only one attribute can come next, so only that one is offered and not all
    // that are still missing.
    EXPECT_EQ(labels(8), (std::vector<std::string>{"supportedPreviewSizes"}));
    // The second and fourth packages are rejected in this file, and a pairing with them would name
    // nothing the library holds. Neither is offered, nor is the unfinished "x".
    EXPECT_EQ(labels(9), (std::vector<std::string>{"com.example.one", "com.example.three"}));
    // Both element names are offered, although only one of them begins with the "Pa" already
    // typed.
    EXPECT_EQ(labels(10), (std::vector<std::string>{"Package", "EvictedPackage"}));
    // The ranges are sorted by their upper number and then by their lower one, which is why 5,20
    // stands before 15,20 and after 15,15.
    EXPECT_EQ(labels(11), (std::vector<std::string>{"10,10", "15,15", "5,20", "15,20", "20,20",
                                                    "24,24", "5,30", "30,30"}));
}

// What choosing an item makes of a line, as a client that makes the
// item's textEdit does: from where the edit starts to where it ends, the
// edit's text, and no filterText that a client would filter on instead.
TEST(LanguageServer, CompletionReplacesTheWholeTokenAndKeepsTheTagWellFormed) {
    const std::string sizes =
            " supportedPreviewSizes=\"\" supportedVideoSizes=\"\" supportedPictureSizes=\"\"";
    struct Case {
        const char* what;
        std::string line;  // the line being typed, '|' standing for the caret
        bool snippets;
        std::string made;  // the line with the first item's edit made
        std::string label;
    } const kCases[] = {
            {"an attribute right after a closing quote gets a blank before it",
             "<Package name=\"com.example.new\"|", false,
             "<Package name=\"com.example.new\" supportedPreviewSizes=\"\"",
             "supportedPreviewSizes"},
            {"after a blank, none", "<Package name=\"a\" |", false,
             "<Package name=\"a\" supportedPreviewSizes=\"\"", "supportedPreviewSizes"},
            {"a name is replaced whole, before and after the caret",
             "<Package name=\"a\" suppo|rtedPreviewSize=\"\"", true,
             "<Package name=\"a\" supportedPreviewSizes=\"\"", "supportedPreviewSizes"},
            {"a name without its value gets one", "<Package name=\"a\" suppo|", true,
             "<Package name=\"a\" supportedPreviewSizes=\"$1\"$0", "supportedPreviewSizes"},
            {"a value is replaced up to its closing quote",
             "<Package name=\"a\"" + sizes + " fpsRange=\"3|0,30\"/>", false,
             "<Package name=\"a\"" + sizes + " fpsRange=\"10,10\"/>", "10,10"},
            {"a pairing's name from its start, for Neovim's filter",
             "<EvictedPackage comingname=\"com.example.o|\"", false,
             "<EvictedPackage comingname=\"com.example.one\"", "com.example.one"},
            {"an element being typed gets its attributes in order", "<Pa|", false,
             "<Package name=\"\"" + sizes + " fpsRange=\"\"/>", "Package"},
            {"with tab stops where the client takes snippets", "<Evi|", true,
             "<EvictedPackage comingname=\"$1\" stillname=\"$2\"/>$0", "EvictedPackage"},
            {"the name alone where the tag has more", "<Pa| name=\"a\"/>", false,
             "<Package name=\"a\"/>", "Package"},
    };
    const std::string base = fileText(VESK_LSP_FAULTS_PATH);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const size_t caret = c.line.find('|');
        const std::string line = c.line.substr(0, caret) + c.line.substr(caret + 1);
        std::string text = base;
        text.insert(text.find("</CamProfiles>"), line + "\n");
        const std::string capabilities =
                c.snippets ? "{\"textDocument\":{\"completion\":{\"completionItem\":{"
                             "\"snippetSupport\":true}}}}"
                           : "{}";
        Session session =
                serve({initialize(1, capabilities), didOpen(text),
                       request(2, "textDocument/completion", at(7, static_cast<int>(caret)))});
        const Json::Value items = session.response(2)["result"]["items"];
        Json::Value item;
        for (const Json::Value& each : items) {
            if (each["label"] == c.label) item = each;
        }
        ASSERT_TRUE(item.isObject()) << items.toStyledString();
        for (const Json::Value& each : items) EXPECT_FALSE(each.isMember("filterText"));
        const Json::Value& edit = item["textEdit"];
        ASSERT_EQ(edit["range"]["start"]["line"], 7);
        ASSERT_EQ(edit["range"]["end"]["line"], 7);
        std::string made = line;
        const size_t from = edit["range"]["start"]["character"].asUInt();
        const size_t to = edit["range"]["end"]["character"].asUInt();
        made.replace(from, to - from, edit["newText"].asString());
        EXPECT_EQ(made, c.made);
        EXPECT_EQ(item["insertTextFormat"], c.made.find('$') != std::string::npos ? 2 : 1);
    }
}

// A pairing that names a Package the library rejected leads to it: that is
// where the user learns why.
TEST(LanguageServer, APairingLeadsToTheRejectedPackageItNames) {
    const std::string text =
            "<a>\n<Package name=\"p\" supportedPreveiwSizes=\"\" supportedVideoSizes=\"\" "
            "supportedPictureSizes=\"\" fpsRange=\"\"/>\n"
            "<EvictedPackage comingname=\"q\" stillname=\"p\" extra=\"x\"/>\n</a>\n";
    Session session =
            serve({initialize(), didOpen(text), request(2, "textDocument/definition", at(2, 43)),
                   request(3, "textDocument/hover", at(2, 43)),
                   request(4, "textDocument/hover", at(2, 47)),
                   request(5, "textDocument/references", at(1, 15))});
    const Json::Value definition = session.response(2)["result"];
    EXPECT_EQ(definition["range"]["start"]["line"], 1);
    EXPECT_EQ(definition["range"]["start"]["character"], 15);
    EXPECT_EQ(definition["range"]["end"]["character"], 16);
    EXPECT_NE(session.response(3)["result"]["contents"]["value"].asString().find(
                      "'stillname' 'p': Package [1/1] has it, but the library rejected it"),
              std::string::npos)
            << session.response(3);
    EXPECT_NE(session.response(4)["result"]["contents"]["value"].asString().find(
                      "stands after the 2 attributes an EvictedPackage must start with"),
              std::string::npos)
            << session.response(4);
    EXPECT_EQ(session.response(5)["result"].size(), 1u) << session.response(5);
}

// A package name renamed, or highlighted, in its Package and in every
// pairing that names it; each diagnostic's code links to the checker's
// help where it is installed.
TEST(LanguageServer, RenameAndHighlightReachEveryPlaceThatNamesAPackage) {
    const std::string text = fileText(VESK_LSP_FAULTS_PATH);
    auto renameTo = [](int line, int character, const std::string& name) {
        return "{\"textDocument\":{\"uri\":\"" + std::string(kUri) +
               "\"},\"position\":{\"line\":" + std::to_string(line) +
               ",\"character\":" + std::to_string(character) + "},\"newName\":" + jsonString(name) +
               "}";
    };
    Session session = serve({
            initialize(),
            didOpen(text),
            request(2, "textDocument/prepareRename", at(6, 32)),  // comingname's value
            request(3, "textDocument/prepareRename", at(0, 3)),   // no name
            request(4, "textDocument/rename", renameTo(6, 32, "com.example.tres")),
            request(5, "textDocument/rename", renameTo(4, 22, "a\"b")),
            request(6, "textDocument/documentHighlight", at(4, 22)),
            request(7, "textDocument/rename", renameTo(0, 3, "x")),
    });
    const Json::Value capabilities = session.response(1)["result"]["capabilities"];
    EXPECT_EQ(capabilities["renameProvider"]["prepareProvider"], true);
    EXPECT_EQ(capabilities["documentHighlightProvider"], true);
    const Json::Value prepared = session.response(2)["result"];
    EXPECT_EQ(prepared["placeholder"], "com.example.three");
    EXPECT_EQ(prepared["range"]["start"]["line"], 6);
    EXPECT_EQ(prepared["range"]["start"]["character"], 29);
    EXPECT_EQ(prepared["range"]["end"]["character"], 46);
    EXPECT_TRUE(session.response(3)["result"].isNull());
    // Made as a client makes it, the rename leaves no pairing stale: the
    // diagnostics stay those of the file before.
    const std::string renamed = edited(text, session.response(4)["result"]);
    std::string expected = text;
    for (size_t at = expected.find("com.example.three"); at != std::string::npos;
         at = expected.find("com.example.three", at)) {
        expected.replace(at, 17, "com.example.tres");
    }
    EXPECT_EQ(renamed, expected);
    Session after = serve({initialize(), didOpen(renamed)});
    EXPECT_EQ(after.diagnostics().size(), session.diagnostics().size());
    EXPECT_EQ(errorOf(session.response(5)), -32602);
    EXPECT_TRUE(session.response(7)["result"].isNull());
    std::vector<std::string> highlights;
    const Json::Value found = session.response(6)["result"];
    for (const Json::Value& highlight : found) {
        highlights.push_back(std::to_string(highlight["range"]["start"]["line"].asInt()) + ":" +
                             std::to_string(highlight["range"]["start"]["character"].asInt()) +
                             ":" + std::to_string(highlight["kind"].asInt()));
    }
    EXPECT_EQ(highlights, (std::vector<std::string>{"4:19:3", "6:29:2"}));

    Collect sink;
    vesk::lsp::Server linked(&sink, {}, "file:///usr/share/doc/vesk/README.md");
    MemorySource source(framed(initialize()) + framed(didOpen(text)));
    FrameReader reader(&source);
    (void)linked.serve(&reader);
    ASSERT_FALSE(sink.messages.empty());
    const Json::Value published = sink.messages.back()["params"]["diagnostics"];
    ASSERT_EQ(published.size(), 3u);
    for (const Json::Value& diagnostic : published) {
        EXPECT_EQ(diagnostic["codeDescription"]["href"], "file:///usr/share/doc/vesk/README.md");
    }
    EXPECT_FALSE(session.diagnostics()[0].isMember("codeDescription"));
}

// A name is one symbol however many Packages hold it: renamed from any
// place, a later Package of the same name (which no lookup answers from)
// goes with it, so that it does not come to answer for the old name. A new
// name the checker would call an error is refused with its reason.
TEST(LanguageServer, ARenameTakesEveryPackageOfTheNameAndNoNameNoPackageHas) {
    const std::string attributes =
            " supportedPreviewSizes=\"\" supportedVideoSizes=\"\" supportedPictureSizes=\"\" "
            "fpsRange=\"5,30\"/>\n";
    const std::string text = "<CamProfiles>\n<Package name=\"com.a\"" + attributes +
                             "<Package name=\"com.a\"" + attributes +
                             "<EvictedPackage comingname=\"com.a\" stillname=\"com.b\"/>\n"
                             "<Package name=\"com.b\"" +
                             attributes + "</CamProfiles>\n";
    auto renameTo = [](int line, int character, const std::string& name) {
        return "{\"textDocument\":{\"uri\":\"" + std::string(kUri) +
               "\"},\"position\":{\"line\":" + std::to_string(line) +
               ",\"character\":" + std::to_string(character) + "},\"newName\":" + jsonString(name) +
               "}";
    };
    const std::string longest(android::profile_format::kStoredNameBytes, 'a');
    const struct {
        std::string name;
        const char* refusal;  // null: renamed
    } kCases[] = {
            {"com.c", nullptr},        {longest, nullptr},
            {"", "not empty"},         {longest + "a", "at most 127 bytes"},
            {"com.x y", "not U+0020"}, {"caf\xc3\xa9", "not U+00E9"},
            {"com.a&b", "not U+0026"}, {"a\"b", "not U+0022"},
    };
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.name);
        Session session = serve({initialize(), didOpen(text),
                                 request(2, "textDocument/rename", renameTo(2, 16, row.name)),
                                 request(3, "textDocument/references",
                                         "{\"textDocument\":{\"uri\":\"" + std::string(kUri) +
                                                 "\"},\"position\":{\"line\":3,\"character\":"
                                                 "30},\"context\":{\"includeDeclaration\":true}}"),
                                 request(4, "textDocument/prepareRename", at(2, 16))});
        const Json::Value renamed = session.response(2);
        if (row.refusal != nullptr) {
            EXPECT_EQ(errorOf(renamed), -32602);
            EXPECT_NE(renamed["error"]["message"].asString().find(row.refusal), std::string::npos)
                    << renamed;
            continue;
        }
        std::string expected = text;
        for (size_t at = expected.find("com.a"); at != std::string::npos;
             at = expected.find("com.a", at + row.name.size())) {
            expected.replace(at, 5, row.name);
        }
        EXPECT_EQ(edited(text, renamed["result"]), expected);
        // Both Packages and the pairing, from the pairing's name.
        EXPECT_EQ(session.response(3)["result"].size(), 3u) << session.response(3);
        // The later Package's own name is what a rename there renames.
        const Json::Value prepared = session.response(4)["result"];
        EXPECT_EQ(prepared["range"]["start"]["line"], 2);
        EXPECT_EQ(prepared["placeholder"], "com.a");
    }
}

// The bytes an editor writes are those it read: a file stored as UTF-16
// that declares UTF-8, as a Windows editor saves it, loads nothing on a
// device, and the editor says what the command line says; so for a UTF-8
// file that declares UTF-16, and for one that starts with two byte-order
// marks, of which Neovim and Emacs take the first off and write it back.
TEST(LanguageServer, TheFileAsStoredDecidesTheBytesNotTheDeclaration) {
    const std::string body =
            "<a>\n<Package name=\"p\" supportedPreviewSizes=\"\" supportedVideoSizes=\"\" "
            "supportedPictureSizes=\"\" fpsRange=\"\"/>\n</a>\n";
    auto utf16 = [](const std::string& ascii) {
        std::string bytes = "\xff\xfe";
        for (char c : ascii) bytes += std::string(1, c) + '\0';
        return bytes;
    };
    const std::string saysUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body;
    const std::string saysUtf16 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + body;
    const std::string mark = "\xef\xbb\xbf";
    const char* const kWrongDeclaration = "encoding specified in XML declaration is incorrect";
    const char* const kStrayMark = "not well-formed (invalid token)";
    vesk_test::TempDir dir;
    struct Case {
        const char* what;
        std::string text;    // as the editor decoded it
        std::string stored;  // the file's bytes; none: no file
        bool faulted;
        int character;     // of the fault, on line 0
        const char* says;  // in its message
    } const kCases[] = {
            {"UTF-16 bytes that declare UTF-8", saysUtf8, utf16(saysUtf8), true, 30,
             kWrongDeclaration},
            {"UTF-8 bytes that declare UTF-16", saysUtf16, saysUtf16, true, 30, kWrongDeclaration},
            {"UTF-16 bytes that declare UTF-16", saysUtf16, utf16(saysUtf16), false, 0, ""},
            {"UTF-8 bytes that declare UTF-8", saysUtf8, saysUtf8, false, 0, ""},
            {"no file: the declaration decides", saysUtf16, "", false, 0, ""},
            {"two marks, the first taken off", mark + saysUtf8, mark + mark + saysUtf8, true, 0,
             kStrayMark},
            {"two marks, both sent", mark + mark + saysUtf8, mark + mark + saysUtf8, true, 1,
             kStrayMark},
            {"one mark, taken off", saysUtf8, mark + saysUtf8, false, 0, ""},
            {"one mark, sent", mark + saysUtf8, mark + saysUtf8, false, 0, ""},
    };
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::string name = "saved as " + std::to_string(n++) + ".xml";
        std::string uri =
                "file://" + dir.path() + "/saved%20as%20" + std::to_string(n - 1) + ".xml";
        if (!c.stored.empty()) {
            dir.write(name, c.stored);
        }
        vesk_test::ProgramRun run =
                vesk_test::runProgram(VESK_CHECKER_PATH, {"-q", dir.path() + "/" + name});
        if (!c.stored.empty()) {
            EXPECT_EQ(run.status, c.faulted ? 1 : 0) << run.err;
        }
        Session session =
                serve({initialize(), notification("textDocument/didOpen",
                                                  "{\"textDocument\":{\"uri\":" + jsonString(uri) +
                                                          ",\"languageId\":\"xml\",\"version\":1,"
                                                          "\"text\":" +
                                                          jsonString(c.text) + "}}")});
        const Json::Value diagnostics = session.diagnostics();
        if (!c.faulted) {
            EXPECT_EQ(diagnostics.size(), 0u) << diagnostics;
            continue;
        }
        ASSERT_GE(diagnostics.size(), 1u);
        EXPECT_EQ(diagnostics[0]["severity"], 1);
        EXPECT_EQ(diagnostics[0]["range"]["start"]["line"], 0);
        EXPECT_EQ(diagnostics[0]["range"]["start"]["character"], c.character);
        EXPECT_NE(diagnostics[0]["message"].asString().find(c.says), std::string::npos)
                << diagnostics;
    }
}

// A file that starts with two byte-order marks loads nothing; Neovim and
// Emacs take the first off as the file's own, show the second at the start
// of the buffer and write both back. The quick fix and fixAll delete the
// one the buffer shows, so that what the editor then saves is what --fix
// writes.
TEST(LanguageServer, ADoubledByteOrderMarkIsMendedAsFixMendsIt) {
    const std::string mark = "\xef\xbb\xbf";
    const std::string body =
            "<?xml version=\"1.0\"?>\n<a>\n<Package name=\"p\" supportedPreviewSizes=\"1x1, 2x2\" "
            "supportedVideoSizes=\"\" supportedPictureSizes=\"\" fpsRange=\"\"/>\n</a>\n";
    vesk_test::TempDir dir;
    const std::string path = dir.write("marked twice.xml", mark + mark + body);
    const std::string uri = "file://" + dir.path() + "/marked%20twice.xml";
    const std::string document = "{\"textDocument\":{\"uri\":" + jsonString(uri);
    Session session = serve({
            initialize(1, "{\"general\":{\"positionEncodings\":[\"utf-8\"]}}"),
            notification("textDocument/didOpen", document +
                                                         ",\"languageId\":\"xml\",\"version\":1,"
                                                         "\"text\":" +
                                                         jsonString(mark + body) + "}}"),
            request(2, "textDocument/codeAction",
                    document + "},\"range\":" + range(0, 0, 0, 0) +
                            ",\"context\":{\"diagnostics\":[],\"only\":[\"quickfix\"]}}"),
            request(3, "textDocument/codeAction",
                    document + "},\"range\":" + range(0, 0, 0, 0) +
                            ",\"context\":{\"diagnostics\":[],\"only\":[\"source.fixAll\"]}}"),
    });
    const Json::Value diagnostics = session.diagnostics();
    ASSERT_GE(diagnostics.size(), 1u) << diagnostics;
    EXPECT_EQ(diagnostics[0]["range"]["start"]["line"], 0);
    EXPECT_EQ(diagnostics[0]["range"]["start"]["character"], 0);
    EXPECT_EQ(diagnostics[0]["range"]["end"]["character"], 3);

    const Json::Value quickfixes = session.response(2)["result"];
    ASSERT_EQ(quickfixes.size(), 1u) << quickfixes;
    EXPECT_TRUE(quickfixes[0]["isPreferred"].asBool());
    EXPECT_EQ(mark + edited(mark + body, quickfixes[0]["edit"], uri), mark + body);

    vesk_test::ProgramRun fixed = vesk_test::runProgram(VESK_CHECKER_PATH, {"-q", "--fix", path});
    EXPECT_EQ(fixed.status, 0) << fixed.err;
    const Json::Value fixAll = session.response(3)["result"];
    ASSERT_EQ(fixAll.size(), 1u) << fixAll;
    EXPECT_EQ(mark + edited(mark + body, fixAll[0]["edit"], uri), fileText(path));
}

TEST(LanguageServer, TheBufferIsCheckedAsTheBytesItWouldBeSavedAs) {
    const std::string sizes =
            "supportedPreviewSizes=\"\" supportedVideoSizes=\"\" supportedPictureSizes=\"\" "
            "fpsRange=\"\"";
    auto file = [&sizes](const std::string& encoding, const std::string& name) {
        return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n<a>\n<Package name=\"" +
               name + "\" " + sizes + "/>\n</a>\n";
    };
    struct Case {
        std::string text;
        std::vector<Expected> expected;
    } const kCases[] = {
            // Latin-1 holds é: the name is checked as the byte 0xe9 that
            // saving writes, which the library reads as é, and placed by it.
            {file("ISO-8859-1", "caf\xc3\xa9"), {{2, 9, 13, 1, "name-character"}}},
            // ASCII holds no é, and ISO-8859-1 no €: nobody knows the bytes.
            {file("US-ASCII", "caf\xc3\xa9"), {{0, 30, 38, 1, "unknown-saved-bytes"}}},
            {file("iso-8859-1", "\xe2\x82\xac"), {{0, 30, 40, 1, "unknown-saved-bytes"}}},
            {file("UTF-16", "caf\xc3\xa9"), {{2, 0, 8, 1, "name-character"}}},
            {file("UTF-8", "caf\xc3\xa9"), {{2, 9, 13, 1, "name-character"}}},
    };
    for (const Case& c : kCases) {
        Session session = serve({initialize(), didOpen(c.text)});
        SCOPED_TRACE(c.text);
        expectDiagnostics(session.diagnostics(), c.expected);
    }
}

TEST(LanguageServer, ATenMegabyteDocumentIsServed) {
    // The number in each name is the length of the text so far. It grows with every round, so no
    // two names are equal and the filler draws no diagnostic of its own.
    std::string text = "<a>\n";
    while (text.size() < size_t{10} << 20) {
        text += "<Package name=\"com.example.p" + std::to_string(text.size()) +
                "\" supportedPreviewSizes=\"1920x1080\" supportedVideoSizes=\"\" "
                "supportedPictureSizes=\"\" fpsRange=\"5,30\"/>\n";
    }
    // The only fault stands in the last element, so it is found only if the whole document has
    // been read, kept and checked.
    text += "<EvictedPackage comingname=\"a\" stillname=\"a\"/>\n</a>\n";
    Session session = serve({initialize(), didOpen(text), request(2, "shutdown")});
    // Exactly one finding also shows that none of the many elements before it was misjudged. The
    // assertion guards the index in the next line.
    ASSERT_EQ(session.diagnostics().size(), 1u);
    EXPECT_EQ(session.diagnostics()[0]["code"], "self-pairing");
    EXPECT_EQ(session.status, 0);
}

// Frames of what the program wrote: nothing but protocol, each frame JSON.
std::vector<Json::Value> framesOf(const std::string& out) {
    // Reads the server's output with the reader the server itself uses for its input. A stray line
    // among the messages, such as a log text, would come out as a fault and fail the test.
    MemorySource source(out);
    FrameReader reader(&source);
    std::vector<Json::Value> messages;
    for (;;) {
        Frame frame = reader.next();
        if (frame.kind == Frame::Kind::kEnd) break;
        EXPECT_EQ(frame.kind, Frame::Kind::kMessage) << frame.fault;
        messages.push_back(parsed(frame.body));
    }
    return messages;
}

TEST(LanguageServer, TheCheckerServesThroughBadInputAndWritesOnlyProtocol) {
    const std::string text = fileText(VESK_LSP_FAULTS_PATH);
    // A bad word among the client's settings is told to the client alone:
    // standard error gets no usage text of it.
    const std::string settings = ",\"initializationOptions\":[\"-Wbogus\",\"--fix\"]";
    std::string input = framed(request(9, "textDocument/hover", at(0, 0))) +  // too early
                        "garbage before anything" + framed(initialize(1, kCapabilities, settings)) +
                        "X-No-Length: 2\r\n\r\n{}" + "Content-Length: ten\r\n\r\n{}" +
                        framed("{\"jsonrpc\":\"2.0\",") +
                        "Content-Length: 2\r\nX-Pad: " + std::string(size_t{1} << 20, 'p') +
                        "\r\n\r\n{}" + framed(request(2, "initialize")) +
                        framed(request(3, "unknown/method")) +
                        framed(didOpen(std::string(1, '\x01') + "\xe2\x80\xae" + text)) +
                        framed(request(4, "shutdown")) + framed(notification("exit"));
    vesk_test::TempDir dir;
    vesk_test::ProgramRun run = vesk_test::runProgram(
            VESK_CHECKER_PATH, {"--lsp", "-Wno-self-pairing"}, dir.write("in", input));
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<int> errors;
    bool published = false;
    int shown = 0;
    for (const Json::Value& message : framesOf(run.out)) {
        if (message.isMember("error")) errors.push_back(errorOf(message));
        shown += message["method"] == "window/showMessage" ? 1 : 0;
        published = published || message["method"] == "textDocument/publishDiagnostics";
    }
    EXPECT_EQ(errors,
              (std::vector<int>{-32002, -32700, -32700, -32700, -32700, -32700, -32600, -32601}));
    EXPECT_TRUE(published);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(run.err.find("usage:"), std::string::npos) << run.err;
    // A message cut short at the end of the input is answered, and ends it.
    vesk_test::ProgramRun cut = vesk_test::runProgram(
            VESK_CHECKER_PATH, {"--lsp"},
            dir.write("cut", framed(initialize()) + "Content-Length: 50\r\n\r\n{\"jsonrpc\""));
    EXPECT_EQ(cut.status, 1);
    ASSERT_FALSE(framesOf(cut.out).empty());
    EXPECT_EQ(errorOf(framesOf(cut.out).back()), -32700);
    // Without shutdown, exit is a failure; a bad word on the command line is
    // bad usage.
    EXPECT_EQ(vesk_test::runProgram(VESK_CHECKER_PATH, {"--lsp"},
                                    dir.write("exit", framed(notification("exit"))))
                      .status,
              1);
    vesk_test::ProgramRun bad =
            vesk_test::runProgram(VESK_CHECKER_PATH, {"--lsp", "--fix"}, dir.write("none", ""));
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    // A -W option that names no warning is told as the command line tells
    // it; --stdio, which VS Code's client adds, is taken.
    vesk_test::ProgramRun bogus =
            vesk_test::runProgram(VESK_CHECKER_PATH, {"--lsp", "-Wbogus"}, dir.write("none", ""));
    EXPECT_EQ(bogus.status, 2);
    EXPECT_EQ(bogus.err,
              "vesk-camprofiles-check: no warning is called 'bogus'; the warnings are "
              "self-pairing, extra-attribute, size-list and pairing-near-package\n");
    vesk_test::ProgramRun stdio = vesk_test::runProgram(
            VESK_CHECKER_PATH, {"--lsp", "--stdio"},
            dir.write("stdio", framed(initialize()) + framed(request(2, "shutdown")) +
                                       framed(notification("exit"))));
    EXPECT_EQ(stdio.status, 0) << stdio.err;
    EXPECT_EQ(framesOf(stdio.out).size(), 2u);
}

// Every member of a client's messages, and every message whole, put to
// every other type of JSON: each is refused or left out, and the server
// serves on. jsoncpp as the platform builds it aborts where a value is
// read as a type it is not, so that none of these may ever reach such a
// read.
TEST(LanguageServer, EveryMemberOfAnotherTypeIsRefusedOrLeftOut) {
    // The document draws findings of its own, so the requests below have something to answer
    // about: a size list, a range and a pairing of "p" with itself.
    const std::string text =
            "<a>\n<Package name=\"p\" supportedPreviewSizes=\"1x1\" supportedVideoSizes=\"\" "
            "supportedPictureSizes=\"\" fpsRange=\"5,30\"/>\n<EvictedPackage comingname=\"p\" "
            "stillname=\"p\"/>\n</a>\n";
    const std::string doc = "{\"uri\":\"" + std::string(kUri) + "\"}";
    const std::string pos = "\"position\":{\"line\":1,\"character\":20}";
    // Together these make one session in its natural order, and initialize has to stay first,
    // because the loop at the end replaces the first entry with one of its own. Each carries many
    // optional members, since only a member that is present can be put to another type.
    const std::vector<std::string> kMessages = {
            initialize(1,
                       "{\"general\":{\"positionEncodings\":[\"utf-8\"]},\"offsetEncoding\":[\"utf-"
                       "8\"],\"textDocument\":{\"hover\":{\"contentFormat\":[\"markdown\"]},"
                       "\"completion\":{\"completionItem\":{\"snippetSupport\":true}}},"
                       "\"workspace\":{\"configuration\":true}}",
                       ",\"initializationOptions\":{\"arguments\":[\"--strict\"]}"),
            didOpen(text, 2),
            change(3, "[{\"range\":" + range(1, 1, 1, 2) +
                              ",\"text\":\"P\"},{\"text\":" + jsonString(text) + "}]"),
            request(2, "textDocument/hover", "{\"textDocument\":" + doc + "," + pos + "}"),
            request(2, "textDocument/completion", "{\"textDocument\":" + doc + "," + pos + "}"),
            request(2, "textDocument/definition", "{\"textDocument\":" + doc + "," + pos + "}"),
            request(2, "textDocument/references",
                    "{\"textDocument\":" + doc + "," + pos +
                            ",\"context\":{\"includeDeclaration\":true}}"),
            request(2, "textDocument/documentSymbol", "{\"textDocument\":" + doc + "}"),
            request(2, "textDocument/codeAction",
                    "{\"textDocument\":" + doc + ",\"range\":" + range(1, 0, 1, 9) +
                            ",\"context\":{\"diagnostics\":[],\"only\":[\"quickfix\"]}}"),
            notification("workspace/didChangeConfiguration",
                         "{\"settings\":{\"vesk-camprofiles-check\":{\"arguments\":[\"-Wno-"
                         "size-list\"]}}}"),
            notification("$/cancelRequest", "{\"id\":2}"),
            "{\"jsonrpc\":\"2.0\",\"id\":\"vesk-1\",\"result\":[[\"--strict\"]]}",
            notification("textDocument/didClose", "{\"textDocument\":" + doc + "}"),
    };
    // Holds every type of JSON and the numbers that are hard to read as an int: a negative one, a
    // fraction and 2 to the power of 63, which no signed 64-bit integer holds. The last two are
    // nested, for code that checks the outer value and not what is in it.
    const std::vector<Json::Value> kOthers = {Json::Value(),
                                              Json::Value(-1),
                                              Json::Value(1.5),
                                              Json::Value(Json::UInt64(1) << 63),
                                              Json::Value("x"),
                                              Json::Value(true),
                                              Json::Value(Json::arrayValue),
                                              Json::Value(Json::objectValue),
                                              parsed("[[],{},null]"),
                                              parsed("{\"a\":{\"b\":[]}}")};
    // Each message with the value at path replaced, for every path in it.
    std::vector<std::string> variants;
    // A std::function, because the lambda calls itself by name. The pointer at always points into
    // the tree under root, so writing through it changes the message that is then written out
    // whole.
    std::function<void(const Json::Value&, Json::Value*, Json::Value*)> vary =
            [&](const Json::Value& whole, Json::Value* root, Json::Value* at) {
                // A copy is needed, as the value is overwritten in the loop. It is put back before
                // the walk goes deeper, so each variant differs from its message in one place
                // only.
                const Json::Value kept = *at;
                for (const Json::Value& other : kOthers) {
                    // A replacement equal to the value would give the unchanged message again.
                    if (other == kept) continue;
                    *at = other;
                    variants.push_back(Json::writeString(Json::StreamWriterBuilder(), *root));
                }
                *at = kept;
                if (kept.isObject()) {
                    // The keys come from the copy, while the pointer handed down is taken from the
                    // live tree, which holds the same members again by now.
                    for (const std::string& key : kept.getMemberNames()) {
                        vary(whole, root, &(*at)[key]);
                    }
                } else if (kept.isArray()) {
                    // Arrays are entered by index in the same way, which reaches the edits of a
                    // change and the words of the options.
                    for (Json::ArrayIndex i = 0; i < kept.size(); i++) {
                        vary(whole, root, &(*at)[i]);
                    }
                }
            };
    for (const std::string& message : kMessages) {
        Json::Value root = parsed(message);
        vary(root, &root, &root);
    }
    // Guards the walk itself: if it stopped at the top of each message, the loop below would pass
    // after testing next to nothing.
    ASSERT_GT(variants.size(), 1000u);
    for (const std::string& variant : variants) {
        // Names the variant in any failure, since the checks below are the same for all of them.
        SCOPED_TRACE(variant);
        // The variant first, where initialize may be the one broken, then
        // the whole session as a client sends it, then a last request.
        std::vector<std::string> session = {initialize(90), variant};
        // Leaves out the initialize of the list, as the session already has its own with the id
        // 90. The id 99 of the last request is used nowhere else, so its answer can be told from
        // those to the variant.
        session.insert(session.end(), kMessages.begin() + 1, kMessages.end());
        session.push_back(request(99, "shutdown"));
        Session served = serve(session);
        EXPECT_EQ(served.status, 0);
        // An answer to the last request proves that the server was still reading after the
        // variant. It runs in this process, so an abort in jsoncpp would end the whole test
        // program.
        EXPECT_TRUE(served.response(99).isMember("result"));
        for (const Json::Value& message : served.messages) {
            // -32603 is JSON-RPC's internal error. A wrong type must be recognised as the client's
            // mistake and not end up as a failure within the server; messages without an error
            // count as 0 here and pass.
            EXPECT_NE(errorOf(message), -32603);
        }
    }
}

// Whatever a client sends, and whatever a document holds, a message that
// tells of it shows it escaped: no control, no character that hides or turns
// the text round, goes out as it stands.
TEST(LanguageServer, NothingOfADocumentGoesUnescapedIntoAMessage) {
    // A terminal escape sequence, a bell, the right-to-left override, a zero-width space and a
    // line break: between them they can clear a screen, reverse text, hide in it or forge a line
    // of a log.
    const std::string hostile = "\x1b[2J\x07\xe2\x80\xae\xe2\x80\x8b\r\n";
    const std::string uri = "file:///work/" + hostile + ".xml";
    const std::string doc = "{\"uri\":" + jsonString(uri) + "}";
    const std::string text = "<a>\n<Package name=\"" + hostile + "\"/>\n</a>\n";
    // The hostile text goes in at every place a message might quote: a setting, the URI, the name
    // and the range of an edit, and a method. For the method the quotes of jsonString are cut off,
    // as request() adds its own.
    const std::string input =
            framed(initialize(1, kCapabilities,
                              ",\"initializationOptions\":[" + jsonString("-W" + hostile) + "]")) +
            framed(notification("textDocument/didOpen",
                                "{\"textDocument\":{\"uri\":" + jsonString(uri) +
                                        ",\"version\":1,\"text\":" + jsonString(text) + "}}")) +
            framed(notification("textDocument/didChange",
                                "{\"textDocument\":" + doc +
                                        ",\"contentChanges\":[{\"range\":" + jsonString(hostile) +
                                        ",\"text\":" + jsonString(hostile) + "}]}")) +
            framed(notification("textDocument/didOpen",
                                "{\"textDocument\":{\"uri\":" + jsonString(uri) + "}}")) +
            framed(request(2, jsonString(hostile).substr(1, jsonString(hostile).size() - 2),
                           "{\"textDocument\":" + doc + "}")) +
            framed(request(3, "shutdown")) + framed(notification("exit"));
    vesk_test::TempDir dir;
    // Where no copy can be written, every check fails, and says so in
    // window/logMessage, naming the document.
    vesk_test::ProgramRun run =
            vesk_test::runProgram(VESK_CHECKER_PATH, {"--lsp"}, dir.write("in", input), "", "",
                                  {"TMPDIR=" + dir.path() + "/none"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Gathers the texts meant for a person to read, from log and window messages and from errors.
    std::vector<std::string> told;
    bool namedTheDocument = false;
    for (const Json::Value& message : framesOf(run.out)) {
        const Json::Value& method = message["method"];
        if (method == "window/logMessage" || method == "window/showMessage") {
            told.push_back(message["params"]["message"].asString());
        } else if (message.isMember("error")) {
            told.push_back(message["error"]["message"].asString());
        }
    }
    for (const std::string& message : told) {
        SCOPED_TRACE(message);
        // Looks for the start of the hostile text in its escaped form, with backslashes that are
        // real characters of the message.
        namedTheDocument = namedTheDocument || message.find("\\x1b[2J\\x07") != std::string::npos;
        // The loop variable is unsigned, since a plain char may be signed and would make bytes
        // from 0x80 up negative. Only printable ASCII passes, so line breaks and 0x7f fail along
        // with every byte of an unescaped UTF-8 character.
        for (unsigned char c : message) {
            EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << static_cast<int>(c);
        }
    }
    // Each of them told: the failed check, the broken change, the open
    // without a text, the bad word, the unknown method.
    EXPECT_GE(told.size(), 5u);
    EXPECT_TRUE(namedTheDocument);
}

}  // namespace
