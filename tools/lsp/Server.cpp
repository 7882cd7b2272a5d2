#include "Server.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <deque>
#include <map>
#include <utility>

#include <json/json.h>

#include "Checking.h"
#include "Features.h"
#include "Positions.h"

#ifndef VESK_VERSION
#define VESK_VERSION "(unknown version)"
#endif

namespace vesk {
namespace lsp {

namespace {

const char kName[] = "vesk-camprofiles-check";
// The section of a client's settings that holds the checker's words.
const char kSection[] = "vesk-camprofiles-check";

// JSON-RPC's and the protocol's error codes.
enum ErrorCode : int {
    kParseError = -32700,
    kInvalidRequest = -32600,
    kMethodNotFound = -32601,
    kInvalidParams = -32602,
    kInternalError = -32603,
    kServerNotInitialized = -32002,
    kRequestCancelled = -32800,
};

// A message is read ahead of the one being served only so far, so that a
// client sending without pause still gets answers.
constexpr size_t kReadAhead = 64;
// The JSON of one message is no deeper than this; deeper is no LSP message.
constexpr int kJsonDepth = 64;

std::string jsonText(const Json::Value& value) {
    static const Json::StreamWriterBuilder kWriter = [] {
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "";
        // Every character past ASCII as \u: what goes out is JSON whatever
        // bytes a document held.
        builder["emitUTF8"] = false;
        return builder;
    }();
    return Json::writeString(kWriter, value);
}

// Whether text nests no deeper than limit, counting brackets outside
// strings. The platform builds jsoncpp and this server without exceptions,
// and there a text past jsoncpp's stack limit aborts the process instead of
// throwing, so the depth is measured before jsoncpp sees the text.
bool nestsWithin(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); i++) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                i++;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            depth--;
        }
    }
    return true;
}

bool parseJson(const std::string& text, Json::Value* value) {
    static const Json::CharReaderBuilder kReader = [] {
        Json::CharReaderBuilder builder;
        Json::CharReaderBuilder::strictMode(&builder.settings_);
        builder["stackLimit"] = kJsonDepth + 1;
        return builder;
    }();
    if (!nestsWithin(text, kJsonDepth)) return false;
    std::unique_ptr<Json::CharReader> reader(kReader.newCharReader());
    std::string errors;
    return reader->parse(text.data(), text.data() + text.size(), value, &errors);
}

const Json::Value* member(const Json::Value& object, const char* key) {
    if (!object.isObject()) return nullptr;
    return object.find(key, key + strlen(key));
}

bool stringMember(const Json::Value& object, const char* key, std::string* out) {
    const Json::Value* value = member(object, key);
    if (value == nullptr || !value->isString()) return false;
    *out = value->asString();
    return true;
}

bool boolMember(const Json::Value& object, std::initializer_list<const char*> path) {
    const Json::Value* value = &object;
    for (const char* key : path) {
        value = member(*value, key);
        if (value == nullptr) return false;
    }
    return value->isBool() && value->asBool();
}

const Json::Value* path(const Json::Value& object, std::initializer_list<const char*> keys) {
    const Json::Value* value = &object;
    for (const char* key : keys) {
        value = member(*value, key);
        if (value == nullptr) return nullptr;
    }
    return value;
}

bool arrayHolds(const Json::Value* array, const char* text) {
    if (array == nullptr || !array->isArray()) return false;
    for (const Json::Value& item : *array) {
        if (item.isString() && item.asString() == text) return true;
    }
    return false;
}

bool isWholeNumber(const Json::Value& value) {
    return (value.isInt64() || value.isUInt64()) && value.type() != Json::realValue;
}

bool positionFrom(const Json::Value* json, Position* position) {
    if (json == nullptr) return false;
    const Json::Value* line = member(*json, "line");
    const Json::Value* character = member(*json, "character");
    if (line == nullptr || character == nullptr || !isWholeNumber(*line) ||
        !isWholeNumber(*character) || !line->isUInt64() || !character->isUInt64()) {
        return false;
    }
    position->line = line->asUInt64();
    position->character = character->asUInt64();
    return true;
}

// The checker's words from a client's settings: a list of them, or an
// object that holds the list as "arguments".
bool wordsFrom(const Json::Value& settings, std::vector<std::string>* words,
               std::vector<std::string>* bad) {
    const Json::Value* list = settings.isArray() ? &settings : member(settings, "arguments");
    // An object without them, as clients send when they have no settings,
    // says nothing.
    if (list == nullptr) return settings.isObject();
    if (!list->isArray()) return false;
    for (const Json::Value& word : *list) {
        if (word.isString()) {
            words->push_back(word.asString());
        } else {
            bad->push_back(jsonText(word));
        }
    }
    return true;
}

class FdSink : public MessageSink {
public:
    explicit FdSink(int fd) : mFd(fd) {}
    void send(const std::string& body) override {
        const std::string bytes = framed(body);
        size_t written = 0;
        while (written < bytes.size() && !mBroken) {
            ssize_t n = write(mFd, bytes.data() + written, bytes.size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                mBroken = true;
                break;
            }
            written += static_cast<size_t>(n);
        }
    }
    bool broken() const { return mBroken; }

private:
    int mFd;
    bool mBroken = false;
};

struct Incoming {
    bool fault = false;
    std::string what;  // for a fault
    bool json = false;
    Json::Value message;
};

}  // namespace

struct Server::State {
    MessageSink* sink;
    std::vector<std::string> words;
    CheckSettings settings;
    ClientFeatures client;
    bool initialized = false;
    bool shutDown = false;
    bool exited = false;
    bool pullConfiguration = false;
    std::map<std::string, std::unique_ptr<Document>> documents;
    std::deque<Incoming> queue;
    unsigned long nextRequest = 1;
    std::string configurationRequest;  // the id of the pull in flight

    void send(const Json::Value& message) { sink->send(jsonText(message)); }

    void reply(const Json::Value& id, const Json::Value& result) {
        Json::Value message(Json::objectValue);
        message["jsonrpc"] = "2.0";
        message["id"] = id;
        message["result"] = result;
        send(message);
    }

    void fail(const Json::Value& id, int code, const std::string& text) {
        Json::Value message(Json::objectValue);
        message["jsonrpc"] = "2.0";
        message["id"] = id;
        message["error"]["code"] = code;
        message["error"]["message"] = text;
        send(message);
    }

    void notify(const char* method, const Json::Value& params) {
        Json::Value message(Json::objectValue);
        message["jsonrpc"] = "2.0";
        message["method"] = method;
        message["params"] = params;
        send(message);
    }

    // text is the server's own, or escaped: nothing of a document goes out
    // as it stands.
    void show(int type, const std::string& text) {
        Json::Value params(Json::objectValue);
        params["type"] = type;
        params["message"] = std::string(kName) + ": " + text;
        notify("window/showMessage", params);
    }
    void log(int type, const std::string& text) {
        Json::Value params(Json::objectValue);
        params["type"] = type;
        params["message"] = text;
        notify("window/logMessage", params);
    }

    void check(Document* document) {
        if (document->checked != nullptr || !document->checkError.empty()) return;
        auto checked = std::make_unique<CheckedBuffer>();
        std::string error;
        if (checkBuffer(document->text, settings, checked.get(), &error)) {
            document->checked = std::move(checked);
        } else {
            document->checkError = error.empty() ? "it cannot be checked" : error;
            log(1, escapedText(document->uri) + " cannot be checked: " + document->checkError);
        }
    }

    void publishPending() {
        for (auto& entry : documents) {
            Document& document = *entry.second;
            if (document.published) continue;
            check(&document);
            notify("textDocument/publishDiagnostics", diagnosticsOf(document, client));
            document.published = true;
        }
    }

    // What a client's settings hold: its words, and the JSON of the items
    // that are no strings, which are left out too.
    struct ClientWords {
        std::vector<std::string> words;
        std::vector<std::string> notWords;
    };

    void useSettings(const ClientWords& given) {
        CheckSettings fresh;
        std::string bad;
        // The command line's words were checked when the server started.
        (void)fresh.apply(words, &bad);
        std::string refused;
        size_t refusedCount = 0;
        auto refuse = [&](const std::string& shown) {
            refused += (refusedCount++ == 0 ? "" : ", ") + shown;
        };
        for (const std::string& word : given.notWords) refuse(escapedText(word));
        for (const std::string& word : given.words) {
            if (!fresh.apply({word}, &bad)) refuse("'" + escapedText(word) + "'");
        }
        // One message for all of them: a client shows each as a pop-up.
        if (refusedCount == 1) {
            show(1, "the setting " + refused +
                            " is no -W option or --strict of the checker; it is left out");
        } else if (refusedCount > 1) {
            show(1, "the settings " + refused +
                            " are no -W options or --strict of the checker; they are left out");
        }
        settings = fresh;
        for (auto& entry : documents) {
            entry.second->checked.reset();
            entry.second->checkError.clear();
            entry.second->published = false;
        }
    }

    void settingsFrom(const Json::Value& value) {
        ClientWords clientWords;
        if (value.isNull()) return;
        if (!wordsFrom(value, &clientWords.words, &clientWords.notWords)) {
            show(1,
                 "the settings are not a list of the checker's words, nor an object whose "
                 "\"arguments\" are one; they are left out");
            return;
        }
        useSettings(clientWords);
    }

    void pullSettings() {
        if (!pullConfiguration) return;
        configurationRequest = "vesk-" + std::to_string(nextRequest++);
        Json::Value message(Json::objectValue);
        message["jsonrpc"] = "2.0";
        message["id"] = configurationRequest;
        message["method"] = "workspace/configuration";
        Json::Value item(Json::objectValue);
        item["section"] = kSection;
        message["params"]["items"].append(item);
        send(message);
    }

    Document* documentOf(const Json::Value& params) {
        std::string uri;
        const Json::Value* textDocument = member(params, "textDocument");
        if (textDocument == nullptr || !stringMember(*textDocument, "uri", &uri)) return nullptr;
        auto found = documents.find(uri);
        return found == documents.end() ? nullptr : found->second.get();
    }

    Json::Value initialize(const Json::Value& params);
    void handle(const Incoming& incoming);
    void request(const Json::Value& id, const std::string& method, const Json::Value& params);
    void notification(const std::string& method, const Json::Value& params);
    bool cancelled(const Json::Value& id);
    bool applyChange(Document* document, const Json::Value& change);
};

Json::Value Server::State::initialize(const Json::Value& params) {
    const Json::Value empty;
    const Json::Value* found = member(params, "capabilities");
    const Json::Value& capabilities = found != nullptr ? *found : empty;
    Json::Value result(Json::objectValue);
    const Json::Value* offered = path(capabilities, {"general", "positionEncodings"});
    const Json::Value* offsetEncoding = member(capabilities, "offsetEncoding");
    // UTF-16 unless the client takes UTF-8, which the text is in; as 3.17
    // asks, or as clients before it (Neovim 0.7) ask through offsetEncoding.
    if (offered != nullptr && offered->isArray()) {
        if (arrayHolds(offered, "utf-8")) client.encoding = PositionEncoding::kUtf8;
    } else if (offsetEncoding != nullptr && offsetEncoding->isArray()) {
        for (const Json::Value& name : *offsetEncoding) {
            PositionEncoding encoding;
            if (name.isString() && encodingNamed(name.asString(), &encoding) &&
                encoding != PositionEncoding::kUtf32) {
                client.encoding = encoding;
                break;
            }
        }
        result["offsetEncoding"] = nameOf(client.encoding);
    }
    client.markdownHover =
            arrayHolds(path(capabilities, {"textDocument", "hover", "contentFormat"}), "markdown");
    client.snippets = boolMember(
            capabilities, {"textDocument", "completion", "completionItem", "snippetSupport"});
    client.relatedInformation =
            boolMember(capabilities, {"textDocument", "publishDiagnostics", "relatedInformation"});
    client.hierarchicalSymbols = boolMember(
            capabilities, {"textDocument", "documentSymbol", "hierarchicalDocumentSymbolSupport"});
    pullConfiguration = boolMember(capabilities, {"workspace", "configuration"});
    const Json::Value* options = member(params, "initializationOptions");
    if (options != nullptr) settingsFrom(*options);

    Json::Value& server = result["capabilities"];
    server["positionEncoding"] = nameOf(client.encoding);
    server["textDocumentSync"]["openClose"] = true;
    server["textDocumentSync"]["change"] = 2;  // incremental
    server["textDocumentSync"]["save"] = Json::Value(Json::objectValue);
    server["hoverProvider"] = true;
    for (const char* trigger : {"<", " ", "\"", "'"}) {
        server["completionProvider"]["triggerCharacters"].append(trigger);
    }
    server["definitionProvider"] = true;
    server["referencesProvider"] = true;
    server["documentSymbolProvider"] = true;
    for (const char* kind : {"quickfix", "source.fixAll.vesk"}) {
        server["codeActionProvider"]["codeActionKinds"].append(kind);
    }
    result["serverInfo"]["name"] = kName;
    result["serverInfo"]["version"] = VESK_VERSION;
    return result;
}

// Edits an open document as the client edited its copy: a whole new text,
// or a range replaced. A range past the end stands at the end, as the
// protocol says.
bool Server::State::applyChange(Document* document, const Json::Value& change) {
    std::string text;
    if (!stringMember(change, "text", &text)) return false;
    const Json::Value* range = member(change, "range");
    if (range == nullptr) {
        document->setText(std::move(text), client.encoding);
        return true;
    }
    Position start, end;
    if (!positionFrom(member(*range, "start"), &start) ||
        !positionFrom(member(*range, "end"), &end)) {
        return false;
    }
    size_t from = document->map->offsetOf(start);
    size_t to = document->map->offsetOf(end);
    if (to < from) std::swap(from, to);
    std::string edited = document->text;
    edited.replace(from, to - from, text);
    document->setText(std::move(edited), client.encoding);
    return true;
}

void Server::State::notification(const std::string& method, const Json::Value& params) {
    if (method == "exit") {
        exited = true;
        return;
    }
    // Before initialize, and after shutdown, notifications are dropped.
    if (!initialized || shutDown) return;
    if (method == "initialized") {
        pullSettings();
    } else if (method == "textDocument/didOpen") {
        const Json::Value* item = member(params, "textDocument");
        std::string uri, text;
        if (item == nullptr || !stringMember(*item, "uri", &uri) ||
            !stringMember(*item, "text", &text)) {
            log(1, "textDocument/didOpen without a uri and a text");
            return;
        }
        auto document = std::make_unique<Document>();
        document->uri = uri;
        const Json::Value* version = member(*item, "version");
        if (version != nullptr && isWholeNumber(*version)) document->version = *version;
        document->setText(std::move(text), client.encoding);
        documents[uri] = std::move(document);
    } else if (method == "textDocument/didChange") {
        Document* document = documentOf(params);
        const Json::Value* changes = member(params, "contentChanges");
        if (document == nullptr || changes == nullptr || !changes->isArray()) {
            log(1, "textDocument/didChange of no open document, or without contentChanges");
            return;
        }
        for (const Json::Value& change : *changes) {
            if (!applyChange(document, change)) {
                log(1, "a change without a text or with a range that is none was left out");
            }
        }
        const Json::Value* version = path(params, {"textDocument", "version"});
        if (version != nullptr && isWholeNumber(*version)) document->version = *version;
        document->published = false;
        document->checked.reset();
        document->checkError.clear();
    } else if (method == "textDocument/didClose") {
        Document* document = documentOf(params);
        if (document == nullptr) return;
        Json::Value cleared(Json::objectValue);
        cleared["uri"] = document->uri;
        cleared["diagnostics"] = Json::Value(Json::arrayValue);
        notify("textDocument/publishDiagnostics", cleared);
        documents.erase(document->uri);
    } else if (method == "workspace/didChangeConfiguration") {
        const Json::Value* settings = path(params, {"settings", kSection});
        if (settings != nullptr) {
            settingsFrom(*settings);
        } else {
            pullSettings();
        }
    }
    // Anything else ($/cancelRequest of a request already answered,
    // $/setTrace, didSave, notifications of other servers) needs nothing.
}

void Server::State::request(const Json::Value& id, const std::string& method,
                            const Json::Value& params) {
    if (method == "initialize") {
        if (initialized) {
            fail(id, kInvalidRequest, "initialize may be sent only once");
            return;
        }
        if (!params.isObject()) {
            fail(id, kInvalidParams, "initialize takes an object");
            return;
        }
        initialized = true;
        reply(id, initialize(params));
        return;
    }
    if (!initialized) {
        fail(id, kServerNotInitialized, "the first request must be initialize");
        return;
    }
    if (shutDown) {
        fail(id, kInvalidRequest, "the server is shut down; only exit is left");
        return;
    }
    if (method == "shutdown") {
        shutDown = true;
        reply(id, Json::Value());
        return;
    }
    struct Handler {
        const char* method;
        bool atPosition;
    };
    static const Handler kHandlers[] = {
            {"textDocument/hover", true},           {"textDocument/completion", true},
            {"textDocument/definition", true},      {"textDocument/references", true},
            {"textDocument/documentSymbol", false}, {"textDocument/codeAction", false},
    };
    const Handler* handler = nullptr;
    for (const Handler& row : kHandlers) {
        if (method == row.method) handler = &row;
    }
    if (handler == nullptr) {
        fail(id, kMethodNotFound, "no method " + escapedText(method));
        return;
    }
    Document* document = documentOf(params);
    if (document == nullptr) {
        fail(id, kInvalidParams, "the document is not open");
        return;
    }
    check(document);
    size_t offset = 0;
    if (handler->atPosition) {
        Position position;
        if (!positionFrom(member(params, "position"), &position)) {
            fail(id, kInvalidParams, "a position is a line and a character, both whole numbers");
            return;
        }
        offset = document->map->offsetOf(position);
    }
    if (method == "textDocument/hover") {
        reply(id, hoverAt(*document, offset, client));
    } else if (method == "textDocument/completion") {
        reply(id, completionAt(*document, offset, client));
    } else if (method == "textDocument/definition") {
        reply(id, definitionAt(*document, offset));
    } else if (method == "textDocument/references") {
        reply(id, referencesAt(*document, offset,
                               boolMember(params, {"context", "includeDeclaration"})));
    } else if (method == "textDocument/documentSymbol") {
        reply(id, symbolsOf(*document, client));
    } else {
        Position start, end;
        const Json::Value* range = member(params, "range");
        if (range == nullptr || !positionFrom(member(*range, "start"), &start) ||
            !positionFrom(member(*range, "end"), &end)) {
            fail(id, kInvalidParams, "codeAction takes a range");
            return;
        }
        const Json::Value* only = path(params, {"context", "only"});
        reply(id, codeActionsOf(*document,
                                {document->map->offsetOf(start), document->map->offsetOf(end)},
                                only != nullptr ? *only : Json::Value(), settings, client));
    }
}

// Whether a $/cancelRequest of id waits behind the request: then it is
// answered as cancelled, and not served.
bool Server::State::cancelled(const Json::Value& id) {
    for (const Incoming& later : queue) {
        std::string method;
        if (!later.json || !stringMember(later.message, "method", &method) ||
            method != "$/cancelRequest") {
            continue;
        }
        const Json::Value* cancelledId = path(later.message, {"params", "id"});
        if (cancelledId != nullptr && *cancelledId == id) return true;
    }
    return false;
}

void Server::State::handle(const Incoming& incoming) {
    if (incoming.fault) {
        fail(Json::Value(), kParseError, "no message could be read: " + incoming.what);
        return;
    }
    if (!incoming.json) {
        fail(Json::Value(), kParseError, "the message is not JSON");
        return;
    }
    const Json::Value& message = incoming.message;
    std::string version;
    const Json::Value* id = member(message, "id");
    const bool validId = id != nullptr && (id->isString() || isWholeNumber(*id));
    if (!message.isObject() || !stringMember(message, "jsonrpc", &version) || version != "2.0" ||
        (id != nullptr && !validId)) {
        fail(validId ? *id : Json::Value(), kInvalidRequest,
             "a message is a JSON-RPC 2.0 object with a string or integer id");
        return;
    }
    const Json::Value* methodValue = member(message, "method");
    if (methodValue == nullptr) {
        // A response to a request of ours.
        if (id == nullptr ||
            (member(message, "result") == nullptr && member(message, "error") == nullptr)) {
            fail(Json::Value(), kInvalidRequest, "a message without a method is no response");
            return;
        }
        const Json::Value* result = member(message, "result");
        if (id->isString() && id->asString() == configurationRequest) {
            configurationRequest.clear();
            if (result != nullptr && result->isArray() && result->size() == 1) {
                settingsFrom((*result)[0]);
            }
        }
        return;
    }
    const Json::Value* params = member(message, "params");
    // Clients send null for no params; JSON-RPC would leave them out.
    if (params != nullptr && params->isNull()) params = nullptr;
    if (!methodValue->isString() ||
        (params != nullptr && !params->isObject() && !params->isArray())) {
        fail(validId ? *id : Json::Value(), kInvalidRequest,
             "a method is a string, and params an object or an array");
        return;
    }
    const std::string method = methodValue->asString();
    const Json::Value noParams(Json::objectValue);
    if (id == nullptr) {
        notification(method, params != nullptr ? *params : noParams);
        return;
    }
    // A client waiting for an answer is no client typing: what it has
    // changed is published first.
    publishPending();
    if (initialized && cancelled(*id)) {
        fail(*id, kRequestCancelled, "the request was cancelled");
        return;
    }
    request(*id, method, params != nullptr ? *params : noParams);
}

Server::Server(MessageSink* sink, std::vector<std::string> words)
    : mState(std::make_unique<State>()) {
    mState->sink = sink;
    mState->words = std::move(words);
    mState->useSettings({});
}

Server::~Server() = default;

int Server::serve(FrameReader* reader) {
    State& state = *mState;
    bool ended = false;
    while (!state.exited) {
        // Whatever has come is read before the next is served, so that a
        // cancellation can reach its request and a run of changes is
        // checked once, at its end.
        while (!ended && state.queue.size() < kReadAhead &&
               (state.queue.empty() || reader->pending())) {
            if (state.queue.empty() && !reader->pending()) state.publishPending();
            Frame frame = reader->next();
            Incoming incoming;
            if (frame.kind == Frame::Kind::kEnd) {
                ended = true;
                break;
            }
            if (frame.kind == Frame::Kind::kFault) {
                incoming.fault = true;
                incoming.what = frame.fault;
            } else {
                incoming.json = parseJson(frame.body, &incoming.message);
            }
            state.queue.push_back(std::move(incoming));
        }
        if (state.queue.empty()) break;
        Incoming incoming = std::move(state.queue.front());
        state.queue.pop_front();
        state.handle(incoming);
    }
    if (!state.exited) state.publishPending();
    return state.shutDown ? 0 : 1;
}

int runLanguageServer(const std::vector<std::string>& words) {
    CheckSettings settings;
    std::string bad;
    if (!settings.apply(words, &bad)) {
        std::string text = std::string(kName) + ": --lsp takes -W options and --strict, not '" +
                           escapedText(bad) + "'\n";
        (void)fwrite(text.data(), 1, text.size(), stderr);
        return 2;
    }
    // The protocol owns standard output: it gets a descriptor of its own,
    // and whatever else would write there goes to standard error.
    (void)fflush(stdout);
    int protocol = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (protocol < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        perror(kName);
        return 2;
    }
    // A client that goes away is a failed write, not a signal.
    (void)signal(SIGPIPE, SIG_IGN);
    FdSink sink(protocol);
    FdSource source(STDIN_FILENO);
    FrameReader reader(&source);
    Server server(&sink, words);
    int status = server.serve(&reader);
    (void)close(protocol);
    return sink.broken() ? 1 : status;
}

}  // namespace lsp
}  // namespace vesk
